#!/usr/bin/env python3
"""How soon the program answers, side by side in one run: the program of BUILD_DIR, the same
program of another build (--baseline BUILD_DIR, such as one of the commit before a change) and a
minimal SDL program, their runs interleaved (program, baseline, minimal, program, ...) so a
change of load falls on all:

  start-up   exec to the first presented frame, full screen (as program_benches.py start-up)
  press      bench_press_to_frame: a click's release to the first changed frame on the unit menu
             and on a poster picture, to the tab screen and to the poster settled, the first
             unit opened after a page change apart; the minimal SDL loop's press to its frame
  pace       bench_press_to_frame intro: frames presented a second while the intro animates,
             and its pauses with the frames drawn in them that changed no pixel
  click      bench_click_to_screen at 1920 x 1080 and at 3840 x 2160 (an Xvfb of each size)

usage: answer_benches.py BUILD_DIR [--baseline BUILD_DIR] [--content DIR] [--runs N]
                         [--only PART,...] [--clicks N] [--presses N]
The content is the sample course (BUILD_DIR/app/content) unless --content names another.
"""
import argparse
import os
import re
import statistics
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from program_benches import env_for, spread, start_xvfb, time_to_first_frame  # noqa: E402


def run_out(argv, env, timeout=900):
    try:
        return subprocess.run(argv, env=env, capture_output=True, text=True, timeout=timeout).stdout
    except subprocess.TimeoutExpired:
        return ""


def figures(out):
    """{what: (min, median, max)} of the lines bench_press_to_frame prints."""
    found = {}
    for m in re.finditer(r"^(.*): min ([\d.]+) ms, median ([\d.]+) ms, max ([\d.]+) ms", out, re.M):
        found[m.group(1)] = tuple(float(v) for v in m.groups()[1:])
    return found


def programs(a):
    subjects = {"program": a.build}
    if a.baseline:
        subjects["baseline"] = a.baseline
    return subjects


def start_up(a, env):
    runs = {name: [] for name in list(programs(a)) + ["minimal"]}
    minimal = os.path.join(a.build, "bench", "sdl", "bench_minimal_window")
    for _ in range(a.runs):
        for name, build in programs(a).items():
            program = os.path.join(build, "app", "english-course")
            runs[name].append(time_to_first_frame([program, "--content", a.content, "--log"], env))
        runs["minimal"].append(time_to_first_frame([minimal], env))
    for name, v in runs.items():
        print(f"start-up to first frame, {name}: {spread([x * 1000 for x in v if x], '{:.0f} ms')}")
    base = statistics.median([x for x in runs["minimal"] if x])
    for name in programs(a):
        print(f"  ratio of medians {name} / minimal: {statistics.median([x for x in runs[name] if x]) / base:.2f}")


def press(a, env):
    results = {name: [] for name in programs(a)}
    minimal = []
    for _ in range(a.runs):
        for name, build in programs(a).items():
            binary = os.path.join(build, "bench", "sdl", "bench_press_to_frame")
            results[name].append(figures(run_out([binary, a.content, "presses", str(a.presses)], env)))
        binary = os.path.join(a.build, "bench", "sdl", "bench_press_to_frame")
        minimal.append(figures(run_out([binary, "minimal", "30"], env)))
    for name, rs in results.items():
        for what in rs[0] if rs else []:
            medians = [r[what][1] for r in rs if what in r]
            print(f"{name}, {what}: medians {spread(medians, '{:.1f} ms')}; "
                  f"max {spread([r[what][2] for r in rs if what in r], '{:.1f} ms')}")
    key = "minimal SDL loop, press to its frame"
    print(f"minimal SDL loop, press to its frame: medians {spread([r[key][1] for r in minimal if key in r], '{:.1f} ms')}")


def pace(a, env):
    for _ in range(a.runs):
        for name, build in programs(a).items():
            binary = os.path.join(build, "bench", "sdl", "bench_press_to_frame")
            for line in run_out([binary, a.content, "intro"], env).splitlines():
                print(f"{name}: {line.strip()}")


def click(a):
    for size in ("1920x1080", "3840x2160"):
        xvfb, display = start_xvfb(size)
        try:
            env = env_for(display)
            runs = {name: [] for name in programs(a)}
            for _ in range(a.runs):
                for name, build in programs(a).items():
                    binary = os.path.join(build, "bench", "sdl", "bench_click_to_screen")
                    out = run_out([binary, a.content, str(a.clicks)], env)
                    m = re.search(r"min ([\d.]+) ms, median ([\d.]+) ms, max ([\d.]+) ms", out)
                    runs[name].append(tuple(float(v) for v in m.groups()) if m else None)
            for name, rs in runs.items():
                done = [r for r in rs if r]
                print(f"click to screen at {size}, {name} ({len(done)} runs of {a.clicks} clicks): medians "
                      f"{spread([r[1] for r in done], '{:.1f} ms')}; slowest click {spread([r[2] for r in done], '{:.1f} ms')}")
        finally:
            xvfb.terminate()
            xvfb.wait(10)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--baseline")
    ap.add_argument("--content")
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--only", default="start-up,press,pace,click")
    ap.add_argument("--clicks", type=int, default=10)
    ap.add_argument("--presses", type=int, default=10)
    a = ap.parse_args()
    a.content = a.content or os.path.join(a.build, "app", "content")
    parts = a.only.split(",")
    with open("/proc/loadavg") as f:
        print(f"load average at the start: {f.read().split()[0]} on {os.cpu_count()} cores")
    xvfb, display = start_xvfb("1920x1080")
    try:
        env = env_for(display)
        if "start-up" in parts:
            start_up(a, env)
        if "press" in parts:
            press(a, env)
        if "pace" in parts:
            pace(a, env)
    finally:
        xvfb.terminate()
        xvfb.wait(10)
    if "click" in parts:
        click(a)
    with open("/proc/loadavg") as f:
        print(f"load average at the end: {f.read().split()[0]}")


if __name__ == "__main__":
    sys.exit(main())
