#!/usr/bin/env bash
# The tracks of an album image played on in one decoder through a private PulseAudio server's
# null sink: the sink's monitor holds the image's tone without a break, so neither join left
# silence nor lost or doubled a sample. Prints the same measurement for tracks opened one after
# another, for comparison. Usage: pulse_album.sh PLAYER
set -euo pipefail

source "$(dirname "$0")/pulse_lib.sh" "$@"
e2e_start_pulse

# One steady tone over three one-second tracks: a sine predicts each sample from the two before
# it, so any break in it (a gap, a lost or doubled sample) shows as a jump.
pulse_tone "$work/tone.wav" 3 441
flac -s -o "$work/album.flac" "$work/tone.wav"

# Within the sound (leading and trailing silence cut off): the longest run of samples near zero
# (a sine at 441 Hz and 0.5 passes zero within one sample), the worst jump of the left channel
# from what the two samples before it predict, and the sound's length.
measure() {
  sox "$1" -t dat - remix 1 | awk '
    /^;/ { next }
    { x[n++] = $2 }
    END {
      first = -1; last = -1
      for (i = 0; i < n; i++) if (x[i] > 0.05 || x[i] < -0.05) { if (first < 0) first = i; last = i }
      if (first < 0) { print "silent"; exit }
      c = 2 * cos(2 * 3.14159265358979 * 441 / 44100)
      run = 0; longest = 0; jump = 0
      for (i = first; i <= last; i++) {
        if (x[i] < 0.01 && x[i] > -0.01) { if (++run > longest) longest = run } else run = 0
        if (i >= first + 2) { d = x[i] - c * x[i-1] + x[i-2]; if (d < 0) d = -d; if (d > jump) jump = d }
      }
      printf "quiet run %d samples, worst jump %.4f, sound %.4f s\n", longest, jump, (last - first + 1) / 44100
    }'
}

pulse_recorded "$work/reopened.wav" "$player" "$work/album.flac" --reopen
echo "tracks opened one after another: $(measure "$work/reopened.wav")"

pulse_recorded "$work/continued.wav" "$player" "$work/album.flac"
result=$(measure "$work/continued.wav")
echo "tracks played on in one decoder: $result"
# No quiet stretch beyond a zero crossing and no jump beyond a 16-bit sample's rounding; the
# sound's length allows for the first milliseconds a new stream may not pass on.
echo "$result" | awk '{ exit !($3 <= 2 && $7 < 0.005 && $9 > 2.95 && $9 < 3.05) }'
