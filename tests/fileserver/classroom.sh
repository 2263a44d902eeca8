#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Torupo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# A class's records folder on a file server, used by the real program from two PCs at once, then read as the
# teacher would. Each round starts the program on both PCs (each its own host name, home and mount of the share),
# plays one 100までのたしざん drill with the drill driver and finishes it on both at the same moment; in odd
# rounds the pupil ends the program 2 s after the score screen, in even ones goes back to the title and ends it
# there 3 s after the score screen. Rounds alternate in pairs between everybody's records and one learner per PC.
# After the last round both PCs start the program once more, and fileserver_check compares what the drivers did
# with what the folder keeps (rows, answers, learners, leftovers, the teacher's view) and prints the numbers. In
# round 5 a copy on a third PC holds everybody's records file for 25 s, longer than a save waits.
#   classroom.sh smb|sshfs|local [ROUNDS=20] [BUILD_FOLDER=build]
#     smb    Samba on 127.0.0.1, mounted through smbnetfs on each PC
#     sshfs  sshd on 127.0.0.1, mounted through sshfs on each PC
#     local  one local folder for both (the baseline)
#   classroom.sh accounts [ROUNDS] [BUILD_FOLDER]
#     two accounts (numeric uids of one group, no entries in the user database) on one local folder with the
#     set-group-id bit, each running the program with umask 022; a third uid of the group, the teacher, checks it
# FILESERVER_KEEP=1 keeps the work folder (homes, program logs, driver logs, the server's folder) and names it.
# Needs root; exits 77 (skipped) where the machine cannot: not root, no namespaces, no /dev/fuse.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/servers.sh"

mode=${1:-}
rounds=${2:-20}
build=$(realpath "${3:-build}")
program=$build/bin/torupo
driver=$build/tests/package/libdrill_driver.so
checker=$build/bin/fileserver_check
case $mode in
  smb | sshfs | local | accounts) ;;
  *) echo "usage: $0 smb|sshfs|local|accounts [rounds] [build folder]" >&2; exit 2 ;;
esac

if ! inside_namespaces; then
  for built in "$program" "$driver" "$checker"; do
    [ -e "$built" ] || fail "$built is missing: build torupo, drill_driver and fileserver_check"
  done
  need_root
  case $mode in
    smb) need_fuse; need_tools ip smbd smbpasswd smbnetfs ;;
    sshfs) need_fuse; need_tools ip sshd ssh-keygen sshfs ;;
    local) need_tools ip ;;
    accounts) need_tools ip setpriv ;;
  esac
  rerun_in_namespaces "" "$@"
fi

enter_namespaces

exercise=100までのたしざん
learners=(あおい はると)
pupil_group=47100
pupil_uids=(47101 47102)
teacher_uid=47103

# The records folder as each party (PC or account) sees it.
folders=()
class=$work/server/class1
mkdir -p "$class/torupo"
case $mode in
  smb)
    start_samba "$class"
    for pc in pc1 pc2; do
      mount_smb "$pc" "$work/$pc/mnt"
      folders+=("$share_folder/torupo")
    done
    ;;
  sshfs)
    start_sshd
    for pc in pc1 pc2; do
      mount_sshfs "$pc" "$work/$pc/mnt" "$class"
      folders+=("$work/$pc/mnt/torupo")
    done
    ;;
  local)
    folders=("$class/torupo" "$class/torupo")
    ;;
  accounts)
    chmod 755 "$work"
    chown "root:$pupil_group" "$class/torupo"
    chmod 2775 "$class/torupo"
    folders=("$class/torupo" "$class/torupo")
    ;;
esac

# Each party's own home with its XDG folders, records switched on as a new user would.
homes=()
for party in 1 2; do
  home=$work/party$party
  mkdir -p "$home/.config/pelmarapri" "$home/.local/share" "$home/.local/state" "$home/.cache" "$home/run" "$home/logs"
  chmod 700 "$home/run"
  printf '[password]\nseiseki_siyou=True\n' >"$home/.config/pelmarapri/pelmarapri.conf"
  if [ "$mode" = accounts ]; then
    chown -R "${pupil_uids[party - 1]}:$pupil_group" "$home"
    chmod 755 "$home"
  fi
  homes+=("$home")
done

as_uid() {  # UID COMMAND...: a uid of the pupils' group, without an entry in the user database
  local uid=$1; shift
  setpriv --reuid="$uid" --regid="$pupil_group" --groups="$pupil_group" -- "$@"
}
if [ "$mode" = accounts ]; then
  for uid in "${pupil_uids[@]}" "$teacher_uid"; do
    as_uid "$uid" test -x "$program" -a -r "$driver" -a -x "$checker" \
      || fail "uid $uid cannot run $program with its driver: the build folder must be readable by every user"
  done
fi

