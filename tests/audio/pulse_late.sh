#!/usr/bin/env bash
# A song opened while no sound server answers opens at once and plays once one does: first with
# no server behind the player's socket yet, then with a server that hangs (stopped) until it goes
# on. Usage: pulse_late.sh PLAYER
set -euo pipefail

source "$(dirname "$0")/pulse_door.sh" "$@"
# A stopped server ignores the clean-up's SIGTERM: it is let go on first. Without errexit here,
# since the failed status handed on would end the trap before the clean-up, leaving the server
# and its clients (which hold the test runner's output) running.
trap 'status=$?; set +e; trap - ERR; [ -n "${E2E_PULSE_PID:-}" ] && kill -CONT "$E2E_PULSE_PID" 2>/dev/null; (exit $status); e2e_cleanup' EXIT

pulse_tone "$work/tone.wav" 2 440
e2e_start_pulse

# Nobody at the player's socket.
player_start "$work/tone.wav"
player_wait_line '^opened' || player_fail "the open did not return"
e2e_record_start "$work/late.raw"
door_open
player_finish || player_fail "the song did not play once a server answered"
e2e_record_stop
heard=$(full_windows "$work/late.raw")
echo "no server at first: $(head -n 1 "$work/player.out"), then ${heard}0 ms of tone"
[ "$heard" -ge 170 ] || { echo "the sink did not hear the song" >&2; exit 1; }

# A server that takes the connection but does not answer.
kill -STOP "$E2E_PULSE_PID"
player_start "$work/tone.wav"
player_wait_line '^opened' || player_fail "the open did not return"
kill -CONT "$E2E_PULSE_PID"
player_finish || player_fail "the song did not play once the server answered"
echo "a stopped server: $(head -n 1 "$work/player.out")"
