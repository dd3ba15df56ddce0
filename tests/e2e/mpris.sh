#!/usr/bin/env bash
# The real player under Xvfb on a session bus of its own: the media controls start, pause and
# skip songs as its buttons do, a second start hands its file to the running player and ends,
# and Quit ends the player through its normal shutdown, which saves the playlist.
set -euo pipefail
build_dir=$1
artifacts=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
mkdir -p "$artifacts"

app_dir=$(e2e_install_copy "$build_dir")
e2e_start_x
e2e_start_pulse
e2e_start_bus
cleanup() {
  [ -n "${app_pid:-}" ] && kill "$app_pid" 2>/dev/null
  kill "$E2E_BUS_PID" "$E2E_PULSE_PID" "$E2E_XVFB_PID" 2>/dev/null
  rm -rf "$app_dir" "$XDG_RUNTIME_DIR"
}
trap cleanup EXIT

log="$artifacts/mpris.log"
: >"$log"
for tone in 440 550 660; do
  ffmpeg -nostdin -loglevel error -y -f lavfi -i "sine=frequency=$tone:duration=20" -ac 2 \
    -c:a libmp3lame -b:a 128k "$app_dir/song $tone.mp3"
done
e2e_write_playlist "$app_dir/Default.xpl" "$app_dir/song 440.mp3" "$app_dir/song 550.mp3"

mpris() { # method [args...]
  local method=$1
  shift
  dbus-send --session --print-reply --dest=org.mpris.MediaPlayer2.sonvira /org/mpris/MediaPlayer2 \
    "$method" "$@"
}
property() {
  mpris org.freedesktop.DBus.Properties.Get string:org.mpris.MediaPlayer2.Player "string:$1"
}
status() { property PlaybackStatus | sed -n 's/.*variant *string "\(.*\)"/\1/p'; }
title() { property Metadata | grep -A1 '"xesam:title"' | sed -n 's/.*variant *string "\(.*\)"/\1/p'; }
# Waits until "$1" prints $2.
expect() {
  local got=
  for _ in $(seq 1 50); do
    got=$($1 2>/dev/null || true)
    [ "$got" = "$2" ] && { echo "$1: $got"; return 0; }
    sleep 0.1
  done
  echo "FAIL: $1 is '$got', expected '$2'"
  cat "$log"
  exit 1
}

(cd "$app_dir" && exec ./sonvira) >>"$log" 2>&1 &
app_pid=$!
e2e_wait_window "澜岫音乐伴侣" >/dev/null || { echo "no player window"; cat "$log"; exit 1; }
expect status Stopped

# Play with nothing open starts the playlist's first song.
mpris org.mpris.MediaPlayer2.Player.PlayPause >/dev/null
expect status Playing
expect title "song 440.mp3"
mpris org.mpris.MediaPlayer2.Player.Next >/dev/null
expect title "song 550.mp3"
mpris org.mpris.MediaPlayer2.Player.PlayPause >/dev/null
expect status Paused

# "Open with" while the player runs: this start hands its file over and ends.
(cd "$app_dir" && timeout 20 ./sonvira "song 660.mp3") >>"$log" 2>&1 ||
  { echo "FAIL: the second start did not end cleanly"; cat "$log"; exit 1; }
kill -0 "$app_pid" || { echo "FAIL: the running player is gone"; exit 1; }
expect title "song 660.mp3"
expect status Playing
running=$(for pid in $(pgrep -x sonvira); do readlink "/proc/$pid/exe"; done | grep -c "^$app_dir/")
[ "$running" = 1 ] || { echo "FAIL: $running players run"; exit 1; }
import -window root "$artifacts/mpris.png"

mpris org.mpris.MediaPlayer2.Quit >/dev/null
for _ in $(seq 1 50); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$app_pid" 2>/dev/null; then
  echo "FAIL: Quit did not end the player"
  exit 1
fi
wait "$app_pid" || true
app_pid=
grep -q "song 660.mp3" "$app_dir/Default.xpl" || { echo "FAIL: the playlist was not saved"; exit 1; }
grep -q "LastSong=$app_dir/song 660.mp3" "$app_dir/lanxiu.ini" ||
  { echo "FAIL: the settings were not saved"; cat "$app_dir/lanxiu.ini"; exit 1; }
echo "mpris: media controls, hand-over and quit work on the real player"