# PARTY COMMAND...: as the party's account, or on the party's PC: a host name of its own for the program alone,
# as the PCs' locks name their host.
as_party() {
  local party=$1; shift
  if [ "$mode" = accounts ]; then
    as_uid "${pupil_uids[party - 1]}" "$@"
  else
    unshare --uts sh -c 'hostname "$0" && exec "$@"' "pc$party" "$@"
  fi
}

# PARTY LOG [VAR=VALUE...]: the program with the drill driver, until it ends by itself.
play() {
  local party=$1 log=$2; shift 2
  local home=${homes[party - 1]}
  (umask 022 && as_party "$party" env -i PATH=/usr/bin:/bin LANG=C.UTF-8 HOME="$home" XDG_CONFIG_HOME="$home/.config" \
      XDG_DATA_HOME="$home/.local/share" XDG_STATE_HOME="$home/.local/state" XDG_CACHE_HOME="$home/.cache" \
      XDG_RUNTIME_DIR="$home/run" QT_QPA_PLATFORM=offscreen QT_MESSAGE_PATTERN='%{category}: %{message}' \
      LD_PRELOAD="$driver" DRILL_DRIVER_EXERCISE="$exercise" DRILL_DRIVER_LOG="$home/driver.log" "$@" \
      timeout 120 "$program" --data-folder "${folders[party - 1]}" >"$log" 2>&1)
}

started=$SECONDS
failures=0
for ((round = 1; round <= rounds; round++)); do
  barrier=$work/barrier/$round
  mkdir -p "$barrier"
  chmod 777 "$barrier"
  if ((round % 2)); then ending=(DRILL_DRIVER_LINGER=2); else ending=(DRILL_DRIVER_END=title DRILL_DRIVER_LINGER=3); fi
  named=$(((round - 1) / 2 % 2))
  # once, a copy on a third PC holds everybody's records for longer than the lock waits and the pupils stay:
  # their rows wait in their spools and go in later rounds
  holder=
  if [ "$round" -eq 5 ]; then
    run_on_pc3=(unshare --uts sh -c 'hostname pc3 && exec "$@"' pc3)
    [ "$mode" = accounts ] && run_on_pc3=()
    "${run_on_pc3[@]}" "$checker" --hold "${folders[0]}/s1seiseki.dat" 25 &
    holder=$!
    sleep 1
  fi
  pids=()
  for party in 1 2; do
    # the last answer right, and one more on one of the two PCs, so that the rows of a round differ
    right=10
    (((round + party) % 2)) && right=5,10
    learner=()
    [ "$named" -eq 1 ] && learner=(DRILL_DRIVER_LEARNER="${learners[party - 1]}")
    play "$party" "${homes[party - 1]}/logs/round$round.log" DRILL_DRIVER_BARRIER="$barrier" \
      DRILL_DRIVER_RIGHT="$right" "${ending[@]}" "${learner[@]}" &
    pids+=($!)
  done
  for party in 1 2; do
    if ! wait "${pids[party - 1]}"; then
      echo "round $round: the program of party $party did not end by itself:" >&2
      tail -n 20 "${homes[party - 1]}/logs/round$round.log" >&2
      failures=$((failures + 1))
    fi
  done
  if [ -n "$holder" ] && ! wait "$holder"; then
    echo "round $round: the third PC did not hold its lock to the end" >&2
    failures=$((failures + 1))
  fi
done
echo "$mode: $rounds rounds of 2 drills in $((SECONDS - started)) s"

# One more start on each, after the age at which a save's temporary file counts as left over.
sleep 5
for party in 1 2; do
  play "$party" "${homes[party - 1]}/logs/last.log" DRILL_DRIVER_DRILLS=0 DRILL_DRIVER_LINGER=3 \
    || { echo "the last start of party $party did not end by itself" >&2; failures=$((failures + 1)); }
done

# What the programs logged besides the driver and the offscreen platform: about the data files, and Qt's lock files.
# Folders, numbers and chains of lock files renamed for removal are left out, so that like lines add up.
echo "the programs' messages:"
cat "${homes[0]}"/logs/*.log "${homes[1]}"/logs/*.log | grep -v -e '^drill driver:' -e 'This plugin does not support' \
  | sed -E 's|/[^ ]*/||g; s/[0-9]+/N/g; s/(\.rmlock)+/.rmlock…/g' | sort | uniq -c | sort -rn | head -n 15 \
  | grep . || echo "  none"

checker_runner=()
[ "$mode" = accounts ] && checker_runner=(as_uid "$teacher_uid")
status=0
"${checker_runner[@]}" "$checker" "$class/torupo" $((2 * rounds)) "${homes[0]}/driver.log" "${homes[1]}/driver.log" \
  || status=$?
[ "$failures" -eq 0 ] || { echo "$failures runs of the program did not end by themselves" >&2; status=1; }
exit "$status"
