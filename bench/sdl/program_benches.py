#!/usr/bin/env python3
"""Benchmarks of the running program under its own Xvfb, each against its baseline in the same
run, the runs interleaved (program, baseline, program, ...) so a change in the machine's load
falls on both:

  start-up   exec to the first presented frame: the program against a minimal SDL program that
             opens the same full-screen window the same way and presents through its window
             surface (bench_minimal_window); and both through GL (--renderer=gl / "gl")
  intro      CPU (all threads) and threads while the intro animates: the program, a bare SDL
             loop moving the intro's pictures over its background presenting only the changed
             rectangles (bench_bare_surface_loop), and the program with --renderer=gl
  still      CPU and wake-ups (context switches of all threads) a second while a still screen
             shows, against the minimal SDL program waiting for events
  click      click on a unit button to its tab screen with its poster drawn
             (bench_click_to_screen, --clicks units a run): the median, fastest and slowest
             click of each run, against the same program of another build (--baseline
             BUILD_DIR, such as one of the commit before a change) when one is given; not run
             unless asked for

usage: program_benches.py BUILD_DIR [--content DIR] [--runs N] [--size WxH] [--only PART,...]
                          [--baseline BUILD_DIR] [--clicks N]
The intro comes from the sample course (BUILD_DIR/app/content) unless --content names another
package; the still screen is tests/fixtures/sdl/render.
"""
import argparse
import glob
import os
import re
import select
import signal
import statistics
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TICK = os.sysconf("SC_CLK_TCK")


def start_xvfb(size="1920x1080"):
    r, w = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", size + "x24", "-nolisten", "tcp"],
                            pass_fds=[w], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(w)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(r, 16)
        if not chunk:
            break
        number += chunk
    os.close(r)
    return xvfb, ":" + number.decode().strip()


def env_for(display):
    return dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")


def stop(p):
    p.send_signal(signal.SIGTERM)
    try:
        p.wait(10)
    except subprocess.TimeoutExpired:
        p.kill()
        p.wait()


def time_to_first_frame(argv, env, before_exec=None, at_frame=None, said=None):
    """Seconds from the start of argv to its "first frame presented" line; before_exec runs in
    the child between fork and exec (such as to join it to a cgroup), at_frame(pid) when the
    line has come, before the process is ended; said, a list, gets what it wrote to stderr."""
    t0 = time.perf_counter()
    p = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                         preexec_fn=before_exec)
    elapsed = None
    buf = b""
    deadline = t0 + 30
    try:
        while time.perf_counter() < deadline:
            ready, _, _ = select.select([p.stderr], [], [], 0.5)
            if ready:
                chunk = os.read(p.stderr.fileno(), 4096)
                if not chunk:
                    break
                buf += chunk
                if b"first frame presented" in buf:
                    elapsed = time.perf_counter() - t0
                    if at_frame:
                        at_frame(p.pid)
                    break
    finally:
        stop(p)
    if said is not None:
        said.append(buf.decode(errors="replace"))
    return elapsed


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # utime and stime of the whole process, every thread counted
    return (int(fields[11]) + int(fields[12])) / TICK


def switches(pid):
    """Context switches of every thread: each is a wake-up (or a preemption)."""
    total = 0
    for status in glob.glob(f"/proc/{pid}/task/*/status"):
        try:
            with open(status) as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        total += int(line.split()[1])
        except FileNotFoundError:
            pass
    return total


def threads(pid):
    return len(os.listdir(f"/proc/{pid}/task"))


def watch(argv, env, settle, seconds):
    """CPU share, wake-ups a second and threads of a program over a window of its run."""
    p = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(settle)
    c0, s0, t0 = cpu_seconds(p.pid), switches(p.pid), time.perf_counter()
    time.sleep(seconds)
    c1, s1, t1 = cpu_seconds(p.pid), switches(p.pid), time.perf_counter()
    n = threads(p.pid)
    stop(p)
    return {"cpu": (c1 - c0) / (t1 - t0) * 100, "wakeups": (s1 - s0) / (t1 - t0), "threads": n}


def interleaved(subjects, runs, env, **watching):
    """Watches each subject `runs` times, one run of each in turn, so a change of load falls on all."""
    results = {name: [] for name in subjects}
    for _ in range(runs):
        for name, argv in subjects.items():
            results[name].append(watch(argv, env, **watching))
    return results


def click_run(argv, env):
    """(fastest, median, slowest) click of one run of bench_click_to_screen, or None."""
    try:
        out = subprocess.run(argv, env=env, capture_output=True, text=True, timeout=600).stdout
    except subprocess.TimeoutExpired:
        return None
    m = re.search(r"min ([\d.]+) ms, median ([\d.]+) ms, max ([\d.]+) ms", out)
    return tuple(float(v) for v in m.groups()) if m else None


