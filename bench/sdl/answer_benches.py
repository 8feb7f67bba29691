#!/usr/bin/env python3
"""How soon the program answers, side by side in one run: the program of BUILD_DIR, the same
program of another build (--baseline BUILD_DIR, such as one of the commit before a change) and a
minimal SDL program, their runs interleaved (program, baseline, minimal, program, ...) so a
change of load falls on all:

  start-up   exec to the first presented frame, full screen (as program_benches.py start-up);
             with --cpu-quota PERCENT every measured process runs in a cgroup of this run's own
             (cgroup v1 cpu controller, PERCENT ms of CPU in each 100 ms for all its threads
             together, as a netbook's share), made before the runs and removed after them, and
             the time each spent throttled to its first frame is printed beside it; with
             --threads the CPU each thread used to the first frame; each start comes after
             --settle seconds of rest (0.3 s), so none waits for the last one's teardown
  press      bench_press_to_frame: a click's release to the first changed frame on the unit menu
             and on a poster picture, to the tab screen and to the poster settled, the first
             unit opened after a page change apart; the minimal SDL loop's press to its frame
  pace       bench_press_to_frame intro: frames presented a second while the intro animates,
             and its pauses with the frames drawn in them that changed no pixel
  click      bench_click_to_screen at 1920 x 1080 and at 3840 x 2160 (an Xvfb of each size)

usage: answer_benches.py BUILD_DIR [--baseline BUILD_DIR] [--content DIR] [--runs N]
                         [--only PART,...] [--clicks N] [--presses N] [--cpu-quota PERCENT]
                         [--threads] [--settle SECONDS]
The content is the sample course (BUILD_DIR/app/content) unless --content names another.
"""
import argparse
import os
import re
import signal
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from program_benches import cpu_seconds, env_for, spread, start_xvfb, time_to_first_frame  # noqa: E402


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


CPU_CGROUPS = "/sys/fs/cgroup/cpu"
PERIOD_US = 100000


class CpuQuota:
    """A cgroup of this run's own under the cpu controller: a process joined to it between fork
    and exec gets quota_percent of one CPU for all its threads together. Removed on leaving the
    with block, whatever ended it; only its own directory is ever written."""

    def __init__(self, quota_percent):
        self.path = os.path.join(CPU_CGROUPS, f"course-bench-{os.getpid()}")
        self.quota_us = int(PERIOD_US * quota_percent / 100)

    def __enter__(self):
        os.mkdir(self.path)
        try:
            self._write("cpu.cfs_period_us", PERIOD_US)
            self._write("cpu.cfs_quota_us", self.quota_us)
        except BaseException:
            os.rmdir(self.path)
            raise
        return self

    def __exit__(self, *_):
        # The measured processes have been waited for; a dying one can keep the group busy for
        # a moment.
        for _ in range(50):
            try:
                os.rmdir(self.path)
                return
            except OSError:
                time.sleep(0.1)
        print(f"could not remove {self.path}: processes still in it", file=sys.stderr)

    def _write(self, name, value):
        with open(os.path.join(self.path, name), "w") as f:
            f.write(str(value))

    def join(self):
        """Runs in the child before exec: the child, and whatever it starts, come into the group."""
        with open(os.path.join(self.path, "cgroup.procs"), "w") as f:
            f.write(str(os.getpid()))

    def throttled_ms(self):
        with open(os.path.join(self.path, "cpu.stat")) as f:
            stat = dict(line.split() for line in f)
        return int(stat["throttled_time"]) / 1e6


def cpu_ms_by_thread(pid):
    """{thread: ms on a CPU so far}: the main thread, the others alive now by name and order of
    start (a thread that ended is counted only in "whole process", to the clock tick)."""
    found = {}
    for task in sorted(os.listdir(f"/proc/{pid}/task"), key=int):
        try:
            with open(f"/proc/{pid}/task/{task}/comm") as f:
                name = "main" if int(task) == pid else f.read().strip()
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                ms = int(f.read().split()[0]) / 1e6
        except FileNotFoundError:
            continue
        key, n = name, 2
        while key in found:
            key, n = f"{name} {n}", n + 1
        found[key] = ms
    found["whole process"] = cpu_seconds(pid) * 1000
    return found


def programs(a):
    subjects = {"program": a.build}
    if a.baseline:
        subjects["baseline"] = a.baseline
    return subjects


def start_up(a, env, quota=None):
    runs = {name: [] for name in list(programs(a)) + ["minimal"]}
    throttled = {name: [] for name in runs}
    minimal = os.path.join(a.build, "bench", "sdl", "bench_minimal_window")
    subjects = {name: [os.path.join(build, "app", "english-course"), "--content", a.content, "--log"]
                for name, build in programs(a).items()}
    subjects["minimal"] = [minimal]
    threads = {name: [] for name in runs}
    for _ in range(a.runs):
        for name, argv in subjects.items():
            # Each start begins on an idle display, as a child's does: the X server is still
            # tearing down the last program's full-screen window and its shared memory for some
            # milliseconds after it ends, and a start that connects meanwhile waits for it.
            time.sleep(a.settle)
            before = quota.throttled_ms() if quota else 0
            seen = {}

            def at_frame(pid):
                seen["threads"] = cpu_ms_by_thread(pid)
                seen["throttled"] = quota.throttled_ms() - before if quota else 0

            runs[name].append(time_to_first_frame(argv, env, quota.join if quota else None, at_frame))
            if "threads" in seen:
                threads[name].append(seen["threads"])
                throttled[name].append(seen["throttled"])
    where = f" under a {a.cpu_quota:g} % CPU quota" if quota else ""
    for name, v in runs.items():
        line = f"start-up to first frame{where}, {name}: {spread([x * 1000 for x in v if x], '{:.0f} ms')}"
        if quota:
            line += f"; throttled {spread(throttled[name], '{:.0f} ms')}"
        print(line)
        if a.threads:
            names = sorted({t for seen in threads[name] for t in seen})
            print("  CPU to the first frame by thread (median ms): " + ", ".join(
                f"{t} {statistics.median([seen.get(t, 0) for seen in threads[name]]):.1f}" for t in names))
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
    # A kill ends the run through the finally blocks, so Xvfb and the cgroup go with it.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--baseline")
    ap.add_argument("--content")
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--only", default="start-up,press,pace,click")
    ap.add_argument("--clicks", type=int, default=10)
    ap.add_argument("--presses", type=int, default=10)
    ap.add_argument("--cpu-quota", type=float, help="start-up in a cgroup of PERCENT of one CPU")
    ap.add_argument("--threads", action="store_true", help="start-up: CPU to the first frame by thread")
    ap.add_argument("--settle", type=float, default=0.3, help="start-up: seconds of rest before each start")
    a = ap.parse_args()
    a.content = a.content or os.path.join(a.build, "app", "content")
    parts = a.only.split(",")
    with open("/proc/loadavg") as f:
        print(f"load average at the start: {f.read().split()[0]} on {os.cpu_count()} cores")
    xvfb, display = start_xvfb("1920x1080")
    try:
        env = env_for(display)
        if "start-up" in parts:
            if a.cpu_quota:
                with CpuQuota(a.cpu_quota) as quota:
                    start_up(a, env, quota)
            else:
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
