#!/usr/bin/env bash
# Starts the real player under Xvfb, waits for its window, takes a screenshot, closes it with
# Escape and checks that it exited cleanly after saving its playlist and settings.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
e2e_args "$@"

app_dir=$(e2e_install_copy "$build_dir")
e2e_start_x
e2e_start_bus

"$app_dir/sonvira" >"$artifacts/smoke.log" 2>&1 &
app_pid=$!
e2e_track_pid "$app_pid"

wid=$(e2e_wait_window "澜岫音乐伴侣") || { echo "no player window appeared"; cat "$artifacts/smoke.log"; exit 1; }
# The screenshot is for people to look at; give the first paint a moment.
sleep 1
import -window root "$artifacts/smoke.png"

e2e_press_key "$wid" Escape
e2e_expect_clean_exit "$app_pid" "the player did not close on Escape" "$artifacts/smoke.log" || exit 1
[ -f "$app_dir/lanxiu.ini" ] || { echo "settings were not saved at exit"; exit 1; }
[ -f "$app_dir/Default.xpl" ] || { echo "playlist was not saved at exit"; exit 1; }
echo "smoke: window shown, screenshot $artifacts/smoke.png, clean exit"
