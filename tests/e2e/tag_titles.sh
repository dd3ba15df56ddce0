#!/usr/bin/env bash
# The real player under Xvfb with 歌曲名称显示标签信息 ticked: the media controls read each song's
# tags (GBK and Big5 declared Latin-1 in ID3v2, a Vorbis comment), a song without tags goes by
# its file name, and the exit keeps the tags in the cache beside the playlist. The screenshot
# shows the list with the tag titles.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
e2e_args "$@"

app_dir=$(e2e_install_copy "$build_dir")
e2e_start_desktop

log="$artifacts/tag_titles.log"
: >"$log"
tone() { ffmpeg -nostdin -loglevel error -y -f lavfi -i "sine=frequency=$1:duration=20" -ac 2 "$2"; }
tag() { /usr/bin/python3 "$here/../support/tag_song.py" "$1" "$2" "$3"; }
tone 440 "$E2E_ROOT/tone.mp3"
tone 550 "$E2E_ROOT/tone.flac"
tag gbk_v23 "$E2E_ROOT/tone.mp3" "$app_dir/01.mp3"
tag big5 "$E2E_ROOT/tone.mp3" "$app_dir/02.mp3"
tag vorbis "$E2E_ROOT/tone.flac" "$app_dir/03.flac"
cp "$E2E_ROOT/tone.mp3" "$app_dir/无标签.mp3"
e2e_write_playlist "$app_dir/Default.xpl" "$app_dir/01.mp3" "$app_dir/02.mp3" "$app_dir/03.flac" \
  "$app_dir/无标签.mp3"
printf '[configuration]\nTagTitles=1\n' >"$app_dir/lanxiu.ini"

metadata() {
  e2e_mpris org.freedesktop.DBus.Properties.Get string:org.mpris.MediaPlayer2.Player \
    string:Metadata
}
# The first string (or number) of the value of key $1 in the metadata.
field() {
  metadata | grep -A3 "\"$1\"" | tail -n +2 |
    sed -n 's/.*\(string "\(.*\)"\|int32 \([0-9]*\)\)$/\2\3/p' | head -n 1
}
title() { field xesam:title; }
status() { e2e_mpris_property PlaybackStatus; }
prints() { [ "$($1 2>/dev/null || true)" = "$2" ]; }
expect() {
  if e2e_wait_for 30 prints "$1" "$2"; then
    echo "$1: $2"
    return 0
  fi
  echo "FAIL: $1 is '$($1 2>/dev/null || true)', expected '$2'"
  import -window root "$artifacts/tag_titles_fail.png" || true
  metadata || true
  cat "$log"
  exit 1
}
expect_field() {
  local got
  got=$(field "$1")
  [ "$got" = "$2" ] || { echo "FAIL: $1 is '$got', expected '$2'"; metadata; exit 1; }
  echo "$1: $2"
}

(cd "$app_dir" && exec ./sonvira) >>"$log" 2>&1 &
app_pid=$!
e2e_track_pid "$app_pid"
wid=$(e2e_wait_window_of "$app_pid" "澜岫音乐伴侣") || { echo "no player window"; cat "$log"; exit 1; }
expect status Stopped

e2e_mpris org.mpris.MediaPlayer2.Player.PlayPause >/dev/null
expect title "爱你一万年"
expect_field xesam:artist "刘德华"
expect_field xesam:album "真我的风采"
expect_field xesam:trackNumber 3
e2e_mpris org.mpris.MediaPlayer2.Player.Next >/dev/null
expect title "什麼是幸福"
expect_field xesam:artist "張學友"
e2e_mpris org.mpris.MediaPlayer2.Player.Next >/dev/null
expect title "爱你一万年"
expect_field xesam:album "Café del Mar"
expect_field xesam:trackNumber 7
e2e_mpris org.mpris.MediaPlayer2.Player.Next >/dev/null
expect title "无标签.mp3"
# The four rows were read from the start in the background, long before the fourth song.
import -window "$wid" "$artifacts/tag_titles.png"

e2e_mpris org.mpris.MediaPlayer2.Quit >/dev/null
e2e_wait_exit "$app_pid" || { echo "FAIL: Quit did not end the player"; exit 1; }
[ -s "$app_dir/Default.tags" ] || { echo "FAIL: no tag cache beside the playlist"; exit 1; }
grep -q "^TagTitles=1" "$app_dir/lanxiu.ini" ||
  { echo "FAIL: the option was not kept"; cat "$app_dir/lanxiu.ini"; exit 1; }
echo "tag_titles: the media controls and the list read the songs' tags"
