#!/usr/bin/env python3
"""Turns the samples of bench/run and the Google Benchmark outputs into the results table,
prints it, and (with --readme) puts it into bench/README.md between the results markers."""

import argparse
import datetime
import json
import os
import platform
import re
import statistics
import subprocess
import sys

BEGIN = "<!-- bench/run results: begin -->"
END = "<!-- bench/run results: end -->"
PLAYERS = [("sonvira", "sonvira"), ("bare_qt", "bare Qt"), ("mpv", "mpv"),
           ("audacious", "Audacious"), ("qmmp", "qmmp")]
UNIT_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def read_samples(path):
    values = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            parts = line.split()
            if len(parts) == 3:
                values.setdefault((parts[0], parts[1]), []).append(float(parts[2]))
    return values


def read_benchmarks(paths):
    """Median real time in ms of each benchmark, by its run name."""
    medians = {}
    for path in paths:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        for b in data.get("benchmarks", []):
            if b.get("aggregate_name") != "median" or b.get("error_occurred"):
                continue
            # "BM_Scan/iterations:3/real_time" -> "BM_Scan": the options are not part of the name.
            name = "/".join(part for part in b["run_name"].split("/")
                            if not re.fullmatch(r"iterations:\d+|real_time|manual_time|"
                                                r"process_time|repeats:\d+", part))
            medians[name] = b["real_time"] * UNIT_MS[b.get("time_unit", "ns")]
    return medians


def fmt(value, digits=None):
    if value is None:
        return "–"
    if digits is None:
        digits = 0 if value >= 100 else 1 if value >= 10 else 2
    return f"{value:.{digits}f}"


def ratio(a, b):
    if a is None or b is None or b == 0:
        return None
    return a / b


def verdict(checks):
    """checks: list of (ratio or value, limit, strict); None entries mean missing data."""
    if not checks or any(v is None for v, _, _ in checks):
        return "no data"
    ok = all((v < limit) if strict else (v <= limit) for v, limit, strict in checks)
    return "met" if ok else "**missed**"


