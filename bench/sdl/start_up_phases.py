#!/usr/bin/env python3
"""Where a start's time goes, step by step, for the program of BUILD_DIR, the same program of
another build (--baseline BUILD_DIR) and the minimal SDL program, their runs interleaved under
an Xvfb of this run's own. Each is started with BUILD_DIR/bench/sdl/start_up_stamps.so preloaded,
which stamps SDL's and Xlib's steps as the program takes them (start_up_stamps.cpp); the
medians of the runs are printed, wall time from exec and the main thread's CPU at the end of
each step:

  libraries   exec to the program's first line (the dynamic loader mapping and relocating
              what the program links)
  to window   from there to the window asked for: the program's own start, SDL's video (the X
              connection, the input method reading its compose table)
  window      SDL making the full-screen window (waiting for a window manager, if none answers)
  to present  the window made to the first frame handed to the X server: the sound, the stage,
              the first frame drawn into the window's fresh surface
  present     the first frame presented
  first frame exec to the "first frame presented" line, as program_benches.py start-up

usage: start_up_phases.py BUILD_DIR [--baseline BUILD_DIR] [--content DIR] [--runs N] [--settle SECONDS]
"""
import argparse
import os
import re
import statistics
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from program_benches import env_for, start_xvfb, time_to_first_frame  # noqa: E402

STAMP = re.compile(r"STAMP ([\d.]+) cpu ([\d.]+) (.*)")


def stamps(text):
    """{step: (wall ms, thread cpu ms)}, the first time each was stamped."""
    found = {}
    for line in text.splitlines():
        m = STAMP.match(line)
        if m:
            found.setdefault(m.group(3), (float(m.group(1)), float(m.group(2))))
    return found


def phases(s, total_ms):
    """The steps of one start in ms, or None when a stamp is missing."""
    present = [v for k, v in s.items() if k.startswith("SDL_UpdateWindowSurface") and k.endswith(" in")]
    presented = [v for k, v in s.items() if k.startswith("SDL_UpdateWindowSurface") and k.endswith(" out")]
    need = ("libraries loaded", "SDL_CreateWindow in", "SDL_CreateWindow out")
    if not present or not presented or any(k not in s for k in need):
        return None
    libs, ask, made = (s[k][0] for k in need)
    return {"libraries": libs, "to window": ask - libs, "window": made - ask, "to present": present[0][0] - made,
            "present": presented[0][0] - present[0][0], "first frame": total_ms,
            "main CPU": presented[0][1]}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--baseline")
    ap.add_argument("--content")
    ap.add_argument("--runs", type=int, default=15)
    ap.add_argument("--settle", type=float, default=0.3)
    a = ap.parse_args()
    content = a.content or os.path.join(a.build, "app", "content")
    preload = os.path.join(a.build, "bench", "sdl", "start_up_stamps.so")
    subjects = {"program": [os.path.join(a.build, "app", "english-course"), "--content", content, "--log"]}
    if a.baseline:
        subjects["baseline"] = [os.path.join(a.baseline, "app", "english-course"), "--content", content, "--log"]
    subjects["minimal"] = [os.path.join(a.build, "bench", "sdl", "bench_minimal_window")]
    with open("/proc/loadavg") as f:
        print(f"load average at the start: {f.read().split()[0]} on {os.cpu_count()} cores")
    xvfb, display = start_xvfb("1920x1080")
    runs = {name: [] for name in subjects}
    try:
        for _ in range(a.runs):
            for name, argv in subjects.items():
                time.sleep(a.settle)   # on an idle display, as answer_benches.py start-up
                said = []
                env = dict(env_for(display), LD_PRELOAD=preload, START_UP_T0=f"{time.monotonic() * 1000:.3f}")
                elapsed = time_to_first_frame(argv, env, said=said)
                p = phases(stamps(said[0]), elapsed * 1000) if elapsed and said else None
                if p:
                    runs[name].append(p)
    finally:
        xvfb.terminate()
        xvfb.wait(10)
    for name, done in runs.items():
        if not done:
            print(f"{name}: no start stamped")
            continue
        steps = ", ".join(f"{step} {statistics.median([d[step] for d in done]):.1f}" for step in done[0])
        print(f"{name} ({len(done)} runs), medians in ms: {steps}")


if __name__ == "__main__":
    main()
