#!/usr/bin/env python3
"""The summary of one bench/run-all: every goal's figure beside its peer, from the same run.

Usage: summarize.py RESULTS_DIR [PASS...]
RESULTS_DIR holds one folder per pass ("all" for every core, "2cores" for two pinned cores),
each with the benchmarks' JSON (<name>.json, every repetition) and startup.sh's cases
(startup.cases). Prints a Markdown table per pass: the figure, ours and the peer as
min / median / max over the repetitions (rounds), the ratio of the medians, the goal and
whether it holds. Rows whose benchmark did not run are left out; a benchmark that skipped
a case says why.
"""
import json
import os
import re
import statistics
import sys


def load_runs(folder):
    """run name -> {"times": [ms...], "counters": {...}, "error": str|None}"""
    runs = {}
    for file in sorted(os.listdir(folder)):
        if not file.endswith(".json"):
            continue
        try:
            data = json.load(open(os.path.join(folder, file)))
        except (OSError, ValueError):
            continue
        for b in data.get("benchmarks", []):
            if b.get("run_type") == "aggregate":
                continue
            name = b.get("run_name", b["name"])
            entry = runs.setdefault(name, {"times": [], "cpu": [], "counters": {}, "error": None})
            if b.get("error_occurred"):
                entry["error"] = b.get("error_message", "skipped")
                continue
            scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
            entry["times"].append(b["real_time"] * scale)
            entry["cpu"].append(b["cpu_time"] * scale)
            for k, v in b.items():
                if isinstance(v, (int, float)) and k not in ("real_time", "cpu_time", "iterations", "repetitions",
                                                              "repetition_index", "threads", "family_index",
                                                              "per_family_instance_index"):
                    entry["counters"].setdefault(k, []).append(v)
    cases = os.path.join(folder, "startup.cases")
    if os.path.exists(cases):
        for line in open(cases):
            parts = line.split()
            if len(parts) == 5 and parts[0] == "startup-case" and parts[2] != "-":
                lo, med, hi = map(float, parts[2:])
                runs["startup/" + parts[1]] = {"times": [lo, med, hi], "cpu": [], "counters": {}, "error": None,
                                               "spread": True}
    return runs


def stats(entry):
    t = entry["times"]
    if not t:
        return None
    if entry.get("spread"):  # already min, median, max
        return t[0], t[1], t[2]
    return min(t), statistics.median(t), max(t)


def fmt(v):
    if v is None:
        return "-"
    if v >= 100:
        return f"{v:.0f}"
    if v >= 10:
        return f"{v:.1f}"
    if v >= 1:
        return f"{v:.2f}"
    return f"{v:.3g}"


def triple(s):
    return "-" if s is None else " / ".join(fmt(x) for x in s)


def find(runs, pattern):
    rx = re.compile(pattern)
    return [n for n in runs if rx.fullmatch(n)]


def spread(run, counter=None):
    """min, median, max of a run's times, or of one of its counters; None without values."""
    if not counter:
        return stats(run)
    vals = run["counters"].get(counter)
    return (min(vals), statistics.median(vals), max(vals)) if vals else None

