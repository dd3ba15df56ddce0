# Shared helpers for every script that starts the player or a server for a test: the end-to-end
# scripts, the Pulse tone test and scripts/screenshots.sh.
#
# Sourcing this file sets up the run (e2e_init):
#   - a private folder E2E_ROOT with HOME, XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME and
#     XDG_RUNTIME_DIR inside it, so nothing of the caller's desktop or of another run is read or
#     written;
#   - QT_QPA_PLATFORM=xcb (the caller may have exported offscreen), no Wayland, no session bus and
#     no sound server of the caller's (the player reaches only what the script starts here);
#   - an EXIT trap running e2e_cleanup, and INT/TERM/HUP traps that exit through it.
#
# The clean-up helper:
#   e2e_track_pid PID     ends PID at exit. The e2e_start_* helpers track what they start; track
#                         the player and anything else the script starts in the background.
#   e2e_track_dir DIR     removes DIR at exit, after every tracked process has ended. E2E_ROOT and
#                         folders from e2e_install_copy are removed anyway.
#   e2e_stop PID...       ends processes now, as the clean-up does: SIGTERM, up to 5 s to end,
#                         then SIGKILL; returns once they are gone.
#   e2e_cleanup           what the EXIT trap runs: e2e_stop on every tracked process, newest
#                         first, then removes the tracked folders. A folder that cannot be removed
#                         is reported on stderr; the exit status stays what the script's own checks
#                         made it. A script that sets its own EXIT trap must call e2e_cleanup from it.
#
# Servers: e2e_start_x (DISPLAY), e2e_start_bus (DBUS_SESSION_BUS_ADDRESS), e2e_start_pulse
# (PULSE_SERVER, one null sink "e2e"), e2e_start_pipewire (the same through PipeWire's PulseAudio
# server; e2e_start_pulse starts it too where E2E_SOUND_SERVER=pipewire), e2e_start_desktop (all
# three); e2e_record_start and e2e_record_stop record that sink's monitor around what a test
# plays. Waiting, never a fixed sleep for something to happen:
# e2e_wait_for SECONDS CMD..., e2e_wait_window, e2e_wait_exit, e2e_mpris_expect,
# e2e_mpris_wait_position.
#
# A script:
#   set -euo pipefail
#   source "$(dirname "$0")/lib.sh"
#   e2e_args "$@"              # build_dir and artifacts, from CTest
#   app_dir=$(e2e_install_copy "$build_dir")
#   e2e_start_desktop          # or only the servers it needs
#   "$app_dir/sonvira" >"$artifacts/NAME.log" 2>&1 &
#   e2e_track_pid $!
#   ... its checks, each ending the script with a non-zero status when it fails ...

# The arguments CTest gives every end-to-end script: the folder holding the built player and
# the folder for its screenshots and logs.
e2e_args() {
  build_dir=$1
  artifacts=$2
  mkdir -p "$artifacts"
}

# Polls a command every 0.1 s until it succeeds; false after $1 seconds. Generous bounds cost
# nothing when the machine is idle and keep a busy machine from failing a test.
e2e_wait_for() {
  local _e2e_deadline=$((${EPOCHREALTIME/./} + $1 * 1000000))
  shift
  until "$@"; do
    [ "${EPOCHREALTIME/./}" -lt "$_e2e_deadline" ] || return 1
    sleep 0.1
  done
}

# True while the process runs; a zombie has ended (its parent may not reap it soon).
e2e_running() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  stat=${stat##*) }
  [ "${stat:0:1}" != Z ]
}

e2e_none_running() {
  local pid
  for pid in "$@"; do
    e2e_running "$pid" && return 1
  done
  return 0
}

# Waits until a process ends, for at most $2 seconds (default 30); false if it still runs.
e2e_wait_exit() {
  e2e_wait_for "${2:-30}" e2e_none_running "$1"
}

e2e_stop() {
  local pid
  for pid in "$@"; do
    # It may end by itself meanwhile: a failed kill must not end a script running under set -e.
    e2e_running "$pid" && { kill -TERM "$pid" 2>/dev/null || true; }
  done
  if ! e2e_wait_for 5 e2e_none_running "$@"; then
    for pid in "$@"; do
      if e2e_running "$pid"; then
        echo "e2e clean-up: pid $pid ($(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)) ignored SIGTERM for 5 s; killing it" >&2
        kill -KILL "$pid" 2>/dev/null || true
      fi
    done
    e2e_wait_for 5 e2e_none_running "$@" || echo "e2e clean-up: still running after SIGKILL: $*" >&2
  fi
  # Reap the ones that are our children; for the others this is a harmless error.
  for pid in "$@"; do
    e2e_running "$pid" || wait "$pid" 2>/dev/null || true
  done
  return 0
}

