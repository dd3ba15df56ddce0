#!/usr/bin/env bash
# An album image with a GBK cue sheet beside it, opened by its sheet on the command line of the
# real player under Xvfb: the list shows its three tracks as "NN 标题", the first track plays
# (its tone reaches the PulseAudio sink) under the sheet's title, and the window is kept as a
# screenshot.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
e2e_args "$@"

app_dir=$(e2e_install_copy "$build_dir")
e2e_start_desktop

# Three 10-second tracks of one image; the first is the tone the sink must hear.
album="$E2E_ROOT/范特西"
mkdir -p "$album"
sox -n -r 44100 -c 2 -b 16 "$E2E_ROOT/album.wav" synth 10 sine 440 : synth 10 sine 550 : \
  synth 10 sine 660
flac -s -o "$album/专辑.flac" "$E2E_ROOT/album.wav"
printf '%s\r\n' 'PERFORMER "周杰伦"' 'TITLE "范特西"' 'FILE "专辑.wav" WAVE' \
  '  TRACK 01 AUDIO' '    TITLE "爱在西元前"' '    INDEX 01 00:00:00' \
  '  TRACK 02 AUDIO' '    TITLE "双截棍"' '    INDEX 00 00:09:50' '    INDEX 01 00:10:00' \
  '  TRACK 03 AUDIO' '    TITLE "星晴"' '    INDEX 01 00:20:00' |
  iconv -f UTF-8 -t GBK >"$album/专辑.cue"
printf '[configuration]\nVolume=1000\n' >"$app_dir/lanxiu.ini"

"$app_dir/sonvira" "$album/专辑.cue" >"$artifacts/album.log" 2>&1 &
e2e_track_pid $!
e2e_wait_window "澜岫音乐伴侣" >/dev/null || { echo "no player window"; cat "$artifacts/album.log"; exit 1; }
e2e_mpris_expect Playing || { echo "the sheet did not start playing"; cat "$artifacts/album.log"; exit 1; }
title=$(e2e_mpris_title)
[ "$title" = "爱在西元前" ] || { echo "the playing title is \"$title\""; exit 1; }

parec -d e2e.monitor --format=s16le --rate=44100 --channels=2 >"$artifacts/album.raw" &
rec_pid=$!
e2e_track_pid "$rec_pid"
e2e_wait_for 30 e2e_file_has "$artifacts/album.raw" $((2 * 44100 * 4)) ||
  { echo "the recorder got no sound from the sink"; exit 1; }
e2e_stop "$rec_pid"
import -window root "$artifacts/album.png"

if grep -q '无法识别' "$artifacts/album.log"; then
  echo "the sheet was taken for an audio file"; exit 1
fi
stats=$(e2e_sound_stats "$artifacts/album.raw")
frequency=$(echo "$stats" | awk '/^Rough   frequency/ {print $3}')
awk -v f="$frequency" 'BEGIN { exit !(f > 400 && f < 480) }' ||
  { echo "not the first track's tone: $frequency Hz"; exit 1; }
echo "album: track 1 \"$title\" plays (~$frequency Hz at the sink); screenshot album.png"
