#!/usr/bin/env bash
# Runs a test binary ($2) against a mount whose reads block on command: the FUSE file system
# stall_fs ($1) serving a folder of its own. The test finds the mount in SONVIRA_STALL_DIR and
# the folder behind it in SONVIRA_STALL_BACKING. Exits 77 (CTest: not run) with the reason when
# FUSE cannot be mounted here. Whatever happens, the reads are let go, the file system unmounted
# and its folders removed.
set -euo pipefail
stall_fs=$1
test_binary=$2
shift 2

work=$(mktemp -d /tmp/sonvira-stall.XXXXXX)
backing=$work/files
mnt=$work/mnt
mkdir "$backing" "$mnt"
fs_pid=""
cleanup() {
    if [ -n "$fs_pid" ]; then
        # Held reads first, so nothing waits on the mount while it goes.
        if mountpoint -q "$mnt"; then
            echo thaw >"$mnt/control" 2>/dev/null || true
        fi
        kill -TERM "$fs_pid" 2>/dev/null || true
        wait "$fs_pid" 2>/dev/null || true
    fi
    if mountpoint -q "$mnt"; then
        umount "$mnt" 2>/dev/null || umount -l "$mnt" || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

if [ ! -c /dev/fuse ]; then
    echo "stuck-file test NOT RUN: there is no /dev/fuse." >&2
    exit 77
fi
"$stall_fs" "$backing" "$mnt" 2>"$work/fs.log" &
fs_pid=$!
# Up to 10 s for the mount to appear; the file system ending first means it could not mount.
deadline=$((${EPOCHREALTIME/./} + 10000000))
until mountpoint -q "$mnt"; do
    # A zombie has ended too: it stays until this script reaps it.
    if [ ! -e "/proc/$fs_pid" ] || grep -qs '^State:[[:space:]]*Z' "/proc/$fs_pid/status" ||
        [ "${EPOCHREALTIME/./}" -ge "$deadline" ]; then
        echo "stuck-file test NOT RUN: cannot mount a FUSE file system: $(cat "$work/fs.log")" >&2
        exit 77
    fi
    sleep 0.05
done

SONVIRA_STALL_DIR=$mnt SONVIRA_STALL_BACKING=$backing "$test_binary" "$@"
