#!/usr/bin/env bash
# "cmake --install" into a fresh prefix puts the program, its plug-in, skins, desktop entry,
# icons, AppStream metadata and manual page in place; the installed program keeps settings and playlist in $XDG_CONFIG_HOME/sonvira
# and nothing beside itself, and decodes WMA through the plug-in it finds under lib.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
e2e_args "$@"

prefix=$E2E_ROOT/prefix
config=$XDG_CONFIG_HOME
cmake --install "$build_dir" --prefix "$prefix" >"$artifacts/install.log"

fail() {
  echo "FAIL: $*"
  exit 1
}
[ -x "$prefix/bin/sonvira" ] || fail "no program in bin"
plugin=$(find "$prefix/lib"* -name libsonvira_ffmpeg.so | head -n 1)
[ -n "$plugin" ] || fail "no decoder plug-in under lib"
[ "$(ls "$prefix/share/sonvira/Skin"/*.she | wc -l)" = 8 ] || fail "not the eight skins"
entry="$prefix/share/applications/sonvira.desktop"
[ -f "$entry" ] || fail "no desktop entry"
grep -qx 'Exec=sonvira %F' "$entry" || fail "the entry does not start the program with files"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entry" || fail "the desktop entry is not valid"
fi
for size in 16 22 24 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/sonvira.png"
  [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] || fail "icon $size missing or wrong"
done
[ -s "$prefix/share/icons/hicolor/scalable/apps/sonvira.svg" ] || fail "no scalable icon"
[ -s "$prefix/share/metainfo/org.example.sonvira.metainfo.xml" ] || fail "no AppStream metadata"
[ -s "$prefix/share/man/man1/sonvira.1.gz" ] || fail "no manual page"

e2e_start_pulse
e2e_start_bus
song="$config/澜岫 tone.wma"
ffmpeg -nostdin -loglevel error -y -f lavfi -i "sine=frequency=440:duration=20" -ac 2 -c:a wmav2 "$song"

QT_QPA_PLATFORM=offscreen "$prefix/bin/sonvira" "$song" >"$artifacts/install-run.log" 2>&1 &
app_pid=$!
e2e_track_pid "$app_pid"
e2e_mpris_expect Playing || {
  cat "$artifacts/install-run.log"
  fail "the WMA song is not playing ($(e2e_mpris_property PlaybackStatus 2>/dev/null))"
}

e2e_mpris org.mpris.MediaPlayer2.Quit >/dev/null
e2e_wait_exit "$app_pid" || fail "Quit did not end the program"
grep -q "LastSong=$song" "$config/sonvira/lanxiu.ini" || fail "settings not in the configuration folder"
grep -q "tone.wma" "$config/sonvira/Default.xpl" || fail "playlist not in the configuration folder"
[ -z "$(ls "$prefix/bin" | grep -v '^sonvira$')" ] || fail "files were left beside the installed program"
echo "install: installed tree complete; settings and playlist in XDG_CONFIG_HOME; WMA plays"
