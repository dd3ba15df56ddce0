#!/usr/bin/env bash
# Two real players started in one folder without a session bus (so neither hands its files to
# the other): the second says that another player uses the folder, and its exit saves nothing
# over the first one's playlist. A player killed outright leaves its lock behind, which does not
# stop the next one from saving.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
e2e_args "$@"

e2e_start_x
e2e_start_pulse
# No e2e_start_bus: lib.sh points the session bus at nothing.

mkdir -p "$E2E_ROOT/media"
first_song="$E2E_ROOT/media/first.wav"
second_song="$E2E_ROOT/media/second.wav"
sox -n -r 44100 -c 2 -b 16 "$first_song" synth 5 sine 440
sox -n -r 44100 -c 2 -b 16 "$second_song" synth 5 sine 660
app_dir=$(e2e_install_copy "$build_dir")

start_player() { # song log: starts a player in app_dir; player holds its pid
  "$app_dir/sonvira" "$1" >"$2" 2>&1 &
  player=$!
  e2e_track_pid "$player"
}

start_player "$first_song" "$artifacts/two-players-first.log"
first=$player
e2e_wait_window_of "$first" "澜岫音乐伴侣" >/dev/null || { echo "FAIL: no first player window"; exit 1; }
[ -e "$app_dir/.sonvira.lock" ] || { echo "FAIL: the first player holds no lock"; exit 1; }
if e2e_find_window "^sonvira$" >/dev/null; then
  echo "FAIL: the first player shows a box"
  exit 1
fi

start_player "$second_song" "$artifacts/two-players-second.log"
second=$player
e2e_wait_window_of "$second" "^sonvira$" >/dev/null ||
  { echo "FAIL: the second player did not say that the folder is in use"; exit 1; }
import -window root "$artifacts/two-players.png" 2>/dev/null || true

kill -TERM "$first"
e2e_expect_clean_exit "$first" "FAIL: the first player did not end" \
  "$artifacts/two-players-first.log" || exit 1
grep -q "first.wav" "$app_dir/Default.xpl" || { echo "FAIL: the first player saved no list"; exit 1; }
saved=$(md5sum <"$app_dir/Default.xpl")

kill -TERM "$second"
e2e_expect_clean_exit "$second" "FAIL: the second player did not end" \
  "$artifacts/two-players-second.log" || exit 1
[ "$(md5sum <"$app_dir/Default.xpl")" = "$saved" ] ||
  { echo "FAIL: the second player saved over the first one's list"; exit 1; }
echo "two players: the second one said so and saved nothing"

# A player killed outright: its lock file stays, and the next player saves all the same.
start_player "$second_song" "$artifacts/two-players-third.log"
third=$player
e2e_wait_window_of "$third" "澜岫音乐伴侣" >/dev/null || { echo "FAIL: no third player window"; exit 1; }
kill -KILL "$third"
e2e_wait_exit "$third" || { echo "FAIL: the third player did not die"; exit 1; }
[ -e "$app_dir/.sonvira.lock" ] || { echo "FAIL: no stale lock left behind"; exit 1; }
start_player "$second_song" "$artifacts/two-players-fourth.log"
fourth=$player
e2e_wait_window_of "$fourth" "澜岫音乐伴侣" >/dev/null ||
  { echo "FAIL: no fourth player window"; exit 1; }
kill -TERM "$fourth"
e2e_expect_clean_exit "$fourth" "FAIL: the fourth player did not end" \
  "$artifacts/two-players-fourth.log" || exit 1
grep -q "second.wav" "$app_dir/Default.xpl" ||
  { echo "FAIL: a stale lock kept the next player from saving"; exit 1; }
echo "two players: a dead player's lock does not count"
