#!/usr/bin/env python3
"""Benchmarks of the running program under its own Xvfb (1920 x 1080):

  start-up   time from exec to the first presented frame, the program against a minimal SDL
             program that opens the same window the same way (bench_minimal_window)
  idle       CPU of the program over 10 s while a still screen shows
  intro      CPU of the program while the intro animates

usage: program_benches.py BUILD_DIR [--content DIR] [--runs N]
The still screen and the intro come from tests/fixtures/sdl unless --content names a package
(the sample course), whose launcher then loads its own intro.
"""
import argparse
import os
import select
import signal
import statistics
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TICK = os.sysconf("SC_CLK_TCK")


def start_xvfb():
    r, w = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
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
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
    return env


def time_to_first_frame(argv, env):
    t0 = time.perf_counter()
    p = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    elapsed = None
    buf = b""
    deadline = t0 + 30
    while time.perf_counter() < deadline:
        ready, _, _ = select.select([p.stderr], [], [], 0.5)
        if ready:
            chunk = os.read(p.stderr.fileno(), 4096)
            if not chunk:
                break
            buf += chunk
            if b"first frame presented" in buf:
                elapsed = time.perf_counter() - t0
                break
    p.send_signal(signal.SIGTERM)
    p.wait(10)
    return elapsed


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # utime and stime of the whole process, every thread counted
    return (int(fields[11]) + int(fields[12])) / TICK


def cpu_share(argv, env, settle, seconds):
    p = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(settle)
    c0, t0 = cpu_seconds(p.pid), time.perf_counter()
    time.sleep(seconds)
    c1, t1 = cpu_seconds(p.pid), time.perf_counter()
    p.send_signal(signal.SIGTERM)
    p.wait(10)
    return (c1 - c0) / (t1 - t0)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--content")
    ap.add_argument("--runs", type=int, default=10)
    a = ap.parse_args()
    program = os.path.join(a.build, "app", "english-course")
    baseline = os.path.join(a.build, "bench", "sdl", "bench_minimal_window")
    fixtures = os.path.join(ROOT, "tests", "fixtures", "sdl")
    xvfb, display = start_xvfb()
    try:
        env = env_for(display)
        intro_package = a.content or os.path.join(fixtures, "program")
        ours, base = [], []
        for _ in range(a.runs):
            ours.append(time_to_first_frame([program, "--content", intro_package, "--log"], env))
            base.append(time_to_first_frame([baseline], env))
        ours = [x for x in ours if x is not None]
        base = [x for x in base if x is not None]
        mo, mb = statistics.median(ours), statistics.median(base)
        print(f"start-up to first frame: program {mo * 1000:.0f} ms, minimal SDL {mb * 1000:.0f} ms, "
              f"ratio {mo / mb:.2f} (median of {len(ours)} runs)")

        still = cpu_share([program, "--content", os.path.join(fixtures, "render")], env, settle=5, seconds=10)
        print(f"still screen: {still * 100:.3f} % of one core over 10 s")

        intro = cpu_share([program, "--content", intro_package], env, settle=0.7, seconds=5)
        print(f"intro animating: {intro * 100:.1f} % of one core over 5 s ({intro_package})")
    finally:
        xvfb.terminate()
        xvfb.wait(10)


if __name__ == "__main__":
    sys.exit(main())