class Table:
    def __init__(self):
        self.rows = []
        self.used = set()

    def ratio(self, area, figure, ours, peer, runs, goal, peer_label=None, peer_scale=1.0, peer_add=None):
        """ours/peer (medians) against an upper bound `goal`; peer_add names a run whose
        median is added to the peer's (first frame against empty frame + re-read)."""
        if ours not in runs or peer not in runs:
            return
        self.used.update((ours, peer) + ((peer_add,) if peer_add else ()))
        o, p = runs[ours], runs[peer]
        if o["error"] or p["error"]:
            self.rows.append((area, figure, o["error"] and f"skipped: {o['error']}" or triple(stats(o)),
                              p["error"] and f"skipped: {p['error']}" or triple(stats(p)), "-", f"at most {goal}", "-"))
            return
        so, sp = stats(o), stats(p)
        if so is None or sp is None:
            return
        if peer_add:
            if peer_add not in runs or stats(runs[peer_add]) is None:
                return
            sa = stats(runs[peer_add])
            sp = tuple(a + b for a, b in zip(sp, sa))
        sp = tuple(x * peer_scale for x in sp)
        r = so[1] / sp[1] if sp[1] else float("inf")
        label = f"{peer_label}: {triple(sp)}" if peer_label else triple(sp)
        self.rows.append((area, figure, triple(so) + " ms", label + " ms", f"{r:.2f}", f"at most {goal}",
                          "yes" if r <= goal else "**no**"))

    def bound(self, area, figure, ours, runs, goal_ms, counter=None, unit="ms", goal_text=None):
        if ours not in runs:
            return
        self.used.add(ours)
        o = runs[ours]
        if o["error"]:
            self.rows.append((area, figure, f"skipped: {o['error']}", "-", "-", goal_text or f"under {goal_ms} {unit}", "-"))
            return
        s = spread(o, counter)
        if s is None:
            return
        holds = "yes" if s[1] < goal_ms else "**no**"
        self.rows.append((area, figure, f"{triple(s)} {unit}", "-", "-", goal_text or f"under {goal_ms} {unit}", holds))

    def difference(self, area, figure, ours, less, runs, goal_ms, less_label):
        """median(ours) - median(less) against an upper bound in ms."""
        if ours not in runs or less not in runs or stats(runs[ours]) is None or stats(runs[less]) is None:
            return
        self.used.update((ours, less))
        so, sl = stats(runs[ours]), stats(runs[less])
        d = so[1] - sl[1]
        self.rows.append((area, figure, triple(so) + " ms", f"{less_label}: {triple(sl)} ms", f"+{fmt(d)} ms",
                          f"at most +{goal_ms} ms", "yes" if d <= goal_ms else "**no**"))

    def figure(self, area, figure, ours, runs, counter=None, unit="ms"):
        if ours not in runs:
            return
        if not counter:
            self.used.add(ours)
        o = runs[ours]
        if o["error"]:
            self.rows.append((area, figure, f"skipped: {o['error']}", "-", "-", "none stated", "-"))
            return
        s = spread(o, counter)
        if s is None:
            return
        self.rows.append((area, figure, f"{triple(s)} {unit}", "-", "-", "none stated", "-"))

    def print(self, title):
        print(f"\n### {title}\n")
        print("| Area | Figure | Ours (min / median / max) | Peer, same run (min / median / max) | Ratio | Goal | Holds |")
        print("|---|---|---|---|---|---|---|")
        for r in self.rows:
            print("| " + " | ".join(c.replace("|", "\\|") for c in r) + " |")


