#!/usr/bin/env bash
# 音效... from the window's background menu while a 1 kHz tone plays: choosing the preset 重低音
# there (its preamp takes 5.5 dB off the middle bands) is heard at the sink's monitor, and the
# choice is kept in lanxiu.ini's section [sound]. The box is kept as screenshots on a light skin
# (science) and a dark one (longhorn).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
e2e_args "$@"

e2e_start_desktop

song="$E2E_ROOT/e2e tone 1000.wav"
ffmpeg -nostdin -loglevel error -y -f lavfi -i "sine=frequency=1000:duration=60" -ac 2 "$song"

# The background's top right corner, beside the two hover labels; 关于澜岫音乐伴侣, 皮肤, 配置...,
# then 音效.... $1: the player's window, $2: its process.
open_sound_box() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + 386)) $((Y + 3)) click 3
  e2e_wait_popup "$2" >/dev/null || { echo "no menu" >&2; return 1; }
  xdotool key Down Down Down Down Return
  e2e_wait_window '^音效$'
}

rms_of_last_second() {
  e2e_sound_stats "$1" | awk '/^RMS     amplitude/ {print $3}'
}

# Starts a copy of the player whose start-up skin is $1; prints its folder.
start_player() {
  local app_dir
  app_dir=$(e2e_install_copy "$build_dir")
  cp "$build_dir/Skin/$1.she" "$app_dir/Skin/science.she"
  e2e_write_playlist "$app_dir/Default.xpl" "$song"
  printf '[configuration]\nVolume=1000\n' >"$app_dir/lanxiu.ini"
  echo "$app_dir"
}

# --- the light skin: the sound changes with the preset
app_dir=$(start_player science)
log="$artifacts/sound-science.log"
"$app_dir/sonvira" >"$log" 2>&1 &
app_pid=$!
e2e_track_pid "$app_pid"
wid=$(e2e_wait_window_of "$app_pid" "澜岫音乐伴侣") || { echo "no player window"; cat "$log"; exit 1; }
e2e_mpris_expect Stopped || { echo "the player is not on the bus"; cat "$log"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$wid")"
# The first row of the playlist view.
xdotool mousemove --sync $((X + 100)) $((Y + 146)) click --repeat 2 --delay 80 1
e2e_mpris_expect Playing || { echo "the double-click did not start the song"; cat "$log"; exit 1; }

recording="$artifacts/sound.raw"
parec -d e2e.monitor --latency-msec=50 --format=s16le --rate=44100 --channels=2 >"$recording" &
rec_pid=$!
e2e_track_pid "$rec_pid"
second=$((44100 * 4))
e2e_wait_for 30 e2e_file_has "$recording" $((2 * second)) || { echo "the recorder got no sound"; exit 1; }
flat=$(rms_of_last_second "$recording")

box=$(open_sound_box "$wid" "$app_pid") || { echo "音效... on the background menu opened nothing"; cat "$log"; exit 1; }
import -window root "$artifacts/sound-science.png"
# The box starts on the ReplayGain mode; the preset list is the fourth control. In a closed list
# each Down takes the next item, as a choice: 自定义, 平坦, 流行, 摇滚, 古典, 爵士, 舞曲, 人声, 重低音.
xdotool windowfocus --sync "$box" 2>/dev/null || xdotool windowfocus "$box"
xdotool key Tab Tab Tab
xdotool key --delay 30 Down Down Down Down Down Down Down Down
# A second of sound from a moment after the choice, in the same recording.
now=$(stat -c %s "$recording")
e2e_wait_for 30 e2e_file_has "$recording" $((now + second + second / 5)) ||
  { echo "the recorder stopped getting sound"; exit 1; }
shaped=$(rms_of_last_second "$recording")
import -window root "$artifacts/sound-science-bass.png"
import -window "$box" "$artifacts/sound-science-crop.png"
e2e_stop "$rec_pid"
echo "sound: 1 kHz RMS $flat flat, $shaped with 重低音"
# -5.5 dB is 0.53 of the amplitude.
awk -v a="$flat" -v b="$shaped" 'BEGIN { r = b / a; exit !(a > 0.05 && r > 0.45 && r < 0.62) }' ||
  { echo "the preset was not heard: RMS $flat before, $shaped after"; cat "$log"; exit 1; }

e2e_press_key "$box" Escape
e2e_wait_gone '^音效$'
e2e_press_key "$wid" Escape
e2e_expect_clean_exit "$app_pid" "the player did not close on Escape" "$log" || exit 1
grep -q '^EqPreset=重低音$' "$app_dir/lanxiu.ini" && grep -q '^Equalizer=1$' "$app_dir/lanxiu.ini" ||
  { echo "the preset was not kept in [sound]:"; cat "$app_dir/lanxiu.ini"; exit 1; }
grep -q '^\[configuration\]' <(head -n 1 "$app_dir/lanxiu.ini") ||
  { echo "[configuration] is no longer first:"; cat "$app_dir/lanxiu.ini"; exit 1; }

# --- the dark skin: the box in its colours, the preset shown again from the settings
app_dir2=$(start_player longhorn)
cp "$app_dir/lanxiu.ini" "$app_dir2/lanxiu.ini"
log="$artifacts/sound-longhorn.log"
"$app_dir2/sonvira" >"$log" 2>&1 &
app_pid=$!
e2e_track_pid "$app_pid"
wid=$(e2e_wait_window_of "$app_pid" "澜岫音乐伴侣") || { echo "no player window"; cat "$log"; exit 1; }
box=$(open_sound_box "$wid" "$app_pid") || { echo "音效... on the background menu opened nothing"; cat "$log"; exit 1; }
sleep 0.3
import -window root "$artifacts/sound-longhorn.png"
import -window "$box" "$artifacts/sound-longhorn-crop.png"
e2e_press_key "$box" Escape
e2e_wait_gone '^音效$'
e2e_press_key "$wid" Escape
e2e_expect_clean_exit "$app_pid" "the player did not close on Escape" "$log" || exit 1
echo "sound: preset heard and kept; screenshots in $artifacts/sound-*.png"
