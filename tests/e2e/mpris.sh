#!/usr/bin/env bash
# The real player under Xvfb on a session bus of its own: the media controls start, pause and
# skip songs as its buttons do, a second start hands its file to the running player and ends,
# and Quit ends the player through its normal shutdown, which saves the playlist.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
e2e_args "$@"

app_dir=$(e2e_install_copy "$build_dir")
e2e_start_desktop

log="$artifacts/mpris.log"
: >"$log"
for tone in 440 550 660; do
  ffmpeg -nostdin -loglevel error -y -f lavfi -i "sine=frequency=$tone:duration=20" -ac 2 \
    -c:a libmp3lame -b:a 128k "$app_dir/song $tone.mp3"
done
e2e_write_playlist "$app_dir/Default.xpl" "$app_dir/song 440.mp3" "$app_dir/song 550.mp3"

mpris() { e2e_mpris "$@"; }
status() { e2e_mpris_property PlaybackStatus; }
title() { e2e_mpris_title; }
prints() { [ "$($1 2>/dev/null || true)" = "$2" ]; }
# Waits until "$1" prints $2.
expect() {
  if e2e_wait_for 30 prints "$1" "$2"; then
    echo "$1: $2"
    return 0
  fi
  echo "FAIL: $1 is '$($1 2>/dev/null || true)', expected '$2'"
  cat "$log"
  exit 1
}

(cd "$app_dir" && exec ./sonvira) >>"$log" 2>&1 &
app_pid=$!
e2e_track_pid "$app_pid"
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
(cd "$app_dir" && timeout 60 ./sonvira "song 660.mp3") >>"$log" 2>&1 ||
  { echo "FAIL: the second start did not end cleanly"; cat "$log"; exit 1; }
e2e_running "$app_pid" || { echo "FAIL: the running player is gone"; exit 1; }
expect title "song 660.mp3"
expect status Playing
running=$(for pid in $(pgrep -x sonvira); do readlink "/proc/$pid/exe"; done | grep -c "^$app_dir/")
[ "$running" = 1 ] || { echo "FAIL: $running players run"; exit 1; }
import -window root "$artifacts/mpris.png"

# Key bindings that want no answer: without --print-reply dbus-send sends a signal, and with
# --type=method_call alone a call that asks for no reply.
as_signal() { dbus-send --session --dest=org.mpris.MediaPlayer2.sonvira /org/mpris/MediaPlayer2 "$1"; }
no_reply() {
  dbus-send --session --type=method_call --dest=org.mpris.MediaPlayer2.sonvira \
    /org/mpris/MediaPlayer2 "$1"
}
for send in as_signal no_reply; do
  echo "sent by $send:"
  $send org.mpris.MediaPlayer2.Player.Pause
  expect status Paused
  $send org.mpris.MediaPlayer2.Player.PlayPause
  expect status Playing
  $send org.mpris.MediaPlayer2.Player.Stop
  expect status Stopped
  $send org.mpris.MediaPlayer2.Player.PlayPause
  expect status Playing
done

# Files the player must not take are refused, and the playlist stays as it was.
for uri in file:///etc/passwd file:///dev/zero "file:///proc/self/mem" \
  "file://otherhost$app_dir/song%20440.mp3" "file://$app_dir/song%20440.mp3%00.txt"; do
  if mpris org.mpris.MediaPlayer2.Player.OpenUri "string:$uri" >/dev/null 2>>"$log"; then
    echo "FAIL: OpenUri took $uri"
    exit 1
  fi
done
# A later start that names such a file is told so, and the running player leaves it out.
if (cd "$app_dir" && timeout 60 ./sonvira /etc/passwd) >>"$log" 2>&1; then
  echo "FAIL: the running player took /etc/passwd from a later start"
  exit 1
fi
e2e_running "$app_pid" || { echo "FAIL: the player is gone"; exit 1; }
expect title "song 660.mp3"

as_signal org.mpris.MediaPlayer2.Quit
e2e_wait_exit "$app_pid" || { echo "FAIL: Quit did not end the player"; exit 1; }
grep -q "song 660.mp3" "$app_dir/Default.xpl" || { echo "FAIL: the playlist was not saved"; exit 1; }
if grep -aq -e /etc/passwd -e /dev/zero -e /proc/self -e otherhost "$app_dir/Default.xpl"; then
  echo "FAIL: a refused file is in the playlist"
  exit 1
fi
grep -q "LastSong=$app_dir/song 660.mp3" "$app_dir/lanxiu.ini" ||
  { echo "FAIL: the settings were not saved"; cat "$app_dir/lanxiu.ini"; exit 1; }
echo "mpris: media controls, hand-over and quit work on the real player"