def whole_program_rows(samples, play_seconds="20"):
    def med(metric, player, scale=1.0):
        v = samples.get((metric, player))
        return statistics.median(v) * scale if v else None

    def count(metric):
        n = [len(samples.get((metric, p), [])) for p, _ in PLAYERS]
        n = [x for x in n if x]
        return f"{min(n)}" if n else "0"

    rows = []

    def big_ratio(metric, bare_metric):
        """sonvira with the big playlist against the bare window, which has no playlist."""
        return ratio(med(metric, "sonvira"), med(bare_metric, "bare_qt"))

    def row(title, metric, scale, refs, goal, checks_fn, digits=None, ref_metric=None,
            suffix=""):
        vals = {p: med(metric, p, scale) for p, _ in PLAYERS}
        s = vals["sonvira"]
        # ref_metric: the others' figure to divide by, where they have none of this kind.
        refs_vals = {p: med(ref_metric, p, scale) for p, _ in PLAYERS} if ref_metric else vals
        ratios = "; ".join(f"{fmt(ratio(s, refs_vals[p]), 2)}× {label}{suffix}"
                           for p, label in PLAYERS
                           if p in refs and refs_vals[p] is not None and s is not None)
        rows.append([title] + [fmt(vals[p], digits) for p, _ in PLAYERS] +
                    [ratios or "–", goal, checks_fn(vals) if checks_fn else "–", count(metric)])

    row("Start-up, exec → first window mapped, fresh configuration (ms)", "startup_ms", 1,
        ["bare_qt", "audacious", "qmmp"], "≤ 1.15× bare Qt; ≤ 0.5× Audacious, qmmp",
        lambda v: verdict([(ratio(v["sonvira"], v["bare_qt"]), 1.15, False),
                           (ratio(v["sonvira"], v["audacious"]), 0.5, False),
                           (ratio(v["sonvira"], v["qmmp"]), 0.5, False)]))
    row("Start-up again, configuration of the first start kept (ms)", "startup2_ms", 1,
        ["bare_qt", "audacious", "qmmp"], "(for reference)", None)
    row("Start-up with a playlist of 100,000 songs (ms)", "startup_big_ms", 1, ["bare_qt"],
        "≤ 1.6× bare Qt (empty)", lambda v: verdict([(big_ratio("startup_big_ms", "startup_ms"),
                                                      1.6, False)]),
        ref_metric="startup_ms", suffix=" (empty)")
    row("Idle RSS, 3 s after the window appeared (MiB)", "rss_idle_kb", 1 / 1024,
        ["bare_qt", "audacious", "qmmp"], "≤ 1.3× bare Qt; < Audacious, qmmp",
        lambda v: verdict([(ratio(v["sonvira"], v["bare_qt"]), 1.3, False),
                           (ratio(v["sonvira"], v["audacious"]), 1.0, True),
                           (ratio(v["sonvira"], v["qmmp"]), 1.0, True)]))
    row("Idle RSS with a playlist of 100,000 songs (MiB)", "rss_big_kb", 1 / 1024, ["bare_qt"],
        "≤ 1.5× bare Qt (empty)", lambda v: verdict([(big_ratio("rss_big_kb", "rss_idle_kb"),
                                                      1.5, False)]),
        ref_metric="rss_idle_kb", suffix=" (empty)")
    row("RSS while playing (MiB)", "rss_play_kb", 1 / 1024, ["mpv", "audacious", "qmmp"],
        "(for reference)", None)
    row(f"Playback CPU, {play_seconds} s of a 192 kbit/s MP3, window shown, title scrolling "
        "(% of one core)⁴",
        "cpu_pct", 1, ["bare_qt", "mpv", "audacious", "qmmp"], "≤ 0.5× mpv; ≤ 0.35× Audacious; < qmmp",
        lambda v: verdict([(ratio(v["sonvira"], v["mpv"]), 0.5, False),
                           (ratio(v["sonvira"], v["audacious"]), 0.35, False),
                           (ratio(v["sonvira"], v["qmmp"]), 1.0, True)]), 2)
    row("Playback CPU, window hidden to the tray (% of one core)³", "cpu_hidden_pct", 1,
        ["mpv", "audacious", "qmmp"], "≤ 0.25× Audacious",
        lambda v: verdict([(ratio(v["sonvira"], med("cpu_pct", "audacious")), 0.25, False)]), 2,
        ref_metric="cpu_pct")
    row("Playback CPU, tray swing on: \"Animated=1\", \"Delays=100\" (% of one core)³",
        "cpu_swing_pct", 1, ["mpv", "audacious", "qmmp"], "≤ 0.6× Audacious",
        lambda v: verdict([(ratio(v["sonvira"], med("cpu_pct", "audacious")), 0.6, False)]), 2,
        ref_metric="cpu_pct")
    row("Playback CPU, first session: no \"Delays\" saved yet, 10 ms tray tick (% of one core)²",
        "cpu_first_pct", 1, ["mpv", "audacious", "qmmp"], "(for reference)", None, 2,
        ref_metric="cpu_pct")
    row("Play command → first sound at the sink's monitor (ms)¹", "sound_ms", 1,
        ["mpv", "audacious", "qmmp"], "< 100 ms",
        lambda v: verdict([(v["sonvira"], 100, True)]))
    header = (["figure (median)"] + [label for _, label in PLAYERS] +
              ["sonvira ÷ other", "goal", "goal met", "runs"])
    return header, rows


