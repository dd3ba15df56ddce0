#!/usr/bin/env bash
# Runs the save-fault test (given as $1) with SONVIRA_FAULT_DIR on a small file system of its
# own: a size-limited tmpfs, or where that may not be mounted a loop-mounted ext2 image. Exits
# 77 (CTest: not run) with the reason when neither can be mounted.
set -euo pipefail
test_binary=$1
shift

mnt=$(mktemp -d /tmp/sonvira-fault.XXXXXX)
image=""
mounted=0
cleanup() {
    if [ "$mounted" = 1 ]; then
        umount "$mnt" || umount -l "$mnt" || true
    fi
    rmdir "$mnt" 2>/dev/null || true
    if [ -n "$image" ]; then
        rm -f "$image"
    fi
}
trap cleanup EXIT

SUDO=""
if [ "$(id -u)" -ne 0 ] && sudo -n true 2>/dev/null; then
    SUDO="sudo -n"
fi

if $SUDO mount -t tmpfs -o size=2m,mode=0777 sonvira-fault "$mnt" 2>/tmp/sonvira-fault-mount.$$; then
    mounted=1
    echo "save fault: tmpfs of 2 MiB at $mnt"
else
    tmpfs_error=$(cat /tmp/sonvira-fault-mount.$$)
    image=$(mktemp /tmp/sonvira-fault-image.XXXXXX)
    if dd if=/dev/zero of="$image" bs=1k count=2048 status=none &&
        mke2fs -q -F -t ext2 -m 0 "$image" >/dev/null 2>&1 &&
        $SUDO mount -o loop "$image" "$mnt" 2>/tmp/sonvira-fault-mount.$$; then
        mounted=1
        $SUDO chmod 0777 "$mnt"
        echo "save fault: loop-mounted ext2 image of 2 MiB at $mnt"
    else
        echo "save fault test NOT RUN: cannot mount a size-limited file system." >&2
        echo "  tmpfs: $tmpfs_error" >&2
        echo "  loop ext2: $(cat /tmp/sonvira-fault-mount.$$ 2>/dev/null)" >&2
        rm -f /tmp/sonvira-fault-mount.$$
        exit 77
    fi
fi
rm -f /tmp/sonvira-fault-mount.$$

SONVIRA_FAULT_DIR=$mnt "$test_binary" "$@"
