# SPDX-FileCopyrightText: 2026 The Torupo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Private file servers for the file-server tests and the save benchmark, sourced by their scripts: Samba serving
# one share, with a password made here, reached through smbnetfs; sshd with keys made here, reached through
# sshfs. Both listen on 127.0.0.1 of a network namespace of the script's own, and keep their configuration,
# state and logs under $work; nothing of the system's Samba or ssh configuration is read.

fail() { echo "$(basename "$0"): $*" >&2; exit 1; }
skip() { echo "$(basename "$0"): skipped: $*"; exit 77; }

# What every mode needs: root, for namespaces of our own.
need_root() {
  [ "$(id -u)" -eq 0 ] || skip "needs root, for namespaces of its own (network, mounts, processes, host names)"
  unshare --net --mount --pid --fork --kill-child true 2>/dev/null \
    || skip "this machine lets even root make no namespaces (unshare --net --mount --pid fails)"
}

need_fuse() {
  [ -c /dev/fuse ] || skip "no /dev/fuse: this machine cannot mount a FUSE file system"
}

# Tools ./setup.sh test installs: missing, the test fails and says which.
need_tools() {
  local missing=()
  for tool in "$@"; do command -v "$tool" >/dev/null || [ -x "/usr/sbin/$tool" ] || missing+=("$tool"); done
  [ ${#missing[@]} -eq 0 ] || fail "missing ${missing[*]}: ./setup.sh test installs them"
}

# Re-runs the calling script ("$0" "$@") in namespaces of its own, with a work folder ($work) made in FOLDER (the
# temporary folder when empty), and exits with its status: a network (its own 127.0.0.1, nothing reaches out),
# mounts (none is seen outside or outlives it) and processes (every server and FUSE client ends with it, even when
# it is killed), and a session of its own (a server that signals its whole process group reaches nothing outside).
# The work folder goes afterwards; FILESERVER_KEEP=1 keeps it and names it.
#   rerun_in_namespaces FOLDER "$@"
rerun_in_namespaces() {
  local parent=$1 status=0
  shift
  work=$(mktemp -d ${parent:+-p "$parent"})
  if [ -n "${FILESERVER_KEEP:-}" ]; then
    trap 'echo "kept: $work"' EXIT
  else
    trap 'rm -rf "$work"' EXIT
  fi
  work=$work unshare --net --mount --pid --fork --kill-child --mount-proc \
    setsid env FILESERVER_NAMESPACES=1 "$BASH" "$0" "$@" || status=$?
  exit "$status"
}

inside_namespaces() { [ -n "${FILESERVER_NAMESPACES:-}" ]; }

# Inside: the loopback up, and the servers stopped at the end.
enter_namespaces() {
  ip link set lo up
  # sshd wants its own folder under /run: a /run of this mount namespace's own holds it
  mount -t tmpfs -o mode=755 tmpfs /run
  trap stop_servers EXIT
}

wait_for_port() {
  for _ in $(seq 100); do
    (: </dev/tcp/127.0.0.1/"$1") 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

# Mounts are let go before the servers stop, so no FUSE client waits for a server that is gone.
mounts=()
servers=()
stop_servers() {
  for mnt in "${mounts[@]}"; do umount "$mnt" 2>/dev/null || umount -l "$mnt" 2>/dev/null || true; done
  for pid in "${servers[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${servers[@]}"; do wait "$pid" 2>/dev/null || true; done
  mounts=()
  servers=()
}

# FOLDER: served as the share "class1" to the Samba user root, whose password is made here ($samba_password).
start_samba() {
  local share=$1 dir=$work/samba
  mkdir -p "$dir"/{private,state,cache,lock,run,ncalrpc,log}
  cat >"$dir/smb.conf" <<EOF
[global]
  server role = standalone server
  netbios name = FILESERVER
  workgroup = SCHOOL
  interfaces = 127.0.0.1
  bind interfaces only = yes
  smb ports = 445
  disable netbios = yes
  private dir = $dir/private
  state directory = $dir/state
  cache directory = $dir/cache
  lock directory = $dir/lock
  pid directory = $dir/run
  ncalrpc dir = $dir/ncalrpc
  log file = $dir/log/smbd.log
  passdb backend = tdbsam:$dir/private/passdb.tdb
  load printers = no
  printcap name = /dev/null
  disable spoolss = yes
  unix charset = UTF-8
[class1]
  path = $share
  read only = no
EOF
  samba_password=$(head -c 18 /dev/urandom | base64 | tr -d '/+=')
  printf '%s\n%s\n' "$samba_password" "$samba_password" | smbpasswd -c "$dir/smb.conf" -s -a root >/dev/null
  smbd -s "$dir/smb.conf" --foreground </dev/null >"$dir/log/smbd.out" 2>&1 &
  servers+=($!)
  wait_for_port 445 || fail "Samba did not start: $(tail -n 5 "$dir/log/smbd.log" 2>/dev/null)"
}

# PC MOUNTPOINT: mounts the whole SMB network through smbnetfs as that PC, with a client configuration of its own;
# $share_folder is then the share's folder under the mount.
mount_smb() {
  local pc=$1 mnt=$2 home=$work/$1-smbnetfs
  mkdir -p "$home/.smb" "$mnt"
  printf '[global]\n  unix charset = UTF-8\n  client min protocol = SMB2\n' >"$home/.smb/smb.conf"
  # smbnetfs refuses a password in a file others may read
  (umask 077 && printf 'auth "127.0.0.1" "root" "%s"\nsmb_query_browsers "false"\n' "$samba_password" \
     >"$home/.smb/smbnetfs.conf")
  HOME=$home smbnetfs "$mnt" -o "config=$home/.smb/smbnetfs.conf,log_file=$home/smbnetfs.log" \
    || fail "smbnetfs could not mount for $pc"
  mounts+=("$mnt")
  for _ in $(seq 100); do
    share_folder=$mnt/127.0.0.1/class1
    [ -d "$share_folder" ] && return 0
    sleep 0.1
  done
  fail "the share is not seen through smbnetfs for $pc: $(tail -n 5 "$home/smbnetfs.log" 2>/dev/null)"
}

# sshd for root with a key made here ($work/sshd/client_key), SFTP only.
start_sshd() {
  local dir=$work/sshd
  mkdir -p "$dir" /run/sshd
  ssh-keygen -q -t ed25519 -N '' -f "$dir/host_key"
  ssh-keygen -q -t ed25519 -N '' -f "$dir/client_key"
  cp "$dir/client_key.pub" "$dir/authorized_keys"
  cat >"$dir/sshd_config" <<EOF
ListenAddress 127.0.0.1
Port 22
HostKey $dir/host_key
PidFile $dir/sshd.pid
AuthorizedKeysFile $dir/authorized_keys
PermitRootLogin prohibit-password
PasswordAuthentication no
KbdInteractiveAuthentication no
UsePAM no
StrictModes no
Subsystem sftp internal-sftp
EOF
  "$(command -v sshd || echo /usr/sbin/sshd)" -D -e -f "$dir/sshd_config" 2>"$dir/sshd.log" &
  servers+=($!)
  wait_for_port 22 || fail "sshd did not start: $(tail -n 5 "$dir/sshd.log")"
}

# PC MOUNTPOINT FOLDER: mounts the server's FOLDER through sshfs as that PC, with sshfs's own defaults.
mount_sshfs() {
  local pc=$1 mnt=$2 folder=$3
  mkdir -p "$mnt"
  sshfs -o "IdentityFile=$work/sshd/client_key,StrictHostKeyChecking=no,UserKnownHostsFile=/dev/null" \
        -o BatchMode=yes,LogLevel=ERROR "root@127.0.0.1:$folder" "$mnt" \
    || fail "sshfs could not mount for $pc: $(tail -n 5 "$work/sshd/sshd.log")"
  mounts+=("$mnt")
}
