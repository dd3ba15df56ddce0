#!/usr/bin/env bash
# Another song picked while one plays: its clock moves from its first sample. A private
# PulseAudio server's null sink with no other stream. Usage: pulse_change.sh PLAYER
set -euo pipefail

player=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/lib.sh"
work=$E2E_ROOT
e2e_start_pulse

sox -n -r 44100 -c 2 "$work/a.wav" synth 20 sine 440 vol 0.5
sox -n -r 44100 -c 2 "$work/b.wav" synth 20 sine 550 vol 0.5
"$player" "$work/a.wav" "$work/b.wav"
