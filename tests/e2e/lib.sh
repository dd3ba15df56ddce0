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
      # -noreset: by default the server resets when its last client leaves (here the
      # readiness probe), and a client that connects during the reset is dropped.
      Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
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

# Starts a private session bus, so the player never meets a desktop's own (a running player
# there would take over its files); exports DBUS_SESSION_BUS_ADDRESS, E2E_BUS_PID holds its pid.
e2e_start_bus() {
  local pid_file
  pid_file=$(mktemp)
  DBUS_SESSION_BUS_ADDRESS=$(dbus-daemon --session --fork --print-address=1 --print-pid=3 3>"$pid_file")
  export DBUS_SESSION_BUS_ADDRESS
  E2E_BUS_PID=$(cat "$pid_file")
  rm -f "$pid_file"
}

# Starts a private PulseAudio server whose only sink is a null sink named "e2e"; exports
# XDG_RUNTIME_DIR so that the player and parec find it. E2E_PULSE_PID holds its pid.
e2e_start_pulse() {
  export XDG_RUNTIME_DIR
  XDG_RUNTIME_DIR=$(mktemp -d /tmp/sonvira-pulse.XXXXXX)
  chmod 700 "$XDG_RUNTIME_DIR"
  HOME="$XDG_RUNTIME_DIR" pulseaudio --daemonize=no -n \
    --load="module-null-sink sink_name=e2e" --load="module-native-protocol-unix" \
    --exit-idle-time=-1 --disallow-exit --log-target=stderr >"$XDG_RUNTIME_DIR/pulse.log" 2>&1 &
  E2E_PULSE_PID=$!
  for _ in $(seq 1 50); do
    pactl info >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "could not start PulseAudio" >&2
  cat "$XDG_RUNTIME_DIR/pulse.log" >&2
  return 1
}

# Writes a playlist file holding the given paths (each shorter than 255 bytes).
e2e_write_playlist() {
  local file=$1 n path
  shift
  n=$#
  printf "$(printf '\\%03o\\000\\000\\000' "$n")" >"$file"
  for path in "$@"; do
    printf "$(printf '\\%03o' "$(printf '%s' "$path" | wc -c)")" >>"$file"
    printf '%s' "$path" >>"$file"
  done
}

# Prints sox's statistics of the left channel's last second of a raw s16le stereo 44.1 kHz
# recording (its frequency estimate only holds for one channel).
e2e_sound_stats() {
  sox -t raw -r 44100 -e signed -b 16 -c 2 "$1" -n remix 1 trim -1 stat 2>&1
}

# Gives the window the keyboard focus (there is no window manager) and presses a key there.
e2e_press_key() {
  xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
  xdotool key "$2"
}

# Waits up to 10 s for the player (a child of this shell) to end; E2E_EXIT_STATUS holds its
# exit status. Fails when it is still running.
e2e_wait_exit() {
  local pid=$1
  E2E_EXIT_STATUS=
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && return 1
  E2E_EXIT_STATUS=0
  wait "$pid" || E2E_EXIT_STATUS=$?
}

# Waits up to 5 s for the visible windows named like $1 to go.
e2e_wait_gone() {
  for _ in $(seq 1 50); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  echo "the window $1 did not close" >&2
  return 1
}
