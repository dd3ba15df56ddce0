#!/usr/bin/env bash
# Plays a tone through the Pulse output into a private PulseAudio server's null sink, records the
# sink's monitor and checks that the whole tone came out. Usage: pulse_tone.sh PLAYER
set -euo pipefail

player=$1
here=$(cd "$(dirname "$0")" && pwd)
# A server of our own, reachable only through its socket in the run's private folder, so nothing
# of the user's session (or another test run) is touched; the clean-up ends it.
source "$here/../e2e/lib.sh"
work=$E2E_ROOT
e2e_start_pulse

# Bytes of a second of the recording: 44.1 kHz, two channels of 16 bits.
second=$((44100 * 4))
recorded() { stat -c %s "$work/recording.wav"; }

# A null sink starting from idle renders its first second in one burst, which a real device
# never does; a silent stream keeps it running like one, and the burst is over after a second.
pacat --raw --latency-msec=50 </dev/zero &
e2e_track_pid $!
sink_running() { pactl list short sinks | grep -q RUNNING; }
e2e_wait_for 30 sink_running || { echo "the null sink did not start"; exit 1; }
sleep 1

sox -n -r 44100 -c 2 "$work/tone.wav" synth 2 sine 440 vol 0.5
# The first stream a fresh server takes on waits a few hundred milliseconds before it is
# rendered (seen with pacat too); a short silent clip takes that wait out of the measurement.
sox -n -r 44100 -c 2 "$work/warm-up.wav" trim 0 0.2
paplay "$work/warm-up.wav"

# Counted in recorded sound, not in wall time, so a busy machine cannot cut the margins short.
parec -d e2e.monitor --latency-msec=50 --format=s16le --rate=44100 --channels=2 \
  --file-format=wav "$work/recording.wav" &
record_pid=$!
e2e_track_pid "$record_pid"
# A margin of silence before the tone.
e2e_wait_for 30 e2e_file_has "$work/recording.wav" $((second * 3 / 10)) ||
  { echo "the recorder got nothing from the sink"; exit 1; }

"$player" "$work/tone.wav"

# And after it, so the tone's tail is in.
tail_end=$(($(recorded) + second * 3 / 10))
e2e_wait_for 30 e2e_file_has "$work/recording.wav" "$tail_end" ||
  { echo "the recorder stopped getting sound"; exit 1; }
# SIGINT: parec finishes the WAV header.
kill -INT "$record_pid"
e2e_wait_exit "$record_pid" || { echo "the recorder did not stop"; exit 1; }

peak=$(sox "$work/recording.wav" -n stat 2>&1 | awk '/^Maximum amplitude/ {print $3}')
# How much tone came out, every stretch of silence cut away: a busy machine may starve the stream
# and leave a gap, but no part of the tone may be missing or come twice.
heard=$(sox "$work/recording.wav" -n silence 1 0.01 1% -1 0.01 1% stat 2>&1 |
  awk '/^Length \(seconds\)/ {print $3}')
span=$(sox "$work/recording.wav" -n silence 1 0.01 1% reverse silence 1 0.01 1% reverse stat 2>&1 |
  awk '/^Length \(seconds\)/ {print $3}')
echo "recorded peak ${peak:-none}, sound for ${heard:-0} s over ${span:-0} s"
awk -v peak="${peak:-0}" -v heard="${heard:-0}" 'BEGIN { exit !(peak > 0.3 && heard > 1.8 && heard < 2.3) }'
