#!/usr/bin/env bash
# ReplayGain and the equalizer through the Pulse output, recorded at a private PulseAudio
# server's null sink: a song's -6.02 dB is heard as half the amplitude (within 0.1 dB), and both
# changes are heard where the player made them, as a volume change is. Usage: pulse_sound.sh PLAYER
set -euo pipefail

source "$(dirname "$0")/pulse_lib.sh" "$@"
e2e_start_pulse

pulse_tone "$work/tone.wav" 10 1000
pulse_recorded "$work/recording.wav" "$player" "$work/tone.wav" >"$work/player.out"
cat "$work/player.out"
read -r _ gain_at eq_at <"$work/player.out"

# The recording in 10 ms windows by their peak: full (0.5), half (0.25, the ReplayGain), a quarter
# (0.125, the equalizer's cut) or other; and the mean peak of the full and the half windows.
read -r full half quarter other full_peak half_peak < <(sox "$work/recording.wav" -t dat - remix 1 | awk '
  /^;/ { next }
  { v = $2 < 0 ? -$2 : $2; if (v > peak) peak = v }
  ++n == 441 {
    if (peak > 0.4) { full++; fsum += peak }
    else if (peak > 0.2 && peak < 0.3) { half++; hsum += peak }
    else if (peak > 0.1 && peak < 0.15) quarter++
    else if (peak > 0.01) other++
    n = 0; peak = 0
  }
  END { printf "%d %d %d %d %.6f %.6f\n", full * 10, half * 10, quarter * 10, other * 10,
        full ? fsum / full : 0, half ? hsum / half : 0 }')
echo "full level for $full ms (gain set at $gain_at), half for $half ms (equalizer set at" \
  "$eq_at), a quarter for $quarter ms, other levels $other ms; peaks $full_peak and $half_peak"
awk -v f="$full_peak" -v h="$half_peak" 'BEGIN {
  db = 20 * log(h / f) / log(10); printf "ReplayGain heard: %.3f dB\n", db
  exit !(db > -6.12 && db < -5.92) }'
# Each change heard within 100 ms of where it was made.
awk -v full="$full" -v half="$half" -v quarter="$quarter" -v a="$gain_at" -v b="$eq_at" -v other="$other" '
  function near(heard, at) { return heard > at - 50 && heard < at + 100 }
  BEGIN { exit !(near(full, a) && near(full + half, b) && quarter >= 900 && other <= 50) }'
