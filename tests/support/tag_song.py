#!/usr/bin/python3
"""Tags a copy of an audio file as one of the named cases, the way real collections were tagged.

    tag_song.py CASE SOURCE TARGET

ID3v2 frames declared Latin-1 get the raw bytes of a legacy encoding, as Windows tools wrote
them; ID3v1 records are appended byte for byte. Each case's expected reading is in the tests.
"""
import shutil
import struct
import sys

from mutagen import id3
from mutagen.asf import ASF
from mutagen.flac import FLAC
from mutagen.mp4 import MP4
from mutagen.oggvorbis import OggVorbis
from mutagen.wavpack import WavPack


def raw(text, encoding):
    """Text as a legacy encoding's bytes, held one character per byte for a Latin-1 frame."""
    return text.encode(encoding).decode("latin-1")


def id3v2(path, version, frames):
    tags = id3.ID3()
    for frame in frames:
        tags.add(frame)
    tags.save(path, v1=0, v2_version=version)


def id3v1(path, title, artist, album, track, encoding):
    def field(text, size):
        data = text.encode(encoding)
        assert len(data) <= size
        return data + b"\0" * (size - len(data))

    record = (b"TAG" + field(title, 30) + field(artist, 30) + field(album, 30) + b"2004" +
              b"\0" * 28 + b"\0" + struct.pack("B", track) + b"\xff")
    with open(path, "ab") as out:
        out.write(record)


def latin1_frames(title, artist, album, encoding, track="3"):
    return [id3.TIT2(encoding=0, text=raw(title, encoding)),
            id3.TPE1(encoding=0, text=raw(artist, encoding)),
            id3.TALB(encoding=0, text=raw(album, encoding)),
            id3.TRCK(encoding=0, text=track)]


CASES = {
    "gbk_v23": lambda p: id3v2(p, 3, latin1_frames("爱你一万年", "刘德华", "真我的风采", "gbk")),
    "gbk_short": lambda p: id3v2(p, 3, latin1_frames("红豆", "王菲", "唱游", "gbk", "2/10")),
    "gbk_v24": lambda p: id3v2(p, 4, latin1_frames("后来", "刘若英", "我等你", "gbk")),
    "gbk_v1": lambda p: id3v1(p, "七里香", "周杰伦", "七里香", 5, "gbk"),
    "utf16_album_artist": lambda p: id3v2(p, 3, [
        id3.TIT2(encoding=0, text=raw("忘情水", "gbk")),
        id3.TALB(encoding=0, text=raw("天若有情", "gbk")),
        id3.TPE2(encoding=1, text="Ærosmith 刘德华")]),
    "western": lambda p: id3v2(p, 3, latin1_frames("El león bailarín", "Björk", "Café del Mar",
                                                   "latin-1")),
    "western_v1": lambda p: id3v1(p, "Café del Mar", "Björk", "Homogenic", 1, "latin-1"),
    "big5": lambda p: id3v2(p, 3, latin1_frames("什麼是幸福", "張學友", "吻別", "big5")),
    "big5_short": lambda p: id3v2(p, 3, latin1_frames("吻別", "張學友", "真情", "big5")),
    "sjis": lambda p: id3v2(p, 3, latin1_frames("さくら", "森山直太朗", "夏の終わり", "shift_jis")),
    "utf8_v24": lambda p: id3v2(p, 4, [id3.TIT2(encoding=3, text="Jóga"),
                                       id3.TPE1(encoding=3, text="Björk")]),
    "v2_and_v1": lambda p: (id3v2(p, 3, [id3.TIT2(encoding=0, text="Intro")]),
                            id3v1(p, "", "陈奕迅", "十年", 4, "gbk")),
}


def vorbis(path):
    tags = FLAC(path) if path.endswith(".flac") else OggVorbis(path)
    tags["TITLE"] = "爱你一万年"
    tags["ARTIST"] = "刘德华"
    tags["ALBUM"] = "Café del Mar"
    tags["TRACKNUMBER"] = "7"
    tags.save()


def mp4(path):
    tags = MP4(path)
    tags["\xa9nam"] = "什麼是幸福"
    tags["\xa9ART"] = "張學友"
    tags["\xa9alb"] = "吻別"
    tags["trkn"] = [(2, 10)]
    tags.save()


def asf(path):
    tags = ASF(path)
    tags["Title"] = "红豆"
    tags["Author"] = "王菲"
    tags["WM/AlbumTitle"] = "唱游"
    tags["WM/TrackNumber"] = "4"
    tags.save()


def apev2(path):
    tags = WavPack(path)
    if tags.tags is None:
        tags.add_tags()
    tags["Title"] = "さくら"
    tags["Artist"] = "森山直太朗"
    tags["Album"] = "夏の終わり"
    tags["Track"] = "6"
    tags.save()


CASES["vorbis"] = vorbis
CASES["mp4"] = mp4
CASES["asf"] = asf
CASES["apev2"] = apev2


def main():
    case, source, target = sys.argv[1:4]
    shutil.copyfile(source, target)
    CASES[case](target)


if __name__ == "__main__":
    main()
