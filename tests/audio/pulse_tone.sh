#!/usr/bin/env bash
# Plays a tone through the Pulse output into a private PulseAudio server's null sink, records the
# sink's monitor and checks that the whole tone came out. Usage: pulse_tone.sh PLAYER
set -euo pipefail

source "$(dirname "$0")/pulse_lib.sh" "$@"
e2e_start_pulse

pulse_tone "$work/tone.wav" 2 440
pulse_recorded "$work/recording.wav" "$player" "$work/tone.wav"

peak=$(sox "$work/recording.wav" -n stat 2>&1 | awk '/^Maximum amplitude/ {print $3}')
# How much tone came out, every stretch of silence cut away: a busy machine may starve the stream
# and leave a gap, but no part of the tone may be missing or come twice.
heard=$(sox "$work/recording.wav" -n silence 1 0.01 1% -1 0.01 1% stat 2>&1 |
  awk '/^Length \(seconds\)/ {print $3}')
span=$(sox "$work/recording.wav" -n silence 1 0.01 1% reverse silence 1 0.01 1% reverse stat 2>&1 |
  awk '/^Length \(seconds\)/ {print $3}')
echo "recorded peak ${peak:-none}, sound for ${heard:-0} s over ${span:-0} s"
awk -v peak="${peak:-0}" -v heard="${heard:-0}" 'BEGIN { exit !(peak > 0.3 && heard > 1.8 && heard < 2.3) }'
