#!/usr/bin/env bash
# Makes a corpus of the odd audio files real collections hold, with ffmpeg and sox, in the folder
# given as the only argument. Every song holds the same 3 s signal: 0.3 s of loud noise (so a
# VBR encoder spends far more bits on its first frames than on the rest), then a 440 Hz tone
# with a silent gap from 1.75 s to 1.85 s, which a test finds again after a seek.
set -euo pipefail

out=${1:?usage: make_corpus.sh FOLDER MAKE_DSD}
make_dsd=${2:?usage: make_corpus.sh FOLDER MAKE_DSD}
mkdir -p "$out"
cd "$out"

signal='aevalsrc=if(lt(t\,0.3)\,0.6*(2*random(0)-1)\,if(between(t\,1.75\,1.85)\,0\,0.5*sin(2*PI*440*t))):s=44100:d=3'

ff() { ffmpeg -nostdin -loglevel error -y "$@"; }
# The signal encoded with the given output options into the given file.
enc() {
  local file=$1
  shift
  ff -f lavfi -i "$signal" -ac 2 "$@" -fflags +bitexact "$file"
}
# Four bytes of a big-endian number, 7 bits to a byte (ID3v2 "syncsafe").
syncsafe() {
  local n=$1
  printf "\\x$(printf %02x $(((n >> 21) & 127)))\\x$(printf %02x $(((n >> 14) & 127)))"
  printf "\\x$(printf %02x $(((n >> 7) & 127)))\\x$(printf %02x $((n & 127)))"
}
be32() {
  local n=$1
  printf "\\x$(printf %02x $(((n >> 24) & 255)))\\x$(printf %02x $(((n >> 16) & 255)))"
  printf "\\x$(printf %02x $(((n >> 8) & 255)))\\x$(printf %02x $((n & 255)))"
}
le32() {
  local n=$1
  printf "\\x$(printf %02x $((n & 255)))\\x$(printf %02x $(((n >> 8) & 255)))"
  printf "\\x$(printf %02x $(((n >> 16) & 255)))\\x$(printf %02x $(((n >> 24) & 255)))"
}
size_of() { stat -c %s "$1"; }

# --- MP3 ---------------------------------------------------------------------------------------
# Bare audio frames: VBR, no Xing/Info/VBRI header, no tag. Old encoders and joined files.
enc mp3_vbr_noheader.mp3 -c:a libmp3lame -q:a 4 -write_xing 0 -id3v2_version 0
# VBR with its Xing header, the common case, and the same cut off in the middle of a frame, as a
# broken download is: the header promises more than the file holds (the silent gap stays in).
enc mp3_vbr_xing.mp3 -c:a libmp3lame -q:a 4 -id3v2_version 0
head -c $(($(size_of mp3_vbr_xing.mp3) * 4 / 5 + 77)) mp3_vbr_xing.mp3 >mp3_cut.mp3

# An ID3v2.3 tag holding a 500 KB cover picture (noise does not compress).
ff -f lavfi -i 'nullsrc=s=460x460,geq=random(1)*255:random(2)*255:random(3)*255' -frames:v 1 cover.png
ff -f lavfi -i "$signal" -i cover.png -map 0:a -map 1:v -ac 2 -c:a libmp3lame -q:a 4 -c:v copy \
  -id3v2_version 3 -metadata:s:v comment='Cover (front)' -fflags +bitexact mp3_cover_500k.mp3
rm cover.png

# Hand-made tags over the bare frames. The frame data holds FF FB, an MPEG sync, which the
# unsynchronisation scheme escapes as FF 00 FB.
tagged() {
  local file=$1 tag=$2
  cat "$tag" mp3_vbr_noheader.mp3 >"$file"
  rm "$tag"
}
# ID3v2.2: three-letter frame names, three-byte sizes.
{
  printf 'ID3\x02\x00\x00'
  syncsafe 16
  printf 'TT2\x00\x00\x0a\x00Old title'
} >tag.bin
tagged mp3_id3v22.mp3 tag.bin
# ID3v2.3 with an extended header (6 bytes + padding size) and the whole tag unsynchronised.
{
  printf 'ID3\x03\x00\xc0'
  syncsafe $((10 + 17 + 11 + 64))
  be32 6
  printf '\x00\x00'
  be32 64
  # Sizes count the frame data before unsynchronisation in this version.
  printf 'PRIV\x00\x00\x00\x06\x00\x00x\x00\xff\x00\xfb\x90\x00'
  printf 'TIT2\x00\x00\x00\x01\x00\x00\x00'
  head -c 64 /dev/zero
} >tag.bin
tagged mp3_id3v23_ext_unsync.mp3 tag.bin
# ID3v2.4 with an extended header (syncsafe size, one flag byte) and unsynchronised frames.
{
  printf 'ID3\x04\x00\xc0'
  syncsafe $((6 + 17 + 17))
  syncsafe 6
  printf '\x01\x00'
  printf 'PRIV'
  syncsafe 7
  printf '\x00\x02x\x00\xff\x00\xfb\x90\x00'
  printf 'TIT2'
  syncsafe 7
  printf '\x00\x00\x03Title\x00'
} >tag.bin
tagged mp3_id3v24_ext_unsync.mp3 tag.bin

# APEv2 (header, one item, footer) and then ID3v1 at the end.
{
  cat mp3_vbr_noheader.mp3
  ape() {
    printf 'APETAGEX'
    le32 2000
    le32 $((8 + 6 + 5 + 32))
    le32 1
    le32 $1
    head -c 8 /dev/zero
  }
  ape $(((1 << 31) | (1 << 29)))
  le32 5
  le32 0
  printf 'Title\x00Hello'
  ape $((1 << 31))
  printf 'TAG%-30s%-30s%-30s%-4s%-30s\x0c' 'Title' 'Artist' 'Album' '2001' 'Comment'
} >mp3_apev2_id3v1.mp3

