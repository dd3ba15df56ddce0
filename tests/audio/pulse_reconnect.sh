#!/usr/bin/env bash
# The private PulseAudio server is killed mid-song and started again: the player must say it lost
# the server, play on by itself once the new one answers, and the sink must hear the rest of the
# tone, none of it missing or twice. Usage: pulse_reconnect.sh PLAYER
set -euo pipefail

source "$(dirname "$0")/pulse_door.sh" "$@"

pulse_tone "$work/tone.wav" 6 440
e2e_start_pulse
door_open
e2e_record_start "$work/before.raw"
player_start "$work/tone.wav"
player_wait_line '^playing' || player_fail "the song did not play"

kill -KILL "$E2E_PULSE_PID"
e2e_wait_exit "$E2E_PULSE_PID"
e2e_wait_exit "$E2E_RECORDER_PID" || { echo "the recorder outlived its server" >&2; exit 1; }
player_wait_line '^lost at' || player_fail "the player did not tell of the loss"

# The new server is recording before the player can reach it, so all it plays is heard.
e2e_start_pulse
e2e_record_start "$work/after.raw"
door_open
player_finish || player_fail "the player failed"
e2e_record_stop
cat "$work/player.out"

before=$(full_windows "$work/before.raw")
after=$(full_windows "$work/after.raw")
echo "heard ${before}0 ms before the loss and ${after}0 ms after it"
# 6 s of tone in all; what the old server had queued and not played (up to a second) must come
# after the loss, and nothing heard before it again.
awk -v b="$before" -v a="$after" 'BEGIN { exit !(a >= 200 && b + a >= 570 && b + a <= 630) }' ||
  { echo "the song did not play on from where it was heard" >&2; exit 1; }