def inprocess_rows(bench):
    rows = []

    def row(title, name, ref_name, ref_label, goal, limit, is_ratio):
        v = bench.get(name)
        ref = bench.get(ref_name) if ref_name else None
        r = ratio(v, ref)
        if limit is None:
            result = "–"
        elif is_ratio:
            result = verdict([(r, limit, False)])
        else:
            result = verdict([(v, limit, True)])
        rows.append([title, fmt(v), f"{fmt(ref)} ({ref_label})" if ref_name else "–",
                     fmt(r, 2) + "×" if r is not None else "–", goal, result])

    audio = [("MP3, null output", "null_mp3"), ("WAV, null output", "null_wav"),
             ("FLAC, null output", "null_flac"), ("Ogg Vorbis, null output", "null_ogg"),
             ("10 MB VBR MP3 without a header, null output", "null_vbr10mb_mp3"),
             ("WMA (FFmpeg plug-in, warm), null output", "null_wma"),
             ("M4A (FFmpeg plug-in, warm), null output", "null_m4a"),
             ("MP3, PulseAudio", "pulse_mp3"), ("WAV, PulseAudio", "pulse_wav")]
    for label, case in audio:
        row(f"Open + Play → first sample at the output, {label} (ms)",
            f"OpenPlayToFirstSample/{case}", None, "", "< 20 ms", 20, False)
    for label, case in [("M4A", "null_m4a"), ("WMA", "null_wma")]:
        row(f"The same, {label}, first file that loads the FFmpeg plug-in (cold) (ms)",
            f"PluginColdOpenPlay/{case}", None, "", "(for reference)", None, False)
    row("Pass over a 10 MB VBR MP3 for its exact length, beside the playback (ms)",
        "Mp3LengthScan", None, "", "(for reference)", None, False)
    row("Open + Play → exact length shown, the same 10 MB MP3 (ms)", "Mp3OpenToExactLength",
        None, "", "< 300 ms", 300, False)
    row("The same, first song on a new PulseAudio connection (ms)",
        "FirstOpenOfANewDevice/pulse_mp3", None, "", "(for reference)", None, False)
    row("Folder scan of 100,000 files in the window, to the last row (ms)", "BM_WindowScan",
        "BM_FindCommand", "find", "≤ 2× find", 2, True)
    row("Folder walk alone, 100,000 files (ms)", "BM_Walk", "BM_FindCommand", "find",
        "(for reference)", None, True)
    row("Playlist load, 100,000 paths (ms)", "BM_Load", "BM_CatFile", "cat", "≤ 3× cat", 3, True)
    row("Playlist save, 100,000 paths, flushed to disk (ms)", "BM_Save", "BM_CatFile", "cat",
        "≤ 3× cat", 3, True)
    row("Filter keystroke over 100,000 entries, view repainted (ms)", "BM_FilterKeystroke", None,
        "", "< 30 ms", 30, False)
    row("Filter emptied: all 100,000 entries shown again (ms)", "BM_FilterCleared", None, "",
        "< 30 ms", 30, False)
    row("Refill of the view with 100,000 entries (ms)", "BM_Refill", None, "", "< 30 ms", 30,
        False)
    for label, name in [("a line sung 80,000 times before 500,000 letters", "ManyTagsLongText"),
                        ("1,680 lines of 100 tags each", "ManyLinesManyTags"),
                        ("140,000 word times after blanks", "WordTimesAfterBlanks"),
                        ("one line of 1 MiB", "HugeLine")]:
        row(f"Lyrics of nearly 1 MiB read and joined, {label} (ms)", f"BM_Lrc{name}",
            "BM_LrcOrdinary", "10,000 ordinary lines", "≤ 2× ordinary", 2, True)
    header = ["figure (median of 5 repetitions)", "sonvira", "reference", "ratio", "goal",
              "goal met"]
    return header, rows


def markdown(header, rows):
    lines = ["| " + " | ".join(header) + " |", "|" + "---|" * len(header)]
    lines += ["| " + " | ".join(r) + " |" for r in rows]
    return "\n".join(lines)


def shell(cmd):
    try:
        return subprocess.run(cmd, shell=True, capture_output=True, text=True,
                              timeout=10).stdout.strip()
    except (OSError, subprocess.SubprocessError):
        return ""


