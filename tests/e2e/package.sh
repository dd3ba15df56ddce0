#!/usr/bin/env bash
# The Debian packages as a user gets them: made by cpack from the build tree, checked by lintian,
# installed with apt-get as root, the installed player started under Xvfb (its window maps, a
# WMA song, which needs the plug-in package, is heard at the PulseAudio sink, settings and
# playlist land in $XDG_CONFIG_HOME/sonvira/), then both packages purged and nothing of them
# left. Leaves the main window's screenshot as package-main.png (the AppStream screenshot).
# Not run (77) unless root, or where a sonvira package is installed already (it is not touched).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
e2e_args "$@"

fail() {
  echo "FAIL: $*"
  exit 1
}
if [ "$(id -u)" -ne 0 ]; then
  echo "not run: installing a package needs root"
  exit 77
fi
# One run at a time on this machine (another build's suite may run beside this one): the lock is
# held until the script ends and its packages are purged.
exec 9>/run/lock/sonvira-e2e-package.lock
flock -w 240 9 || fail "another run kept the package test's lock for 4 minutes"
for name in sonvira sonvira-ffmpeg; do
  if dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q "ok installed"; then
    echo "not run: the package $name is installed on this machine already"
    exit 77
  fi
done

debs=$E2E_ROOT/debs
(cd "$build_dir" && cpack -G DEB -B "$debs") >"$artifacts/package-cpack.log" 2>&1 ||
  { cat "$artifacts/package-cpack.log"; fail "cpack failed"; }
player_deb=$(ls "$debs"/sonvira_*.deb)
plugin_deb=$(ls "$debs"/sonvira-ffmpeg_*.deb)
echo "packages: $(du -k "$player_deb" | cut -f1) KiB and $(du -k "$plugin_deb" | cut -f1) KiB"
dpkg-deb -f "$player_deb" Depends Recommends
dpkg-deb -f "$plugin_deb" Depends
dpkg-deb -f "$player_deb" Section | grep -qx sound || fail "the player's section is not sound"
dpkg-deb -f "$player_deb" Recommends | grep -q 'sonvira-ffmpeg' || fail "the player does not recommend the plug-in"
dpkg-deb -f "$player_deb" Depends | grep -q 'ffmpeg' && fail "the player depends on FFmpeg itself"
# The libraries the engine opens on first use are dependencies too.
for lib in libsndfile1 libpulse0 libmpg123-0 libsamplerate0; do
  dpkg-deb -f "$player_deb" Depends | grep -q "$lib (" || fail "the player does not depend on $lib"
done

lintian_status=0
lintian --fail-on error "$player_deb" "$plugin_deb" >"$E2E_ROOT/lintian.txt" 2>&1 || lintian_status=$?
grep -v 'running with root privileges' "$E2E_ROOT/lintian.txt" | tee "$artifacts/package-lintian.txt" || true
[ "$lintian_status" = 0 ] || fail "lintian found errors"

# Every file the packages hold, to check they are gone after the purge.
for deb in "$player_deb" "$plugin_deb"; do
  dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print substr($6, 2)}'
done >"$E2E_ROOT/files"
installed=0
purge() {
  [ "$installed" = 1 ] || return 0
  DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq -o DPkg::Lock::Timeout=120 \
    sonvira sonvira-ffmpeg >>"$artifacts/package-apt.log" 2>&1
  installed=0
}
# The player and servers end first; the packages go whatever the checks found.
trap 'e2e_cleanup; status=$?; purge; exit $status' EXIT
: >"$artifacts/package-apt.log"
installed=1
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
  -o DPkg::Lock::Timeout=120 "$player_deb" "$plugin_deb" >>"$artifacts/package-apt.log" 2>&1 ||
  { cat "$artifacts/package-apt.log"; fail "apt-get could not install the packages"; }

desktop-file-validate /usr/share/applications/sonvira.desktop || fail "the installed desktop entry is not valid"
appstreamcli validate --no-net /usr/share/metainfo/*sonvira*.metainfo.xml >"$E2E_ROOT/as.txt" 2>&1 ||
  { cat "$E2E_ROOT/as.txt"; fail "the installed AppStream metadata is not valid"; }
man -w sonvira >/dev/null || fail "no manual page for sonvira"
/usr/bin/sonvira --version | grep -q '^sonvira ' || fail "the installed program does not tell its version"

e2e_start_desktop
song="$E2E_ROOT/澜岫 tone.wma"
ffmpeg -nostdin -loglevel error -y -f lavfi -i "sine=frequency=440:duration=20" -ac 2 -c:a wmav2 "$song"
mkdir -p "$XDG_CONFIG_HOME/sonvira"
printf '[configuration]\nVolume=1000\n' >"$XDG_CONFIG_HOME/sonvira/lanxiu.ini"
(cd "$HOME" && exec /usr/bin/sonvira "$song") >"$artifacts/package-run.log" 2>&1 &
app_pid=$!
e2e_track_pid "$app_pid"
wid=$(e2e_wait_window_of "$app_pid" "澜岫音乐伴侣") ||
  { cat "$artifacts/package-run.log"; fail "the installed player's window did not map"; }
e2e_mpris_expect Playing ||
  { cat "$artifacts/package-run.log"; fail "the WMA song is not playing"; }

parec -d e2e.monitor --format=s16le --rate=44100 --channels=2 >"$E2E_ROOT/package.raw" &
rec_pid=$!
e2e_track_pid "$rec_pid"
e2e_wait_for 30 e2e_file_has "$E2E_ROOT/package.raw" $((2 * 44100 * 4)) ||
  fail "the recorder got no sound from the sink"
e2e_stop "$rec_pid"
import -window "$wid" "$artifacts/package-main.png"
stats=$(e2e_sound_stats "$E2E_ROOT/package.raw")
amplitude=$(echo "$stats" | awk '/^Maximum amplitude/ {print $3}')
frequency=$(echo "$stats" | awk '/^Rough   frequency/ {print $3}')
awk -v a="$amplitude" 'BEGIN { exit !(a > 0.05) }' || fail "the sink heard silence"
awk -v f="$frequency" 'BEGIN { exit !(f > 400 && f < 480) }' || fail "not the song's tone: $frequency Hz"

e2e_mpris org.mpris.MediaPlayer2.Quit >/dev/null
e2e_expect_clean_exit "$app_pid" "Quit did not end the installed player" "$artifacts/package-run.log" ||
  fail "the installed player did not end cleanly"
grep -q "LastSong=$song" "$XDG_CONFIG_HOME/sonvira/lanxiu.ini" || fail "settings not in \$XDG_CONFIG_HOME/sonvira"
grep -q "tone.wma" "$XDG_CONFIG_HOME/sonvira/Default.xpl" || fail "playlist not in \$XDG_CONFIG_HOME/sonvira"

purge
left=()
while read -r file; do
  [ -e "$file" ] || [ -L "$file" ] && left+=("$file")
done <"$E2E_ROOT/files"
for dir in /usr/share/sonvira /usr/lib/sonvira /usr/share/doc/sonvira /usr/share/doc/sonvira-ffmpeg; do
  [ -e "$dir" ] && left+=("$dir")
done
[ ${#left[@]} -eq 0 ] || fail "left after the purge: ${left[*]}"
echo "package: built, lintian without errors, installed, window mapped, WMA heard (amplitude" \
  "$amplitude, ~$frequency Hz), saved in XDG_CONFIG_HOME, purged without a trace"
