#!/usr/bin/env bash
# Songs that follow each other join without a gap at the sound server: a 997 Hz tone cut at
# places that are no encoder's frame boundary into three LAME MP3s, three FLACs and three Ogg
# Vorbis files, and one song in 循环, each recorded at a private PulseAudio null sink's monitor.
# Each plays as the one tone: no silence over 1 ms, no step between neighbouring samples larger
# than the tone's own, the length of the source within 1 ms. Usage: pulse_gapless.sh PLAYER
set -euo pipefail

source "$(dirname "$0")/pulse_lib.sh" "$@"
e2e_start_pulse

# Samples [first, first + count) of one endless tone, as tests/support/TestMedia.cpp cuts them.
piece() { # OUT FIRST COUNT CODEC-OPTIONS...
  local out=$1 first=$2 count=$3
  shift 3
  ffmpeg -nostdin -loglevel error -y -f lavfi \
    -i "aevalsrc=0.5*sin(2*PI*mod((n+$first)*997\\,44100)/44100):s=44100:c=stereo" \
    -af "atrim=end_sample=$count" "$@" "$out"
}

# Checks a recording against a tone of `expected` samples; prints what it measured.
check() { # RECORDING EXPECTED-SAMPLES NAME SONG...
  python3 - "$@" <<'PY'
import subprocess, sys, wave, array
path, expected, name, songs = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4:]
with wave.open(path) as w:
    data = array.array("h", w.readframes(w.getnframes()))
left = data[0::2]
# The tone's own largest step, in the songs as decoded on their own.
own = 0
for song in songs:
    raw = subprocess.run(["ffmpeg", "-nostdin", "-loglevel", "error", "-i", song, "-f", "s16le",
                          "-ac", "1", "-"], capture_output=True, check=True).stdout
    s = array.array("h", raw)
    own = max(own, max(abs(s[i] - s[i - 1]) for i in range(1, len(s))))
loud = [i for i, x in enumerate(left) if abs(x) > 400]
if not loud:
    print(f"{name}: no tone heard"); sys.exit(1)
first, last = loud[0], loud[-1]
# Where in the tone the sound starts: a sink taking a new stream on may cut a few milliseconds
# off its very start (its monitor does not hear what a rewind mixed anew), which is no join. The
# tone's phase over its first second (997 whole periods) names the sample it starts at, so that
# the rest is counted exactly.
import math
delta = 2 * math.pi * 997 / 44100
S = sum(left[first + i] * math.sin(i * delta) for i in range(44100))
C = sum(left[first + i] * math.cos(i * delta) for i in range(44100))
phase = math.atan2(C, S) % (2 * math.pi)
# Of the samples of the first 100 ms, the one whose phase is nearest: their phases lie far
# further apart than the estimate's error.
def apart(n):
    d = abs((n * delta) % (2 * math.pi) - phase)
    return min(d, 2 * math.pi - d)
at = min(range(4410), key=apart)
silence, run, step = 0, 0, 0
for i in range(first + 1, last + 1):
    if abs(left[i]) < 330:
        run += 1
    else:
        silence, run = max(silence, run), 0
    step = max(step, abs(left[i] - left[i - 1]))
span = last - first + 1
print(f"{name}: heard {span} samples of {expected} from the tone's sample {at}, longest "
      f"silence {silence} samples, largest step {step} (the songs' own {own})")
# Nothing added, lost or repeated: within 1 ms of the source, counted from where it was first
# heard; and no more than 20 ms cut off the start.
ok = silence <= 44 and step <= own + 64 and abs(at + span - expected) <= 44 and at <= 882
sys.exit(0 if ok else 1)
PY
}

status=0
cuts=(0 48611 88337 145000)
for format in mp3 flac ogg; do
  case $format in
    mp3) options=(-c:a libmp3lame -b:a 256k) ;;
    flac) options=(-sample_fmt s16) ;;
    ogg) options=(-c:a libvorbis -q:a 8) ;;
  esac
  songs=()
  for i in 0 1 2; do
    songs+=("$work/piece$i.$format")
    piece "${songs[-1]}" "${cuts[i]}" $((cuts[i + 1] - cuts[i])) "${options[@]}"
  done
  e2e_record_start "$work/$format.wav"
  "$player" sequential "${songs[@]}"
  e2e_record_stop
  check "$work/$format.wav" "${cuts[3]}" "$format" "${songs[@]}" || status=1
done

# 997 whole periods in one second: the song's end runs on into its start.
piece "$work/second.mp3" 0 44100 -c:a libmp3lame -b:a 256k
pulse_recorded "$work/loop.wav" "$player" loop "$work/second.mp3"
check "$work/loop.wav" $((3 * 44100)) "循环 mp3" "$work/second.mp3" || status=1
exit $status
