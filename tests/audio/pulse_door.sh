# What the sound-server loss tests share, sourced with the script's arguments: the private
# server of pulse_lib.sh, reached by the player through a socket of its own (the door) that opens
# only when the script says so, and the player run in the background, its output in
# $work/player.out.
source "$(dirname "${BASH_SOURCE[0]}")/pulse_lib.sh" "$@"
door=$XDG_RUNTIME_DIR/player.socket

# Lets the player reach the server of e2e_start_pulse.
door_open() {
  pactl load-module module-native-protocol-unix auth-anonymous=1 "socket=$door" >/dev/null
}

player_start() {
  # Emptied here, not only by the background job's redirection, which may come after the script
  # next reads them: the last player's lines would pass for this one's.
  : >"$work/player.out"
  : >"$work/player.err"
  PULSE_SERVER=unix:$door "$player" "$@" >"$work/player.out" 2>"$work/player.err" &
  player_pid=$!
  e2e_track_pid "$player_pid"
}

player_has_line() {
  grep -q "$1" "$work/player.out" || ! e2e_running "$player_pid"
}

# Waits until the player printed a line matching $1; false when it ended first.
player_wait_line() {
  e2e_wait_for 60 player_has_line "$1" && grep -q "$1" "$work/player.out"
}

# Waits for the player to end; false unless it ended with status 0.
player_finish() {
  e2e_wait_exit "$player_pid" 90 || return 1
  wait "$player_pid"
}

player_fail() {
  echo "$1" >&2
  cat "$work/player.out" "$work/player.err" >&2
  exit 1
}

# The 10 ms windows of the raw recording $1 that hold the tone at its full strength (0.5).
full_windows() {
  sox -t raw -r 44100 -e signed -b 16 -c 2 "$1" -t dat - remix 1 | awk '
    /^;/ { next }
    { v = $2 < 0 ? -$2 : $2; if (v > peak) peak = v }
    ++n == 441 { if (peak > 0.3) full++; n = 0; peak = 0 }
    END { print full + 0 }'
}