def machine():
    cpu = ""
    try:
        with open("/proc/cpuinfo", encoding="utf-8") as f:
            m = re.search(r"^model name\s*:\s*(.*)$", f.read(), re.M)
            cpu = m.group(1) if m else ""
    except OSError:
        pass
    versions = shell("dpkg-query -W -f='${Package} ${Version}, ' audacious qmmp mpv "
                     "libqt6widgets6 pulseaudio xvfb 2>/dev/null").rstrip(", ")
    return cpu, versions


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--samples", required=True)
    ap.add_argument("--readme")
    ap.add_argument("--load-before", default="")
    ap.add_argument("--load-after", default="")
    ap.add_argument("--runs", default="")
    ap.add_argument("--play-seconds", default="20")
    ap.add_argument("--command", default="bench/run")
    ap.add_argument("json", nargs="*")
    args = ap.parse_args()

    samples = read_samples(args.samples)
    bench = read_benchmarks(args.json)
    cpu, versions = machine()
    here = os.path.dirname(os.path.abspath(__file__))
    commit = shell(f"git -C '{here}' rev-parse --short HEAD")
    dirty = shell(f"git -C '{here}' status --porcelain -- ../src ../res ../bench")
    now = datetime.datetime.now().astimezone().strftime("%Y-%m-%d %H:%M %Z")

    out = [f"Run `{args.command}` on {now}: {platform.node() or 'this machine'}, "
           f"`nproc` = {os.cpu_count()}, {cpu or 'unknown CPU'}; load average (1, 5, 15 min) "
           f"{args.load_before} before and {args.load_after} after. Source: commit "
           f"{commit or '?'}{' with uncommitted changes' if dirty else ''}. "
           f"Peers: {versions}.", "",
           "**Whole program** (under Xvfb, PulseAudio null sink, a fresh empty configuration "
           "for every run; median of the runs shown):", "",
           markdown(*whole_program_rows(samples, args.play_seconds)), "",
           "¹ sonvira: double-click on the playlist row; Audacious and qmmp: their play key (x) "
           "in the main window after a stop; mpv: from exec, as it has no window to click.",
           "² sonvira with a lanxiu.ini holding only the keys that resume the song: \"Delays\" "
           "reads as 0, so the tray animation tick runs every 10 ms (the player saves at least "
           "100); the row above uses the settings as the player writes them.",
           "³ sonvira beside a stand-in StatusNotifierItem panel (tests/e2e/sni_watcher.cpp); "
           "hidden: the panel's click on its icon sends the window to the tray once the sound "
           "plays; swing: the window shown and the icon swung every 100 ms. Ratios to the "
           "others' playback CPU above.",
           "⁴ bare Qt: `bare_qt --tick`, playing nothing: an opaque strip above its label moves "
           "its text 2 pixels every 100 ms, the least a shown window with the player's scrolling "
           "title repaints.", "",
           "**In process** (Google Benchmark programs in bench/, median of 5 repetitions):", "",
           markdown(*inprocess_rows(bench))]
    others = sorted(k for k in bench)
    if others:
        out += ["", "<details><summary>Every in-process median (ms)</summary>", "",
                "| benchmark | ms |", "|---|---|"]
        out += [f"| {k} | {fmt(bench[k], 3)} |" for k in others]
        out += ["", "</details>"]
    text = "\n".join(out)
    print(text)

    if args.readme:
        try:
            with open(args.readme, encoding="utf-8") as f:
                readme = f.read()
        except FileNotFoundError:
            readme = ""
        block = f"{BEGIN}\n{text}\n{END}"
        if BEGIN in readme and END in readme:
            start = readme.index(BEGIN)
            end = readme.index(END) + len(END)
            readme = readme[:start] + block + readme[end:]
        else:
            readme = readme.rstrip("\n") + "\n\n## Results\n\n" + block + "\n"
        with open(args.readme, "w", encoding="utf-8") as f:
            f.write(readme)
        print(f"\n(written into {args.readme})", file=sys.stderr)


if __name__ == "__main__":
    main()
