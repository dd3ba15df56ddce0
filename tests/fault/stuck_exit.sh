#!/usr/bin/env bash
# The real player, playing from a mount whose reads block (run through stuck_file.sh, which
# mounts stall_fs): with its decoder stuck in a read, SIGTERM still saves the playlist and the
# settings and ends the program; the read coming back afterwards changes nothing.
#   stuck_exit.sh BUILD_DIR ARTIFACTS
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/lib.sh"
e2e_args "$@"

control=$SONVIRA_STALL_DIR/control
stall_field() {
  sed -n "s/.* $1=\([0-9]*\).*/\1/p" "$control"
}
decoder_held() {
  [ "$(stall_field waiting)" -gt 0 ]
}
# Held reads go before the player is ended: a process in such a read cannot be ended at all.
trap 'echo thaw >"$control" || true; e2e_cleanup' EXIT

e2e_start_desktop

ffmpeg -nostdin -loglevel error -y -f lavfi -i "sine=frequency=440:duration=30" -ac 2 \
  "$SONVIRA_STALL_BACKING/卡住 tone.wav"
song="$SONVIRA_STALL_DIR/卡住 tone.wav"

# Under AddressSanitizer, the leak check at the exit stops every thread first, and a thread in
# this read cannot be stopped: it would hold the exit up, as the program without it does not.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

app_dir=$(e2e_install_copy "$build_dir")
log="$artifacts/stuck-exit.log"
"$app_dir/sonvira" "$song" >"$log" 2>&1 &
app_pid=$!
e2e_track_pid "$app_pid"
e2e_wait_window "澜岫音乐伴侣" >/dev/null || { echo "FAIL: no player window"; cat "$log"; exit 1; }
e2e_mpris_expect Playing || { echo "FAIL: the song does not play"; cat "$log"; exit 1; }
echo freeze >"$control"
e2e_wait_for 30 decoder_held || { echo "FAIL: the decoder never reached a held read"; exit 1; }

kill -TERM "$app_pid"
# Its last thread, stuck in the read, keeps the process from being reaped until the read
# returns (the kernel does not end a thread inside this read); everything else must be over.
e2e_wait_exit "$app_pid" 15 || { echo "FAIL: SIGTERM did not end the player"; cat "$log"; exit 1; }
[ "$(stall_field waiting)" -eq 1 ] || { echo "FAIL: the read was let go before the end"; exit 1; }
grep -q "卡住 tone.wav" "$app_dir/Default.xpl" || { echo "FAIL: the playlist was not saved"; exit 1; }
grep -q "LastSong=$song" "$app_dir/lanxiu.ini" || { echo "FAIL: the settings were not saved"; exit 1; }

echo thaw >"$control"
status=0
wait "$app_pid" || status=$?
[ "$status" -eq 0 ] || { echo "FAIL: exit status $status"; cat "$log"; exit 1; }
echo "stuck exit: SIGTERM saved and ended the player while its decoder was stuck in a read"
