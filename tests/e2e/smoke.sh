#!/usr/bin/env bash
# Starts the real player under Xvfb, waits for its window, takes a screenshot, closes it with
# Escape and checks that it exited cleanly after saving its playlist and settings.
set -euo pipefail
build_dir=$1
artifacts=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
mkdir -p "$artifacts"

app_dir=$(e2e_install_copy "$build_dir")
e2e_start_x
e2e_start_bus
trap 'kill "$E2E_BUS_PID" "$E2E_XVFB_PID" 2>/dev/null || true; rm -rf "$app_dir"' EXIT

"$app_dir/sonvira" >"$artifacts/smoke.log" 2>&1 &
app_pid=$!

wid=$(e2e_wait_window "澜岫音乐伴侣") || { echo "no player window appeared"; cat "$artifacts/smoke.log"; exit 1; }
sleep 1
import -window root "$artifacts/smoke.png"

e2e_press_key "$wid" Escape
for _ in $(seq 1 100); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$app_pid" 2>/dev/null; then
  echo "the player did not close on Escape"
  kill "$app_pid"
  exit 1
fi
status=0
wait "$app_pid" || status=$?
[ "$status" -eq 0 ] || { echo "exit status $status"; cat "$artifacts/smoke.log"; exit 1; }
[ -f "$app_dir/lanxiu.ini" ] || { echo "settings were not saved at exit"; exit 1; }
[ -f "$app_dir/Default.xpl" ] || { echo "playlist was not saved at exit"; exit 1; }
echo "smoke: window shown, screenshot $artifacts/smoke.png, clean exit"
