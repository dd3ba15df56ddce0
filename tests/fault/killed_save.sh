#!/usr/bin/env bash
# Kills a save part of the way in a fresh program folder, then runs the test binary ($1) on that
# folder (SONVIRA_FAULT_DIR). Qt writes a save into an unnamed file where the file system has
# them and leaves nothing behind; on FAT, network or FUSE file systems it writes a named one. The
# killed save runs without /proc in a mount namespace of its own, which makes Qt name its file
# wherever the folder lies (as root, or as a user in a user namespace of its own). Exits 77
# (CTest: not run) when no mount namespace can be made.
set -euo pipefail
test_binary=$1
saver=$2
shift 2

work=$(mktemp -d /tmp/sonvira-killed-save.XXXXXX)
folder="$work/program"
mkdir "$folder"
saver_pid=""
cleanup() {
    if [ -n "$saver_pid" ]; then
        kill -KILL "$saver_pid" 2>/dev/null || true
        wait "$saver_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

namespace=(unshare --mount)
if [ "$(id -u)" -ne 0 ]; then
    namespace=(unshare --user --map-root-user --mount)
fi

mkfifo "$work/ready"
# shellcheck disable=SC2016
"${namespace[@]}" sh -c 'mount -t tmpfs none /proc && exec "$0" "$@"' \
    "$saver" "$folder/Default.xpl" "$folder/lanxiu.ini" >"$work/ready" 2>"$work/saver.err" &
saver_pid=$!
line=""
read -r -t 60 line <"$work/ready" || true
if [ "$line" != "ready" ]; then
    wait "$saver_pid" 2>/dev/null || true
    saver_pid=""
    echo "killed save test NOT RUN: cannot start a save without /proc: $(cat "$work/saver.err")" >&2
    exit 77
fi
kill -KILL "$saver_pid"
wait "$saver_pid" 2>/dev/null || true
saver_pid=""

SONVIRA_FAULT_DIR=$folder "$test_binary" "$@"
