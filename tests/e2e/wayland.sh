#!/usr/bin/env bash
# The player in a Wayland session, with Debian's weston on its headless back end standing in for
# the desktop's compositor:
#   1. plain Wayland (no X server at all): the player starts on Qt's wayland platform and its
#      window shows up in the compositor's screenshot (wayland.png);
#   2. Wayland with XWayland: the player prefers the X11 platform, so its window is an X window
#      there (found by xdotool), and it ends cleanly when asked (wayland-xwayland.png).
# The desktop lyrics are shown in both; the compositor blends them, so under XWayland too their
# window is translucent and not shaped to its words.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
e2e_args "$@"
for tool in weston weston-screenshooter xdotool compare; do
  command -v "$tool" >/dev/null || { echo "missing: $tool (scripts/setup installs it)"; exit 1; }
done

app_dir=$(e2e_install_copy "$build_dir")
export HOME=$app_dir XDG_CONFIG_HOME=$app_dir/.config XDG_SESSION_TYPE=wayland
unset DISPLAY QT_QPA_PLATFORM XDG_CURRENT_DESKTOP XDG_SESSION_DESKTOP
e2e_start_bus
weston_pid=
app_pid=

# Starts weston on a socket of its own with the given extra options; exports WAYLAND_DISPLAY.
start_weston() {
  local socket log=$XDG_RUNTIME_DIR/weston.log
  socket=wayland-sonvira-$$-$RANDOM
  weston --backend=headless-backend.so --use-pixman --width=1024 --height=768 --debug \
    --idle-time=0 --socket="$socket" "$@" >"$log" 2>&1 &
  weston_pid=$!
  e2e_track_pid "$weston_pid"
  export WAYLAND_DISPLAY=$socket
  for _ in $(seq 1 100); do
    [ -S "$XDG_RUNTIME_DIR/$socket" ] && grep -q 'launching.*weston-desktop-shell' "$log" && return 0
    kill -0 "$weston_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "weston did not start"
  cat "$log"
  return 1
}

stop_weston() {
  e2e_stop "$weston_pid"
  weston_pid=
}

# The compositor's own screenshot of its output, into $1.
screenshot() {
  local dir
  dir=$(mktemp -d "$XDG_RUNTIME_DIR/shot.XXXXXX")
  (cd "$dir" && weston-screenshooter) || return 1
  mv "$dir"/wayland-screenshot-*.png "$1"
  rmdir "$dir"
}

# How many pixels two screenshots differ in (a clock in the panel changes a few hundred).
changed_pixels() {
  compare -metric AE -fuzz 10% "$1" "$2" null: 2>&1 || true
}

printf '[lyrics]\nShow=1\nX=180\nY=390\nSize=34\nLocked=0\n' >"$app_dir/lanxiu.ini"

# 1. Plain Wayland.
start_weston
sleep 1
screenshot "$XDG_RUNTIME_DIR/desktop.png"
"$app_dir/sonvira" >"$artifacts/wayland.log" 2>&1 &
app_pid=$!
e2e_track_pid "$app_pid"
changed=0
for _ in $(seq 1 50); do
  sleep 0.2
  kill -0 "$app_pid" 2>/dev/null || { echo "the player ended on Wayland"; cat "$artifacts/wayland.log"; exit 1; }
  screenshot "$artifacts/wayland.png"
  changed=$(changed_pixels "$XDG_RUNTIME_DIR/desktop.png" "$artifacts/wayland.png")
  # The window is 420 x 421 pixels: most of it differs from the desktop behind.
  [ "${changed%%.*}" -gt 100000 ] && break
done
if [ "${changed%%.*}" -le 100000 ]; then
  echo "no player window in the compositor's screenshot ($changed pixels changed)"
  cat "$artifacts/wayland.log"
  exit 1
fi
if grep -q 'xcb' "$artifacts/wayland.log"; then
  echo "the player tried X11 without an X server"
  cat "$artifacts/wayland.log"
  exit 1
fi
e2e_stop "$app_pid"
app_pid=
stop_weston

# 2. Wayland with XWayland: the X11 platform is preferred.
start_weston --xwayland
display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$XDG_RUNTIME_DIR/weston.log" | head -n 1)
[ -n "$display" ] || { echo "weston started no XWayland"; cat "$XDG_RUNTIME_DIR/weston.log"; exit 1; }
export DISPLAY=$display
"$app_dir/sonvira" >"$artifacts/wayland-xwayland.log" 2>&1 &
app_pid=$!
e2e_track_pid "$app_pid"
wid=$(e2e_wait_window '^澜岫音乐伴侣$') || {
  echo "no X window of the player under XWayland"
  cat "$artifacts/wayland-xwayland.log" "$XDG_RUNTIME_DIR/weston.log"
  exit 1
}
lyrics_wid=$(e2e_wait_window '^桌面歌词$') || { echo "no desktop lyrics under XWayland"; exit 1; }
# weston's X window manager owns the compositing selection, perhaps only after the player asked.
lyrics_unshaped() { xwininfo -shape -id "$lyrics_wid" | grep -q 'No window shape defined'; }
e2e_wait_for 10 lyrics_unshaped || { echo "the desktop lyrics are shaped under XWayland's compositor"; exit 1; }
sleep 1
screenshot "$artifacts/wayland-xwayland.png"
# Keys sent with XTEST do not reach XWayland's clients; the desktop's media controls do.
dbus-send --session --type=method_call --dest=org.mpris.MediaPlayer2.sonvira \
  /org/mpris/MediaPlayer2 org.mpris.MediaPlayer2.Quit
e2e_expect_clean_exit "$app_pid" "the player did not end when asked under XWayland" "$artifacts/wayland-xwayland.log" || exit 1
echo "wayland: window seen on plain Wayland ($changed pixels) and as an X window through XWayland ($display)"
