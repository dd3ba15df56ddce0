# Shared helpers for the end-to-end scripts: a private X server and a portable copy of the player.

# Copies the player (executable, plug-ins, skins) into a fresh folder, as a user unpacks it.
# Prints the folder.
e2e_install_copy() {
  local build_dir=$1 dest
  dest=$(mktemp -d /tmp/sonvira-e2e.XXXXXX)
  cp "$build_dir/sonvira" "$dest/"
  cp "$build_dir"/*.so "$dest/" 2>/dev/null || true
  [ -d "$build_dir/Skin" ] && cp -r "$build_dir/Skin" "$dest/"
  echo "$dest"
}

# Starts Xvfb on a free display and exports DISPLAY; E2E_XVFB_PID holds its pid.
e2e_start_x() {
  local n
  for n in $(seq 90 140); do
    if [ ! -e "/tmp/.X${n}-lock" ] && [ ! -e "/tmp/.X11-unix/X${n}" ]; then
      Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
      E2E_XVFB_PID=$!
      export DISPLAY=":$n"
      for _ in $(seq 1 50); do
        xdpyinfo >/dev/null 2>&1 && return 0
        sleep 0.1
      done
    fi
  done
  echo "could not start Xvfb" >&2
  return 1
}

# Waits for a top-level window whose name matches $1; prints its id.
e2e_wait_window() {
  local name=$1 id
  for _ in $(seq 1 100); do
    id=$(xdotool search --onlyvisible --name "$name" 2>/dev/null | head -n 1)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  return 1
}
