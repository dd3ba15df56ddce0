#!/usr/bin/env bash
# The real player under Xvfb playing through PipeWire's PulseAudio server (pipewire, wireplumber,
# pipewire-pulse in the private runtime folder), as current Debian and Ubuntu desktops serve
# sound. The sink's monitor is recorded throughout: the song's tone must be heard, and a pause,
# a resume, a seek and a volume change made over MPRIS must be heard within 500 ms of the call.
# The song is 440 Hz for 10 s, then 880 Hz, so the seek across the change is heard as a pitch.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
e2e_args "$@"

fail() {
  echo "FAIL: $*"
  exit 1
}
app_dir=$(e2e_install_copy "$build_dir")
e2e_start_x
e2e_start_bus
e2e_start_pipewire
pactl info | grep -q 'Server Name: PulseAudio (on PipeWire' || fail "the server is not PipeWire's"

song="$app_dir/pipewire tone.mp3"
sox -n -r 44100 -c 2 "$E2E_ROOT/low.wav" synth 10 sine 440 vol 0.5
sox -n -r 44100 -c 2 "$E2E_ROOT/high.wav" synth 10 sine 880 vol 0.5
sox "$E2E_ROOT/low.wav" "$E2E_ROOT/high.wav" "$E2E_ROOT/song.wav"
ffmpeg -nostdin -loglevel error -y -i "$E2E_ROOT/song.wav" -c:a libmp3lame -b:a 192k "$song"
printf '[configuration]\nVolume=1000\n' >"$app_dir/lanxiu.ini"

recording=$E2E_ROOT/recording.raw
e2e_record_start "$recording"
# Where the recording is when a call is made, in milliseconds of sound; what is heard later is
# measured from there, so the server's own latency counts against the 500 ms.
mark() { echo $(($(stat -c %s "$recording") / (44100 * 4 / 1000))); }
# Waits until $1 ms more sound than now are in the recording.
record_for() {
  e2e_wait_for 30 e2e_file_has "$recording" $(($(stat -c %s "$recording") + $1 * 44100 * 4 / 1000)) ||
    fail "the recorder stopped getting sound"
}
player_dbus() {
  dbus-send --session --print-reply --dest=org.mpris.MediaPlayer2.sonvira /org/mpris/MediaPlayer2 "$@" >/dev/null
}

"$app_dir/sonvira" "$song" >"$artifacts/pipewire.log" 2>&1 &
app_pid=$!
e2e_track_pid "$app_pid"
e2e_wait_window_of "$app_pid" "澜岫音乐伴侣" >/dev/null || { cat "$artifacts/pipewire.log"; fail "no player window"; }
e2e_mpris_expect Playing || { cat "$artifacts/pipewire.log"; fail "the song does not play"; }
e2e_mpris_wait_position 2000000 || fail "the song's clock does not run"
record_for 300

paused_at=$(mark)
player_dbus org.mpris.MediaPlayer2.Player.Pause
record_for 1000
resumed_at=$(mark)
player_dbus org.mpris.MediaPlayer2.Player.Play
record_for 1000
# From about 4 s to about 12 s: past the change to 880 Hz.
sought_at=$(mark)
player_dbus org.mpris.MediaPlayer2.Player.Seek int64:8000000
record_for 1000
volume_at=$(mark)
player_dbus org.freedesktop.DBus.Properties.Set string:org.mpris.MediaPlayer2.Player \
  string:Volume variant:double:0.25
record_for 1000
e2e_record_stop
player_dbus org.mpris.MediaPlayer2.Quit
e2e_expect_clean_exit "$app_pid" "Quit did not end the player" "$artifacts/pipewire.log" || exit 1

# The left channel in 10 ms windows: its peak and its zero crossings (8.8 for 440 Hz, 17.6 for
# 880 Hz).
sox -t raw -r 44100 -e signed -b 16 -c 2 "$recording" -t dat - remix 1 | awk '
  /^;/ { next }
  { v = $2; a = v < 0 ? -v : v; if (a > peak) peak = a
    if (n > 0 && ((v >= 0) != (last >= 0))) cross++
    last = v }
  ++n == 441 { printf "%.3f %d\n", peak, cross; n = 0; peak = 0; cross = 0 }' >"$E2E_ROOT/windows"

# The first window from $1 ms on for which the awk condition $2 holds on $1 (peak) and $2
# (crossings), as milliseconds after $1; nothing when none does within 2 s.
heard_after() {
  awk -v from=$(($1 / 10)) "NR > from && NR <= from + 200 && ($2) { print (NR - 1 - from) * 10; exit }" \
    "$E2E_ROOT/windows"
}
tone=$(awk -v to=$((paused_at / 10)) 'NR > to - 100 && NR <= to { p += $1; c += $2; n++ }
  END { if (n) printf "%.2f %.1f", p / n, c / n }' "$E2E_ROOT/windows")
read -r tone_peak tone_crossings <<<"$tone"
echo "before the pause: peak $tone_peak, $tone_crossings crossings per 10 ms"
awk -v p="$tone_peak" -v c="$tone_crossings" 'BEGIN { exit !(p > 0.4 && c > 7.5 && c < 10) }' ||
  fail "the song's 440 Hz tone was not heard"

pause=$(heard_after "$paused_at" '$1 < 0.01')
resume=$(heard_after "$resumed_at" '$1 > 0.4')
seek=$(heard_after "$sought_at" '$1 > 0.4 && $2 >= 15')
volume=$(heard_after "$volume_at" '$1 > 0.02 && $1 < 0.3')
echo "PipeWire: pause heard after ${pause:-never} ms, resume ${resume:-never} ms," \
  "seek ${seek:-never} ms, volume ${volume:-never} ms"
for answer in "pause:$pause" "resume:$resume" "seek:$seek" "volume:$volume"; do
  ms=${answer#*:}
  [ -n "$ms" ] && [ "$ms" -lt 500 ] || fail "the ${answer%%:*} was not heard within 500 ms"
done
echo "pipewire: tone heard; pause, resume, seek and volume answered within 500 ms"
