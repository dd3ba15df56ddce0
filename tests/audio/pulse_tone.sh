#!/usr/bin/env bash
# Plays a tone through the Pulse output into a private PulseAudio server's null sink, records the
# sink's monitor and checks that the whole tone came out. Usage: pulse_tone.sh PLAYER
set -euo pipefail

player=$1
work=$(mktemp -d)
pulse_pid=""
record_pid=""
silence_pid=""

cleanup() {
    if [ -n "$silence_pid" ]; then kill "$silence_pid" 2>/dev/null || true; wait "$silence_pid" 2>/dev/null || true; fi
    if [ -n "$record_pid" ]; then kill "$record_pid" 2>/dev/null || true; wait "$record_pid" 2>/dev/null || true; fi
    if [ -n "$pulse_pid" ]; then kill "$pulse_pid" 2>/dev/null || true; wait "$pulse_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

# A server of our own, reachable only through its socket in the scratch folder, so nothing of the
# user's session (or another test run) is touched. As root it needs --system=false.
mkdir -p "$work/run" "$work/home"
export XDG_RUNTIME_DIR="$work/run" HOME="$work/home"
socket="$work/pulse.socket"
pulseaudio --daemonize=no -n --system=false --exit-idle-time=-1 --use-pid-file=no \
    --disable-shm=yes --log-target=stderr --log-level=error \
    --load="module-native-protocol-unix auth-anonymous=1 socket=$socket" \
    --load="module-null-sink sink_name=sonvira_test" >"$work/pulse.log" 2>&1 &
pulse_pid=$!
export PULSE_SERVER="unix:$socket"

for _ in $(seq 100); do
    pactl info >/dev/null 2>&1 && break
    sleep 0.1
done
if ! pactl info >/dev/null 2>&1; then
    echo "the PulseAudio server did not start:"
    cat "$work/pulse.log"
    exit 1
fi

# A null sink starting from idle renders its first second in one burst, which a real device
# never does; a silent stream keeps it running like one.
pacat --raw --latency-msec=50 </dev/zero &
silence_pid=$!
for _ in $(seq 50); do
    pactl list short sinks | grep -q RUNNING && break
    sleep 0.1
done
sleep 1

sox -n -r 44100 -c 2 "$work/tone.wav" synth 2 sine 440 vol 0.5
# The first stream a fresh server takes on waits a few hundred milliseconds before it is
# rendered (seen with pacat too); a short silent clip takes that wait out of the measurement.
sox -n -r 44100 -c 2 "$work/warm-up.wav" trim 0 0.2
paplay "$work/warm-up.wav"

parec -d sonvira_test.monitor --file-format=wav "$work/recording.wav" &
record_pid=$!
sleep 0.3

"$player" "$work/tone.wav"

sleep 0.3
kill -INT "$record_pid"
wait "$record_pid" || true
record_pid=""

peak=$(sox "$work/recording.wav" -n stat 2>&1 | awk '/^Maximum amplitude/ {print $3}')
# Length of the recording with the silence before and after the tone cut away.
heard=$(sox "$work/recording.wav" -n silence 1 0.01 1% reverse silence 1 0.01 1% reverse stat 2>&1 |
    awk '/^Length \(seconds\)/ {print $3}')
echo "recorded peak ${peak:-none}, sound for ${heard:-0} s"
awk -v peak="${peak:-0}" -v heard="${heard:-0}" 'BEGIN { exit !(peak > 0.3 && heard > 1.8 && heard < 2.3) }'
