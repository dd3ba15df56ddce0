#!/usr/bin/python3
"""Writes lyrics into the tags of a test song with mutagen.

tag_lyrics.py uslt PATH TEXT [DESCRIPTION]       an ID3v2.3 USLT frame (UTF-16)
tag_lyrics.py uslt-latin1 PATH TEXT CODEC        a USLT frame declared Latin-1 that holds the
                                                 text's bytes in CODEC (gbk, big5, cp1252 ...)
tag_lyrics.py sylt PATH ms|frames TIME TEXT ...  an ID3v2.3 SYLT frame of lyrics
tag_lyrics.py sylt-latin1 PATH CODEC TIME TEXT ...  one declared Latin-1, in milliseconds
tag_lyrics.py vorbis PATH KEY TEXT               a Vorbis comment (FLAC, Ogg)
tag_lyrics.py mp4 PATH TEXT                      the MP4 lyrics atom
"""
import sys

import mutagen
from mutagen.id3 import ID3, ID3NoHeaderError, SYLT, USLT
from mutagen.mp4 import MP4


def id3(path):
    try:
        return ID3(path)
    except ID3NoHeaderError:
        return ID3()


def main(kind, path, *args):
    if kind == "uslt":
        tag = id3(path)
        tag.add(USLT(encoding=1, lang="chi", desc=args[1] if len(args) > 1 else "", text=args[0]))
        tag.save(path, v2_version=3)
    elif kind == "uslt-latin1":
        tag = id3(path)
        text = args[0].encode(args[1]).decode("latin-1")
        tag.add(USLT(encoding=0, lang="chi", desc="", text=text))
        tag.save(path, v2_version=3)
    elif kind == "sylt-latin1":
        tag = id3(path)
        pairs = [(args[i + 1].encode(args[0]).decode("latin-1"), int(args[i]))
                 for i in range(1, len(args), 2)]
        tag.add(SYLT(encoding=0, lang="chi", format=2, type=1, desc="", text=pairs))
        tag.save(path, v2_version=3)
    elif kind == "sylt":
        tag = id3(path)
        form = {"frames": 1, "ms": 2}[args[0]]
        pairs = [(args[i + 1], int(args[i])) for i in range(1, len(args), 2)]
        tag.add(SYLT(encoding=1, lang="chi", format=form, type=1, desc="", text=pairs))
        tag.save(path, v2_version=3)
    elif kind == "vorbis":
        song = mutagen.File(path)
        song[args[0]] = args[1]
        song.save()
    elif kind == "mp4":
        song = MP4(path)
        song["\xa9lyr"] = args[0]
        song.save()
    else:
        sys.exit("unknown kind " + kind)


if __name__ == "__main__":
    main(*sys.argv[1:])
