#!/usr/bin/env bash
# The end of a session as it reaches the real player: SIGTERM (logout, shutdown), SIGHUP (its
# terminal closed) and SIGINT (Ctrl+C) close it the orderly way, so the song it was given and
# its settings are saved; a box left open does not hold the exit up.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
e2e_args "$@"

e2e_start_desktop

mkdir -p "$E2E_ROOT/media"
song="$E2E_ROOT/media/晴天 tone.mp3"
ffmpeg -nostdin -loglevel error -y -f lavfi -i "sine=frequency=440:duration=20" -ac 2 \
  -c:a libmp3lame -b:a 128k "$song"

# signal, and whether the About box is open when it comes
for case in "TERM about" "HUP plain" "INT plain"; do
  read -r signal box <<<"$case"
  app_dir=$(e2e_install_copy "$build_dir")
  log="$artifacts/session-end-$signal.log"
  "$app_dir/sonvira" "$song" >"$log" 2>&1 &
  app_pid=$!
  e2e_track_pid "$app_pid"
  wid=$(e2e_wait_window "澜岫音乐伴侣") || { echo "FAIL: no player window"; cat "$log"; exit 1; }
  e2e_mpris_expect Playing || { echo "FAIL: the song does not play"; cat "$log"; exit 1; }
  if [ "$box" = about ]; then
    e2e_press_key "$wid" F1
    e2e_wait_window "关于" >/dev/null || { echo "FAIL: no About box"; exit 1; }
  fi
  kill -"$signal" "$app_pid"
  e2e_expect_clean_exit "$app_pid" "FAIL: SIG$signal did not end the player" "$log" ||
    { echo "FAIL: SIG$signal ($box)"; exit 1; }
  grep -q "晴天 tone.mp3" "$app_dir/Default.xpl" ||
    { echo "FAIL: SIG$signal: the playlist was not saved"; exit 1; }
  grep -q "LastSong=$song" "$app_dir/lanxiu.ini" ||
    { echo "FAIL: SIG$signal: the settings were not saved"; exit 1; }
  echo "SIG$signal ($box): closed cleanly, playlist and settings saved"
done
# A song that cannot be played, named on the command line: the window comes up first, its box
# over it, and a SIGTERM while the box is open still ends the player the orderly way.
app_dir=$(e2e_install_copy "$build_dir")
bad="$E2E_ROOT/media/坏 歌.wav"
echo "not a sound" >"$bad"
log="$artifacts/session-end-bad-song.log"
"$app_dir/sonvira" "$bad" >"$log" 2>&1 &
app_pid=$!
e2e_track_pid "$app_pid"
e2e_wait_window_of "$app_pid" "ERROR" >/dev/null ||
  { echo "FAIL: no error box for the unplayable song"; cat "$log"; exit 1; }
e2e_wait_window_of "$app_pid" "澜岫音乐伴侣" >/dev/null ||
  { echo "FAIL: the error box came without the player window"; cat "$log"; exit 1; }
kill -TERM "$app_pid"
e2e_expect_clean_exit "$app_pid" "FAIL: SIGTERM over the error box did not end the player" "$log" ||
  { echo "FAIL: SIGTERM (error box at start-up)"; exit 1; }
grep -q "坏 歌.wav" "$app_dir/Default.xpl" ||
  { echo "FAIL: the playlist was not saved after the error box"; exit 1; }
echo "unplayable song at start-up: window first, SIGTERM over its box closes cleanly"
echo "session end: every signal closes the player the orderly way"
