#!/usr/bin/env bash
# Pause, resume and seek through the Pulse output against a private PulseAudio server's null
# sink. Usage: pulse_transport.sh PLAYER
set -euo pipefail

player=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/lib.sh"
work=$E2E_ROOT
e2e_start_pulse

sox -n -r 44100 -c 2 "$work/tone.wav" synth 5 sine 440 vol 0.5
"$player" "$work/tone.wav"
