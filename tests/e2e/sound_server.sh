#!/usr/bin/env bash
# The real player under Xvfb loses its PulseAudio server mid-song: the media controls show the
# song paused and titled 声音输出已断开; once a new server runs, the player plays on by itself from
# about where the sound broke off, the song's name comes back and the sink hears the tone again.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
e2e_args "$@"

app_dir=$(e2e_install_copy "$build_dir")
e2e_start_desktop

log="$artifacts/sound_server.log"
song="$app_dir/e2e tone.wav"
sox -n -r 44100 -c 2 "$song" synth 30 sine 440 vol 0.5
e2e_write_playlist "$app_dir/Default.xpl" "$song"
printf '[configuration]\nVolume=1000\n' >"$app_dir/lanxiu.ini"

fail() {
  echo "FAIL: $1"
  cat "$log"
  exit 1
}
title_is() { [ "$(e2e_mpris_title 2>/dev/null)" = "$1" ]; }

(cd "$app_dir" && exec ./sonvira) >"$log" 2>&1 &
e2e_track_pid $!
e2e_wait_window "澜岫音乐伴侣" >/dev/null || fail "no player window"
e2e_mpris_expect Stopped || fail "the player is not on the bus"
e2e_mpris org.mpris.MediaPlayer2.Player.PlayPause >/dev/null
e2e_mpris_expect Playing || fail "the song did not start"
e2e_mpris_wait_position 2000000 || fail "the song did not play"

kill -KILL "$E2E_PULSE_PID"
e2e_wait_exit "$E2E_PULSE_PID"
e2e_wait_for 30 title_is "声音输出已断开" || fail "the media controls were not told of the loss"
e2e_mpris_expect Paused || fail "the song does not show as paused without a server"
lost=$(e2e_mpris_position)
echo "sound_server: lost at $((lost / 1000)) ms"

e2e_start_pulse
e2e_wait_for 30 title_is "e2e tone.wav" || fail "the song's name did not come back"
e2e_mpris_expect Playing || fail "the song does not show as playing again"
back=$(e2e_mpris_position)
echo "sound_server: playing again at $((back / 1000)) ms"
# From where it broke off, not from the start nor after what the old server had queued.
[ "$back" -ge $((lost - 300000)) ] && [ "$back" -le $((lost + 2000000)) ] ||
  fail "the song did not play on from $((lost / 1000)) ms"
e2e_mpris_wait_position $((lost + 1000000)) || fail "the song did not play on"

parec -d e2e.monitor --format=s16le --rate=44100 --channels=2 >"$artifacts/sound_server.raw" &
rec_pid=$!
e2e_track_pid "$rec_pid"
e2e_wait_for 30 e2e_file_has "$artifacts/sound_server.raw" $((2 * 44100 * 4)) ||
  fail "the recorder got no sound from the sink"
e2e_stop "$rec_pid"
stats=$(e2e_sound_stats "$artifacts/sound_server.raw")
amplitude=$(echo "$stats" | awk '/^Maximum amplitude/ {print $3}')
frequency=$(echo "$stats" | awk '/^Rough   frequency/ {print $3}')
awk -v a="$amplitude" 'BEGIN { exit !(a > 0.05) }' || fail "the sink heard silence after the restart"
awk -v f="$frequency" 'BEGIN { exit !(f > 400 && f < 480) }' || fail "not the song's tone: $frequency Hz"
echo "sound_server: the tone reached the new server's sink (amplitude $amplitude, ~$frequency Hz)"
