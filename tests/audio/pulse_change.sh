#!/usr/bin/env bash
# Another song picked while one plays: its clock moves from its first sample. A private
# PulseAudio server's null sink with no other stream. Usage: pulse_change.sh PLAYER
set -euo pipefail

source "$(dirname "$0")/pulse_lib.sh" "$@"
e2e_start_pulse

pulse_tone "$work/a.wav" 20 440
pulse_tone "$work/b.wav" 20 550
"$player" "$work/a.wav" "$work/b.wav"
