#!/usr/bin/env bash
# Under a window manager that frames the player (openbox), hiding it in the tray and showing it
# again leaves it where it was, the first time and every time after.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
e2e_args "$@"

for tool in openbox trayer xdotool; do
  command -v "$tool" >/dev/null || { echo "missing: $tool (scripts/setup installs it)"; exit 1; }
done
e2e_start_x
e2e_start_bus

openbox --sm-disable >"$artifacts/tray-place-openbox.log" 2>&1 &
e2e_track_pid $!
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
e2e_wait_for 30 wm_running || { echo "FAIL: openbox did not start"; exit 1; }
trayer --edge bottom --align right --widthtype request --height 24 --SetDockType true \
  --transparent false >/dev/null 2>&1 &
e2e_track_pid $!
tray_docked() { xdotool search --onlyvisible --class '^trayer$' >/dev/null 2>&1; }
e2e_wait_for 30 tray_docked || { echo "FAIL: the tray did not start"; exit 1; }

app_dir=$(e2e_install_copy "$build_dir")
log="$artifacts/tray-place.log"
"$app_dir/sonvira" >"$log" 2>&1 &
app_pid=$!
e2e_track_pid "$app_pid"
wid=$(e2e_wait_window_of "$app_pid" "澜岫音乐伴侣") || { echo "FAIL: no player window"; cat "$log"; exit 1; }

place() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo "$X,$Y"
}
tray_icon() {
  local id X Y WIDTH HEIGHT SCREEN WINDOW
  for id in $(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$id")"
    if [ "$WIDTH" -le 64 ] && [ "$HEIGHT" -le 64 ]; then
      echo "$id"
      return 0
    fi
  done
  return 1
}
click_tray() {
  local id X Y WIDTH HEIGHT SCREEN WINDOW
  id=$(e2e_wait_for 30 tray_icon) || { echo "FAIL: no tray icon"; exit 1; }
  eval "$(xdotool getwindowgeometry --shell "$id")"
  # Two clicks closer than the double-click interval would be one double click.
  sleep 0.6
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
}
visible() { xwininfo -id "$wid" 2>/dev/null | grep -q "Map State: IsViewable"; }
hidden() { ! visible; }

# Let the window manager place and frame it first.
e2e_wait_for 30 tray_icon >/dev/null || { echo "FAIL: no tray icon"; cat "$log"; exit 1; }
before=$(place "$wid")
for round in 1 2; do
  click_tray
  e2e_wait_for 10 hidden || { echo "FAIL: round $round: the window did not hide"; exit 1; }
  click_tray
  e2e_wait_for 10 visible || { echo "FAIL: round $round: the window did not come back"; exit 1; }
  settled() { [ "$(place "$wid")" = "$before" ]; }
  if ! e2e_wait_for 5 settled; then
    echo "FAIL: round $round: the window moved from $before to $(place "$wid")"
    exit 1
  fi
done
echo "tray: hidden and shown twice, the window stays at $before"