# Junk before the first frame: the tail of some other file, then the song.
{
  for _ in $(seq 1 100); do printf 'partial\x00\x01\x02\x03\x80\x90\xa0\xb0\xc0\xd0\xe0'; done
  cat mp3_vbr_noheader.mp3
} >mp3_leading_junk.mp3

# MPEG-2 (22.05 kHz), MPEG-2.5 (11.025 kHz) and mono 8 kHz (also MPEG-2.5) Layer III.
enc mp3_mpeg2_22k.mp3 -ar 22050 -c:a libmp3lame -b:a 64k
enc mp3_mpeg25_11k.mp3 -ar 11025 -c:a libmp3lame -b:a 32k
ff -f lavfi -i "$signal" -ac 1 -ar 8000 -c:a libmp3lame -b:a 16k -fflags +bitexact mp3_mono_8k.mp3

# --- WAV ---------------------------------------------------------------------------------------
enc wav_u8.wav -c:a pcm_u8
enc wav_alaw.wav -c:a pcm_alaw
enc wav_float64.wav -c:a pcm_f64le
enc wav_rf64.wav -c:a pcm_s16le -rf64 always
# A data chunk whose size says 0, as programs that write to a pipe leave it.
enc wav_data_size0.wav -c:a pcm_s16le
data=$(grep -obUa data wav_data_size0.wav | head -n1 | cut -d: -f1)
printf '\x00\x00\x00\x00' | dd of=wav_data_size0.wav bs=1 seek=$((data + 4)) conv=notrunc status=none
# sox's own writer, 8-bit signed made unsigned: the same data through another encoder.
sox -V1 wav_float64.wav -b 8 -e unsigned-integer wav_sox_u8.wav

# --- WMA, FLAC, Ogg, Opus, M4A -----------------------------------------------------------------
enc wma_v2.wma -c:a wmav2 -b:a 128k
enc flac_24bit.flac -c:a flac -sample_fmt s32 -bits_per_raw_sample 24
enc ogg_vorbis.ogg -c:a libvorbis -q:a 4
enc opus.opus -c:a libopus -b:a 96k
enc m4a_aac.m4a -c:a aac -b:a 128k

# --- The other formats the engine plays (FFmpeg, or libsndfile where it reads them) -----------
sox -V1 wav_float64.wav -b 16 pcm16.wav
wavpack -q -y pcm16.wav -o wavpack.wv
enc tta.tta -c:a tta
mpcenc --silent --overwrite pcm16.wav musepack_sv8.mpc
enc aiff.aiff -c:a pcm_s16be
enc aif_24bit.aif -c:a pcm_s24be
enc aifc_alaw.aifc -c:a pcm_alaw -f aiff
"$make_dsd" dsd64.dsf
"$make_dsd" dsd64.dff
wavpack -q -y dsd64.dsf -o wavpack_dsd.wv
enc mp2.mp2 -c:a mp2 -b:a 192k
enc speex.spx -ar 16000 -ac 1 -c:a libspeex
enc ogg_flac.oga -c:a flac
enc mp4_aac.mp4 -c:a aac -b:a 128k
enc m4b_aac.m4b -c:a aac -b:a 96k -f ipod
# A video with its sound: the sound is what plays.
ff -f lavfi -i 'color=c=blue:s=64x64:r=10:d=3' -f lavfi -i "$signal" -map 0:v -map 1:a -ac 2 \
  -c:v mpeg4 -c:a aac -b:a 128k -fflags +bitexact mp4_video_aac.mp4
enc w64.w64 -c:a pcm_s16le
enc caf_alac.caf -c:a alac
enc au.au -c:a pcm_s16be
rm pcm16.wav

# --- Faults found on real files ----------------------------------------------------------------
# Two LAME MP3s, each with its tag and Info header, joined into one file by copying one after
# the other (an "album in one file"): 0.5 s of tone, then the signal; the gap is at 2.3 s.
ff -f lavfi -i 'sine=frequency=660:sample_rate=44100:duration=0.5' -ac 2 -c:a libmp3lame \
  -b:a 128k -fflags +bitexact part1.mp3
enc part2.mp3 -c:a libmp3lame -b:a 128k
cat part1.mp3 part2.mp3 >mp3_joined.mp3
rm part1.mp3 part2.mp3
# Musepack behind an ID3v2 tag, as some taggers write it.
{
  printf 'ID3\x03\x00\x00'
  syncsafe 32
  printf 'TIT2\x00\x00\x00\x09\x00\x00\x00Musepack'
  head -c 13 /dev/zero
  cat musepack_sv8.mpc
} >musepack_id3v2.mpc
# A WMA download cut off at its middle: the header promises 20 s, the data holds 10 s. Long
# enough that a length 1 % off is more than the codec's own delay; the gap is at 5.4 s.
long=${signal//1.75\\,1.85/5.35\\,5.45}
ff -f lavfi -i "${long/d=3/d=20}" -ac 2 -c:a wmav2 -b:a 128k -fflags +bitexact wma_20s.wma
head -c $(($(size_of wma_20s.wma) / 2)) wma_20s.wma >wma_cut.wma
rm wma_20s.wma

# --- Not songs ---------------------------------------------------------------------------------
: >empty.mp3
printf 'These are my notes, not a song.\n' >notes_text.mp3
# A name in GBK bytes ("青花瓷.mp3"), as archives made on Windows unpack.
cp mp3_vbr_xing.mp3 "$(printf '\xc7\xe0\xbb\xa8\xb4\xc9.mp3')"
