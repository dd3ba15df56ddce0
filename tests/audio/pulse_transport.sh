#!/usr/bin/env bash
# Pause, resume and seek through the Pulse output against a private PulseAudio server's null
# sink. Usage: pulse_transport.sh PLAYER
set -euo pipefail

source "$(dirname "$0")/pulse_lib.sh" "$@"
e2e_start_pulse

pulse_tone "$work/tone.wav" 5 440
"$player" "$work/tone.wav"