def summarize(runs):
    t = Table()
    # Loading: in process (reusing the last picture's memory, and into fresh memory) and as
    # whole processes, against reading the file into a reused buffer.
    for v, label in (("24bit_8000x6000", "8000 x 6000, 24 bits"), ("32bit_bitfields_8000x6000", "8000 x 6000, 32 bits, bit fields")):
        t.ratio("Loading", f"{label}, in process", f"Lumora/{v}/iterations:8", f"AlignedRead/{v}/iterations:8", runs, 2,
                "read into a reused buffer")
        t.ratio("Loading", f"{label}, in process, fresh memory", f"LumoraFresh/{v}/iterations:8",
                f"AlignedRead/{v}/iterations:8", runs, 2, "read into a reused buffer")
        t.ratio("Loading", f"{label}, whole process", f"ProcessLumora/{v}/iterations:8/real_time",
                f"ProcessRead/{v}/iterations:8/real_time", runs, 2, "process reading it")
        t.ratio("Loading", f"(the floor) {label}: the read plus the picture's fresh memory, whole process",
                f"ProcessFreshPicture/{v}/iterations:8/real_time", f"ProcessRead/{v}/iterations:8/real_time", runs, 2,
                "process reading it")
        t.ratio("Loading", f"{label}, whole process, against that floor", f"ProcessLumora/{v}/iterations:8/real_time",
                f"ProcessFreshPicture/{v}/iterations:8/real_time", runs, 2, "read + fresh memory")
    for name in sorted(find(runs, r"Lumora/[^/]+/iterations:\d+")):
        v = name.split("/")[1]
        it = name.split("/")[2]
        for peer in ("StbImage", "Pillow"):
            suffix = "/manual_time" if peer == "Pillow" else ""
            for candidate in find(runs, rf"{peer}/{re.escape(v)}/iterations:\d+{suffix}"):
                t.ratio("Loading", f"{v}, in process", name, candidate, runs, 1, peer)
    t.bound("Loading", "peak memory added by a load, over the decoded size, 24 bits",
            "PeakMemory/24bit_8000x6000/iterations:1", runs, 1.3, counter="over_decoded", unit="x",
            goal_text="under 1.3 x")
    for v in ("24bit_640x480", "24bit_flat_640x480"):
        t.ratio("Render tool", f"{v}: picture to PNG, whole process", f"ProcessRender/{v}/iterations:200/real_time",
                f"ProcessStbRender/{v}/iterations:200/real_time", runs, 1, "stb_image + stb_image_write")
        t.ratio("Render tool", f"{v}: load, whole process", f"ProcessLumora/{v}/iterations:200/real_time",
                f"ProcessStbLoad/{v}/iterations:200/real_time", runs, 1, "stb_image")
    # Folders: the list's re-read against readdir and a case-insensitive sort of every name.
    for name in sorted(find(runs, r"BM_FileListReRead/files:\d+/percent:\d+/process_time/real_time"),
                       key=lambda n: (int(n.split("percent:")[1].split("/")[0]), int(n.split("files:")[1].split("/")[0]))):
        n = int(name.split("files:")[1].split("/")[0])
        p = int(name.split("percent:")[1].split("/")[0])
        base = name.replace("BM_FileListReRead", "BM_BaselineReaddirSort")
        t.ratio("Folders", f"re-read {n:,} files, {p}% pictures", name, base, runs, 1.5, "readdir + sort")
        if runs[name]["cpu"] and runs[base]["cpu"] and not runs[name]["error"]:
            c, cb = statistics.median(runs[name]["cpu"]), statistics.median(runs[base]["cpu"])
            t.rows.append(("Folders", f"the same, CPU of every thread", f"{fmt(c)} ms", f"{fmt(cb)} ms",
                           f"{c / cb:.2f}" if cb else "-", "(for the note)", "-"))
        t.figure("Folders", f"held per file, {n:,} files, {p}% pictures", name, runs, counter="bytes_per_file", unit="bytes")
        floor = name.replace("BM_FileListReRead", "BM_FloorReaddirXattr")
        if floor in runs:
            t.ratio("Folders", f"(the floor) {n:,} files: readdir + one xattr read a name, on the list's threads", floor,
                    base, runs, 1.5, "readdir + sort")
            t.ratio("Folders", f"re-read {n:,} files, {p}% pictures, against that floor", name, floor, runs, 1.5,
                    "readdir + xattr reads")
    t.ratio("Selection", "one selection, 200,000 files against 1,000", "BM_SelectInFolder/200000/min_time:0.500",
            "BM_SelectInFolder/1000/min_time:0.500", runs, 1.1, "the same in 1,000 files")
    # Start-up and the windows that come up on a key, under Xvfb.
    t.ratio("Start-up", "first frame, empty folder", "startup/empty", "startup/feh", runs, 1.0, "feh, 640 x 480 bitmap")
    t.ratio("Start-up", "first frame, 1,000 pictures", "startup/many", "startup/feh", runs, 1.2, "feh, 640 x 480 bitmap")
    t.ratio("Start-up", "(the floor) SDL alone, the viewer's window", "startup/sdl", "startup/feh", runs, 1.0,
            "feh, 640 x 480 bitmap")
    t.ratio("Start-up", "first frame, empty folder, against SDL alone", "startup/empty", "startup/sdl", runs, 1.0,
            "SDL alone")
    for name in sorted(find(runs, r"startup/folder-\d+-\d+"), key=lambda s: (int(s.split("-")[2]), int(s.split("-")[1]))):
        n, p = name.split("-")[1], name.split("-")[2]
        base = f"BM_BaselineReaddirSort/files:{n}/percent:{p}/process_time/real_time"
        t.ratio("Start-up", f"first frame, {int(n):,} files, {p}% pictures", name, "startup/empty", runs, 1.5,
                "empty-folder frame + readdir and sort", peer_add=base)
    for case, label in (("exit", "Alt+X to the program's end"), ("help", "F1 to the help window drawn"),
                        ("about", "Help > About to the box drawn"), ("error", "a broken picture to the error box drawn")):
        t.bound("Start-up", label, f"startup/{case}", runs, 50)
    # The other areas' figures and peers.
    for i, label in ((0, "8000 x 6000 into 1920 x 1080"), (1, "8000 x 6000 into 556 x 300"), (2, "640 x 480 into 1920 x 1080")):
        for ours in find(runs, rf"BM_DrawPictureNearest/{i}(/.*)?"):
            t.ratio("Drawing", label, ours, ours.replace("BM_DrawPictureNearest", "BM_PixmanNearest"), runs, 1, "pixman")
    for ours in find(runs, r"BM_DrawPictureNatural(/.*)?"):
        t.ratio("Drawing", "1:1 into 1920 x 1080", ours, ours.replace("BM_DrawPictureNatural", "BM_PixmanNatural"), runs, 1, "pixman")
    for ours in find(runs, r"BM_ExpandTenThousandSubfolders(/.*)?"):
        t.ratio("Browsing", "expand a node of 10,000 subfolders", ours, ours.replace("BM_ExpandTenThousandSubfolders", "BM_BaselineFindSortFolders"), runs, 1, "find | sort")
    for ours in find(runs, r"BM_SwitchDriveToABigRoot(/.*)?"):
        t.ratio("Browsing", "switch to a drive root of 10,000 entries", ours, ours.replace("BM_SwitchDriveToABigRoot", "BM_BaselineFindSortRoot"), runs, 1, "find | sort")
    for click in find(runs, r"BM_FilterClick(/.*)?"):
        for reread in find(runs, r"BM_FileListReRead(/[^f].*)?"):
            t.difference("Browsing", "filter click (four re-reads) over one re-read, 100,000 files", click, reread, runs,
                         100, "one re-read")
    for pattern, area in ((r"BM_FilterClick(/.*)?", "Browsing"), (r"BM_FileListReRead(/[^f].*)?", "Browsing"),
                          (r"BM_(Load|Play|Redraw)\w*(/.*)?", "Metafiles"), (r"BM_\w*(Ellipse|Pie|Round)\w*(/.*)?", "Shapes"),
                          (r"BM_(BuildForm|BuildAndFirstFrame|RepaintWindow)(/.*)?", "Form start-up")):
        for ours in sorted(find(runs, pattern)):
            t.figure(area, ours, ours, runs)
    # Every other figure of the run, under its benchmark's name, so none is left out.
    for ours in sorted(n for n in runs if n not in t.used and not n.startswith("startup/")):
        t.figure("Other", ours, ours, runs)
    return t


def main():
    results = sys.argv[1]
    passes = sys.argv[2:] or [p for p in ("all", "2cores") if os.path.isdir(os.path.join(results, p))]
    for p in passes:
        folder = os.path.join(results, p)
        if not os.path.isdir(folder):
            continue
        meta = ""
        if os.path.exists(os.path.join(folder, "machine")):
            meta = open(os.path.join(folder, "machine")).read().strip()
        summarize(load_runs(folder)).print(f"{'Every core' if p == 'all' else 'Two cores'}: {meta}")


if __name__ == "__main__":
    main()