def spread(values, fmt):
    values = [v for v in values if v is not None]
    if not values:
        return "no result"
    return (f"min {fmt.format(min(values))}, median {fmt.format(statistics.median(values))}, "
            f"max {fmt.format(max(values))}")


def program_arguments(only):
    """The arguments of a bench of the program: the build, the course (else the build's sample
    course), the runs of each part, the window size, and the parts to run (`only` unless given)."""
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--content")
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--size", default="1920x1080")
    ap.add_argument("--only", default=only)
    return ap


def main():
    ap = program_arguments("start-up,intro,still")
    ap.add_argument("--baseline", help="another build whose bench_click_to_screen is the click's baseline")
    ap.add_argument("--clicks", type=int, default=10)
    a = ap.parse_args()
    parts = a.only.split(",")
    program = os.path.join(a.build, "app", "english-course")
    minimal = os.path.join(a.build, "bench", "sdl", "bench_minimal_window")
    bare = os.path.join(a.build, "bench", "sdl", "bench_bare_surface_loop")
    fixtures = os.path.join(ROOT, "tests", "fixtures", "sdl")
    course = a.content or os.path.join(a.build, "app", "content")
    with open("/proc/loadavg") as f:
        print(f"load average at the start: {f.read().split()[0]} on {os.cpu_count()} cores; Xvfb {a.size}")
    xvfb, display = start_xvfb(a.size)
    try:
        env = env_for(display)
        if "start-up" in parts:
            runs = {"program": [], "minimal": [], "program gl": [], "minimal gl": []}
            for _ in range(a.runs):
                runs["program"].append(time_to_first_frame([program, "--content", course, "--log"], env))
                runs["minimal"].append(time_to_first_frame([minimal], env))
                runs["program gl"].append(time_to_first_frame([program, "--content", course, "--log",
                                                               "--renderer=gl"], env))
                runs["minimal gl"].append(time_to_first_frame([minimal, "gl"], env))
            for name, v in runs.items():
                print(f"start-up to first frame, {name}: {spread([x * 1000 for x in v if x], '{:.0f} ms')}")
            for ours, base in (("program", "minimal"), ("program gl", "minimal gl")):
                o = statistics.median([x for x in runs[ours] if x])
                b = statistics.median([x for x in runs[base] if x])
                print(f"  ratio of medians {ours} / {base}: {o / b:.2f}")
        if "intro" in parts:
            subjects = {
                "program": [program, "--content", course],
                "bare SDL loop": [bare, course],
                "program gl": [program, "--content", course, "--renderer=gl"],
            }
            results = interleaved(subjects, a.runs, env, settle=0.7, seconds=5)
            for name, rs in results.items():
                print(f"intro, {name}: CPU {spread([r['cpu'] for r in rs], '{:.1f} %')}; "
                      f"threads {spread([r['threads'] for r in rs], '{}')}")
            o = statistics.median([r["cpu"] for r in results["program"]])
            b = statistics.median([r["cpu"] for r in results["bare SDL loop"]])
            print(f"  ratio of medians program / bare loop: {o / b:.2f}")
        if "still" in parts:
            subjects = {
                "program": [program, "--content", os.path.join(fixtures, "render")],
                "minimal SDL program": [minimal],
            }
            results = interleaved(subjects, a.runs, env, settle=4, seconds=10)
            for name, rs in results.items():
                print(f"still screen, {name}: CPU {spread([r['cpu'] for r in rs], '{:.2f} %')}; wake-ups a second "
                      f"{spread([r['wakeups'] for r in rs], '{:.1f}')}; threads {spread([r['threads'] for r in rs], '{}')}")
        if "click" in parts:
            subjects = {"program": os.path.join(a.build, "bench", "sdl", "bench_click_to_screen")}
            if a.baseline:
                subjects["baseline"] = os.path.join(a.baseline, "bench", "sdl", "bench_click_to_screen")
            runs = {name: [] for name in subjects}
            for _ in range(a.runs):
                for name, binary in subjects.items():
                    runs[name].append(click_run([binary, course, str(a.clicks)], env))
            for name, rs in runs.items():
                done = [r for r in rs if r]
                print(f"click to screen, {name} ({len(done)} runs of {a.clicks} clicks): medians "
                      f"{spread([r[1] for r in done], '{:.1f} ms')}; fastest click {spread([r[0] for r in done], '{:.1f} ms')}; "
                      f"slowest click {spread([r[2] for r in done], '{:.1f} ms')}")
            if a.baseline and all(any(runs[n]) for n in runs):
                o = statistics.median([r[1] for r in runs["program"] if r])
                b = statistics.median([r[1] for r in runs["baseline"] if r])
                print(f"  ratio of medians program / baseline: {o / b:.2f}")
    finally:
        xvfb.terminate()
        xvfb.wait(10)


if __name__ == "__main__":
    sys.exit(main())
