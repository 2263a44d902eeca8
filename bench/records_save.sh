#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Torupo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# One records save (read everybody's file of 50 rows, append a row, save it under its lock) on the share of a
# private Samba server on 127.0.0.1, mounted through smbnetfs, against the same save in a local folder: prints both
# medians and their ratio. The share and the local folder lie on one disk, in a folder under the build folder.
# Needs root and /dev/fuse, for namespaces and a FUSE mount of its own (tests/fileserver/servers.sh).
# Usage: bench/records_save.sh [build folder] [saves=21]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../tests/fileserver/servers.sh"
build=$(realpath "${1:-build}")
saves=${2:-21}
program=$build/bench/records_save

if ! inside_namespaces; then
  [ -x "$program" ] || { echo "build the target records_save first ($program is missing)" >&2; exit 2; }
  need_root
  need_fuse
  need_tools ip smbd smbpasswd smbnetfs
  rerun_in_namespaces "$build" "$@"
fi

enter_namespaces
mkdir -p "$work/server/class1/torupo" "$work/local/torupo"
start_samba "$work/server/class1"
mount_smb pc1 "$work/pc1/mnt"
median() { sed -n 's/.*median \([0-9.]*\) ms.*/\1/p' <<<"$1"; }
smb=$("$program" "$share_folder/torupo" "$saves")
disk=$("$program" "$work/local/torupo" "$saves")
echo "SMB through smbnetfs: $smb"
echo "local disk:           $disk"
awk -v smb="$(median "$smb")" -v disk="$(median "$disk")" \
  'BEGIN { printf "one records save on the SMB share takes %.1f times as long as on the local disk\n", smb / disk }'
