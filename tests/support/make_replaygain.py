#!/usr/bin/python3
"""Writes short songs carrying ReplayGain in each kind of tag into the folder given.

Each file holds the same values: track -6.02 dB, peak 0.5; album -3.5 dB, peak 0.8 (an Opus
file: what its R128 fields can hold, and no peaks)."""
import os
import subprocess
import sys

from mutagen.apev2 import APEv2
from mutagen.flac import FLAC
from mutagen.id3 import ID3, RVA2, TXXX, TALB
from mutagen.oggopus import OggOpus
from mutagen.oggvorbis import OggVorbis

out = sys.argv[1]


def tone(name, *codec):
    path = os.path.join(out, name)
    subprocess.run(["ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                    "sine=frequency=440:duration=1", *codec, path], check=True)
    return path


RG = {"REPLAYGAIN_TRACK_GAIN": "-6.02 dB", "REPLAYGAIN_TRACK_PEAK": "0.500000",
      "REPLAYGAIN_ALBUM_GAIN": "-3.50 dB", "REPLAYGAIN_ALBUM_PEAK": "0.800000"}

path = tone("txxx.mp3", "-c:a", "libmp3lame", "-write_xing", "0", "-id3v2_version", "0")
tags = ID3()
tags.add(TALB(encoding=3, text="Album"))
for key, value in RG.items():
    # foobar2000 writes the descriptions in lower case, others in upper case.
    tags.add(TXXX(encoding=3, desc=key.lower() if "ALBUM" in key else key, text=value))
tags.save(path)

path = tone("rva2.mp3", "-c:a", "libmp3lame", "-write_xing", "0", "-id3v2_version", "0")
tags = ID3()
tags.add(RVA2(desc="track", channel=1, gain=-6.02, peak=0.5))
tags.add(RVA2(desc="album", channel=1, gain=-3.5, peak=0.8))
tags.save(path)

path = tone("ape.mp3", "-c:a", "libmp3lame", "-write_xing", "0", "-id3v2_version", "0")
tags = APEv2()
for key, value in RG.items():
    tags[key.title()] = value
tags.save(path)

path = tone("vorbis.flac")
tags = FLAC(path)
for key, value in RG.items():
    tags[key.lower()] = value
tags["album"] = "Album"
tags.save()

path = tone("vorbis.ogg", "-c:a", "libvorbis")
tags = OggVorbis(path)
for key, value in RG.items():
    tags[key] = value
tags.save()

path = tone("r128.opus", "-c:a", "libopus")
tags = OggOpus(path)
# Q7.8 dB against -23 LUFS: ReplayGain's -6.02 dB against -18 LUFS is -11.02 dB here.
tags["R128_TRACK_GAIN"] = str(round((-6.02 - 5) * 256))
tags["R128_ALBUM_GAIN"] = str(round((-3.5 - 5) * 256))
tags.save()

tone("none.flac")