e2e_track_pid() {
  E2E_PIDS+=("$@")
}

e2e_track_dir() {
  E2E_DIRS+=("$@")
}

e2e_cleanup() {
  local status=$? i dir
  set +e
  # A signal now (a test runner's timeout, Ctrl-C) must not cut the clean-up short; it is
  # bounded anyway.
  trap '' HUP INT TERM
  trap - ERR
  for ((i = ${#E2E_PIDS[@]} - 1; i >= 0; i--)); do
    e2e_stop "${E2E_PIDS[i]}"
  done
  E2E_PIDS=()
  # A server killed outright leaves its display lock and socket behind.
  if [ -n "${E2E_XVFB_DISPLAY:-}" ]; then
    local lock=/tmp/.X${E2E_XVFB_DISPLAY}-lock
    if [ "$({ tr -d ' ' <"$lock"; } 2>/dev/null)" = "$E2E_XVFB_PID" ]; then
      rm -f "$lock" "/tmp/.X11-unix/X${E2E_XVFB_DISPLAY}"
    fi
  fi
  for dir in "${E2E_DIRS[@]}"; do
    [ -e "$dir" ] || continue
    rm -rf -- "$dir" 2>/dev/null || echo "e2e clean-up: could not remove $dir: $(ls -A "$dir" 2>&1 | head -n 5 | tr '\n' ' ')" >&2
  done
  E2E_DIRS=()
  return "$status"
}

e2e_init() {
  [ -n "${E2E_ROOT:-}" ] && [ "${E2E_ROOT_OWNER:-}" = "$$" ] && return 0
  E2E_PIDS=()
  E2E_DIRS=()
  E2E_ROOT=$(mktemp -d "${TMPDIR:-/tmp}/sonvira-e2e.XXXXXX")
  E2E_ROOT_OWNER=$$
  e2e_track_dir "$E2E_ROOT"
  trap e2e_cleanup EXIT
  # A command that fails under set -e says which it was, even one that prints nothing.
  set -E
  trap 'echo "${BASH_SOURCE[0]}:$LINENO: \"$BASH_COMMAND\" failed with status $?" >&2' ERR
  trap 'exit 129' HUP
  trap 'exit 130' INT
  trap 'exit 143' TERM

  export HOME=$E2E_ROOT/home XDG_CONFIG_HOME=$E2E_ROOT/config XDG_DATA_HOME=$E2E_ROOT/data
  export XDG_CACHE_HOME=$E2E_ROOT/cache XDG_RUNTIME_DIR=$E2E_ROOT/run
  mkdir -p "$HOME" "$XDG_CONFIG_HOME/pulse" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  # A client that finds no server must not start one of its own that nobody ends.
  echo 'autospawn = no' >"$XDG_CONFIG_HOME/pulse/client.conf"
  export QT_QPA_PLATFORM=xcb
  unset WAYLAND_DISPLAY DISPLAY PULSE_SERVER QT_QPA_PLATFORMTHEME SESSION_MANAGER
  # Without a bus of the script's own the player runs alone; never let libdbus autolaunch one.
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$E2E_ROOT/no-bus"
}

# True once file $2 holds a whole line or process $1 has ended.
e2e_line_or_exit() {
  { [ -s "$2" ] && [ -z "$(tail -c 1 "$2")" ]; } || ! e2e_running "$1"
}

# Waits until process $1 has written a whole line to file $2; false if it ended first or $3
# seconds passed.
e2e_wait_line() {
  e2e_wait_for "$3" e2e_line_or_exit "$1" "$2" && e2e_running "$1"
}

# Copies the player (executable, plug-ins, skins) into a fresh folder, as a user unpacks it.
# Prints the folder, which the clean-up removes.
e2e_install_copy() {
  local build_dir=$1 dest
  dest=$(mktemp -d "$E2E_ROOT/app.XXXXXX")
  cp "$build_dir/sonvira" "$dest/"
  cp "$build_dir"/*.so "$dest/" 2>/dev/null || true
  [ -d "$build_dir/Skin" ] && cp -r "$build_dir/Skin" "$dest/"
  echo "$dest"
}

# Starts Xvfb on a display it picks itself and exports DISPLAY; E2E_XVFB_PID holds its pid.
# -displayfd lets the server claim a free display number atomically, so runs at the same time
# never meet on one display.
e2e_start_x() {
  local out=$E2E_ROOT/xvfb.display
  : >"$out"
  # -noreset: by default the server resets when its last client leaves, and a client that
  # connects during the reset is dropped.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$out" \
    >"$E2E_ROOT/xvfb.log" 2>&1 &
  E2E_XVFB_PID=$!
  e2e_track_pid "$E2E_XVFB_PID"
  if ! e2e_wait_line "$E2E_XVFB_PID" "$out" 30; then
    echo "could not start Xvfb" >&2
    cat "$E2E_ROOT/xvfb.log" >&2
    return 1
  fi
  E2E_XVFB_DISPLAY=$(head -n 1 "$out")
  export DISPLAY=":$E2E_XVFB_DISPLAY"
}

# Waits for a top-level window whose name matches $1; prints its id.
e2e_wait_window() {
  e2e_wait_for 30 e2e_find_window "$1"
}

e2e_find_window() {
  local id
  id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
  [ -n "$id" ] && echo "$id"
}

# The window named $2 of process $1 only (--all: xdotool takes either criterion otherwise): a
# window of a player killed just before may still be mapped for a moment, and a signal sent on
# its sight would meet a player still starting.
e2e_wait_window_of() {
  e2e_wait_for 30 e2e_find_window_of "$1" "$2"
}

e2e_find_window_of() {
  local id
  id=$(xdotool search --all --onlyvisible --pid "$1" --name "$2" 2>/dev/null | head -n 1)
  [ -n "$id" ] && echo "$id"
}

# Waits until process $1 shows a pop-up (a mapped override-redirect window: Qt's menus are,
# and the player has no tooltips), so that keys meant for a menu reach it; prints its id.
e2e_wait_popup() {
  e2e_wait_for 30 e2e_find_popup "$1"
}

e2e_find_popup() {
  local id
  for id in $(xdotool search --all --onlyvisible --pid "$1" 2>/dev/null); do
    if xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: yes'; then
      echo "$id"
      return 0
    fi
  done
  return 1
}

# Starts a private session bus, so the player never meets a desktop's own (a running player
# there would take over its files); exports DBUS_SESSION_BUS_ADDRESS, E2E_BUS_PID holds its pid.
e2e_start_bus() {
  local out=$E2E_ROOT/bus.address
  mkdir -p "$E2E_ROOT/bus"
  : >"$out"
  dbus-daemon --session --nofork --nopidfile --address="unix:dir=$E2E_ROOT/bus" \
    --print-address=3 3>"$out" >"$E2E_ROOT/bus.log" 2>&1 &
  E2E_BUS_PID=$!
  e2e_track_pid "$E2E_BUS_PID"
  if ! e2e_wait_line "$E2E_BUS_PID" "$out" 30; then
    echo "could not start dbus-daemon" >&2
    cat "$E2E_ROOT/bus.log" >&2
    return 1
  fi
  export DBUS_SESSION_BUS_ADDRESS
  DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$out")
}

# A desktop session of the script's own: display, session bus and sound server, in that order
# (PipeWire's session manager needs the bus).
e2e_start_desktop() {
  e2e_start_x
  e2e_start_bus
  e2e_start_pulse
}

e2e_pulse_answers() {
  pactl info >/dev/null 2>&1 || ! e2e_running "$E2E_PULSE_PID"
}

# Starts a private PulseAudio server whose only sink is a null sink named "e2e" and exports
# PULSE_SERVER so that the player, pactl and parec reach it. E2E_PULSE_PID holds its pid.
# With E2E_SOUND_SERVER=pipewire it starts PipeWire's instead (e2e_start_pipewire).
e2e_start_pulse() {
  if [ "${E2E_SOUND_SERVER:-pulseaudio}" = pipewire ]; then
    e2e_start_pipewire
    return
  fi
  local socket=$XDG_RUNTIME_DIR/pulse.socket log=$E2E_ROOT/pulse.log
  pulseaudio --daemonize=no -n --system=false --use-pid-file=no --exit-idle-time=-1 \
    --disallow-exit --log-target=stderr --log-level=error \
    --load="module-null-sink sink_name=e2e" \
    --load="module-native-protocol-unix auth-anonymous=1 socket=$socket" >"$log" 2>&1 &
  E2E_PULSE_PID=$!
  e2e_track_pid "$E2E_PULSE_PID"
  export PULSE_SERVER=unix:$socket
  if ! e2e_wait_for 30 e2e_pulse_answers || ! pactl info >/dev/null 2>&1; then
    echo "could not start PulseAudio" >&2
    cat "$log" >&2
    return 1
  fi
}

e2e_pipewire_answers() {
  pactl info >/dev/null 2>&1 || e2e_none_running "$E2E_PULSE_PID"
}

# Starts pipewire, wireplumber and pipewire-pulse in the private runtime folder, as a current
# desktop serves sound, with a null sink named "e2e" as its only sink, and exports PULSE_SERVER.
# E2E_PULSE_PID holds pipewire-pulse's pid, the server the player talks to. The session manager
# links streams to sinks only with a session bus: the script's own is started if it has none.
e2e_start_pipewire() {
  local tool log
  # Only the packages' own configuration; the ALSA and camera monitors find nothing here.
  export PIPEWIRE_RUNTIME_DIR=$XDG_RUNTIME_DIR
  unset PIPEWIRE_REMOTE PIPEWIRE_CONFIG_DIR
  [ -n "${E2E_BUS_PID:-}" ] || e2e_start_bus
  # The other two give up when they find no PipeWire to connect to: they start once it listens.
  for tool in pipewire wireplumber pipewire-pulse; do
    log=$E2E_ROOT/$tool.log
    "$tool" >"$log" 2>&1 &
    E2E_PULSE_PID=$!
    e2e_track_pid "$E2E_PULSE_PID"
    if [ "$tool" = pipewire ] && ! { e2e_wait_for 30 e2e_pipewire_listens "$E2E_PULSE_PID" &&
      e2e_running "$E2E_PULSE_PID"; }; then
      echo "PipeWire did not start" >&2
      cat "$log" >&2
      return 1
    fi
  done
  export PULSE_SERVER=unix:$XDG_RUNTIME_DIR/pulse/native
  if ! e2e_wait_for 30 e2e_pipewire_answers || ! pactl info >/dev/null 2>&1; then
    echo "could not start PipeWire's PulseAudio server" >&2
    tail -n 20 "$E2E_ROOT"/pipewire*.log "$E2E_ROOT"/wireplumber.log >&2
    return 1
  fi
  pactl load-module module-null-sink sink_name=e2e >/dev/null
  # The session manager links new streams to a sink once its policy runs; it makes the only
  # sink the default then. A stream made before that may never be linked.
  if ! e2e_wait_for 30 e2e_pipewire_default_sink; then
    echo "PipeWire's session manager did not take the sink e2e" >&2
    tail -n 20 "$E2E_ROOT"/pipewire*.log "$E2E_ROOT"/wireplumber.log >&2
    return 1
  fi
}

# True once PipeWire's socket is there; true too when process $1 ended (the caller checks).
e2e_pipewire_listens() {
  [ -S "$XDG_RUNTIME_DIR/pipewire-0" ] || e2e_none_running "$1"
}

e2e_pipewire_default_sink() {
  pactl info 2>/dev/null | grep -qx 'Default Sink: e2e'
}

e2e_sink_running() { pactl list short sinks | grep -q RUNNING; }

# Records the monitor of the sink of e2e_start_pulse into the WAV file $1 (44.1 kHz, two channels
# of 16 bits; raw samples when $1 ends in .raw, whole also when the server dies under it) and
# returns once 0.3 s of silence is in, so a sound played next is whole. Counted in recorded sound,
# not in wall time, so a busy machine cannot cut the margins short.
e2e_record_start() {
  E2E_RECORDING=$1
  local format=--file-format=wav
  [[ $E2E_RECORDING == *.raw ]] && format=--raw
  # A null sink starting from idle renders its first second in one burst, which a real device
  # never does; a silent stream keeps it running like one, and the burst is over after a second.
  pacat --raw --latency-msec=50 </dev/zero &
  e2e_track_pid $!
  e2e_wait_for 30 e2e_sink_running || { echo "the null sink did not start" >&2; return 1; }
  sleep 1
  # The first stream a fresh server takes on waits a few hundred milliseconds before it is
  # rendered (seen with pacat too); a short silent clip takes that wait out of the measurement.
  sox -n -r 44100 -c 2 "$E2E_ROOT/warm-up.wav" trim 0 0.2
  paplay "$E2E_ROOT/warm-up.wav"
  parec -d e2e.monitor --latency-msec=50 --format=s16le --rate=44100 --channels=2 \
    "$format" "$E2E_RECORDING" &
  E2E_RECORDER_PID=$!
  e2e_track_pid "$E2E_RECORDER_PID"
  e2e_wait_for 30 e2e_file_has "$E2E_RECORDING" $((44100 * 4 * 3 / 10)) ||
    { echo "the recorder got nothing from the sink" >&2; return 1; }
}

# Records 0.3 s more, so the tail of what was played is in, and finishes the recording.
e2e_record_stop() {
  local tail_end=$(($(stat -c %s "$E2E_RECORDING") + 44100 * 4 * 3 / 10))
  e2e_wait_for 30 e2e_file_has "$E2E_RECORDING" "$tail_end" ||
    { echo "the recorder stopped getting sound" >&2; return 1; }
  # SIGINT: parec finishes the WAV header.
  kill -INT "$E2E_RECORDER_PID"
  e2e_wait_exit "$E2E_RECORDER_PID" || { echo "the recorder did not stop" >&2; return 1; }
}

# Calls an MPRIS method of the player on the script's bus: e2e_mpris METHOD [ARGS...].
e2e_mpris() {
  local method=$1
  shift
  dbus-send --session --print-reply --dest=org.mpris.MediaPlayer2.sonvira /org/mpris/MediaPlayer2 \
    "$method" "$@"
}

# Prints a string property of the player's MPRIS Player interface.
e2e_mpris_property() {
  e2e_mpris org.freedesktop.DBus.Properties.Get string:org.mpris.MediaPlayer2.Player "string:$1" |
    sed -n 's/.*variant *string "\(.*\)"/\1/p'
}

# True when the player's MPRIS property $1 is $2.
e2e_mpris_is() {
  [ "$(e2e_mpris_property "$1" 2>/dev/null)" = "$2" ]
}

# Waits until the player's PlaybackStatus is $1.
e2e_mpris_expect() {
  e2e_wait_for 30 e2e_mpris_is PlaybackStatus "$1"
}

# The xesam:title of the player's MPRIS metadata.
e2e_mpris_title() {
  e2e_mpris org.freedesktop.DBus.Properties.Get string:org.mpris.MediaPlayer2.Player \
    string:Metadata | grep -A1 '"xesam:title"' | sed -n 's/.*variant *string "\(.*\)"/\1/p'
}

# The player's position in the song, in microseconds, as its MPRIS interface tells it.
e2e_mpris_position() {
  e2e_mpris org.freedesktop.DBus.Properties.Get string:org.mpris.MediaPlayer2.Player \
    string:Position | sed -n 's/.*variant *int64 \([0-9]*\)$/\1/p'
}

e2e_mpris_position_reached() {
  local at
  at=$(e2e_mpris_position 2>/dev/null) && [ -n "$at" ] && [ "$at" -ge "$1" ]
}

# Waits until the song has played to $1 microseconds by the player's own clock. A sound server
# may hold a new stream back for a while before it plays, so wall time since "Playing" does not
# tell where the song is.
e2e_mpris_wait_position() {
  e2e_wait_for 30 e2e_mpris_position_reached "$1"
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

# True once file $1 holds at least $2 bytes.
e2e_file_has() {
  [ "$(stat -c %s "$1" 2>/dev/null || echo 0)" -ge "$2" ]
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

# Waits for the player to end by itself and checks that it exited with status 0. Otherwise
# says so ($2 when it did not end, its log $3 when it failed) and returns 1.
e2e_expect_clean_exit() {
  local pid=$1 status=0
  e2e_wait_exit "$pid" || { echo "$2"; return 1; }
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] && return 0
  echo "exit status $status"
  cat "$3"
  return 1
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

e2e_init
