#!/usr/bin/env bash
# A user double-clicks a song in the playlist of the real player under Xvfb; the tone must come
# out of the PulseAudio sink, and the playing window is kept as a screenshot.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
e2e_args "$@"

app_dir=$(e2e_install_copy "$build_dir")
e2e_start_desktop

# Long enough to still play after the recording and the screenshot on a busy machine.
song="$app_dir/e2e tone 440.mp3"
ffmpeg -nostdin -loglevel error -y -f lavfi -i "sine=frequency=440:duration=20" -ac 2 \
  -c:a libmp3lame -b:a 192k "$song"
e2e_write_playlist "$app_dir/Default.xpl" "$song"
printf '[configuration]\nVolume=1000\n' >"$app_dir/lanxiu.ini"

"$app_dir/sonvira" >"$artifacts/play.log" 2>&1 &
e2e_track_pid $!
wid=$(e2e_wait_window "澜岫音乐伴侣") || { echo "no player window"; cat "$artifacts/play.log"; exit 1; }
e2e_mpris_expect Stopped || { echo "the player is not on the bus"; cat "$artifacts/play.log"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$wid")"

# The first row of the playlist view: below the list's top edge (114 px) and its header.
xdotool mousemove --sync $((X + 100)) $((Y + 146)) click --repeat 2 --delay 80 1
e2e_mpris_expect Playing || { echo "the double-click did not start the song"; cat "$artifacts/play.log"; exit 1; }

parec -d e2e.monitor --format=s16le --rate=44100 --channels=2 >"$artifacts/play.raw" &
rec_pid=$!
e2e_track_pid "$rec_pid"
# Two seconds of what the sink plays once the song runs (44100 frames of 4 bytes a second); the
# last one is measured.
e2e_wait_for 30 e2e_file_has "$artifacts/play.raw" $((2 * 44100 * 4)) ||
  { echo "the recorder got no sound from the sink"; exit 1; }
e2e_stop "$rec_pid"
import -window root "$artifacts/playing.png"

stats=$(e2e_sound_stats "$artifacts/play.raw")
echo "$stats"
amplitude=$(echo "$stats" | awk '/^Maximum amplitude/ {print $3}')
frequency=$(echo "$stats" | awk '/^Rough   frequency/ {print $3}')
awk -v a="$amplitude" 'BEGIN { exit !(a > 0.05) }' || { echo "the sink heard silence"; exit 1; }
awk -v f="$frequency" 'BEGIN { exit !(f > 400 && f < 480) }' || { echo "not the song's tone: $frequency Hz"; exit 1; }
echo "play: the tone reached the sink (amplitude $amplitude, ~$frequency Hz)"
