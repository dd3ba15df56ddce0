#!/usr/bin/env bash
# Volume changes through the Pulse output, recorded at a private PulseAudio server's null sink:
# the sound must drop to a quarter, then to silence, at the song's places where the player changed
# the volume. Usage: pulse_volume.sh PLAYER
set -euo pipefail

source "$(dirname "$0")/pulse_lib.sh" "$@"
e2e_start_pulse

pulse_tone "$work/tone.wav" 10 440
pulse_recorded "$work/recording.wav" "$player" "$work/tone.wav" >"$work/player.out"
cat "$work/player.out"
read -r _ quarter_at mute_at <"$work/player.out"

# The recording in 10 ms windows by their peak: full (0.5), a quarter (0.125) or silent. Counting
# windows, not the recording's length, keeps out the silence before the song and any gap a busy
# machine may leave, so the full windows are the song's time up to where the quarter was heard,
# and full + quarter up to where the silence was.
read -r full quarter other < <(sox "$work/recording.wav" -t dat - remix 1 | awk '
  /^;/ { next }
  { v = $2 < 0 ? -$2 : $2; if (v > peak) peak = v }
  ++n == 441 {
    if (peak > 0.3) full++; else if (peak > 0.08 && peak < 0.2) quarter++; else if (peak > 0.01) other++
    n = 0; peak = 0
  }
  END { print full * 10, quarter * 10, other * 10 }')
echo "full volume heard for $full ms (changed at $quarter_at), a quarter for $quarter ms" \
  "(muted at $mute_at), other levels $other ms"
# Heard within the tick of the window that changes the volume.
awk -v full="$full" -v quarter="$quarter" -v a="$quarter_at" -v b="$mute_at" -v other="$other" '
  function near(heard, at) { return heard > at - 50 && heard < at + 100 }
  BEGIN { exit !(near(full, a) && near(full + quarter, b) && other <= 50) }'
