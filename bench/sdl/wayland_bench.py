#!/usr/bin/env python3
"""The program on Wayland against the same program on X11, in one run, the runs interleaved
(X11, Wayland, ..., then again) so a change in the machine's load falls on all:

  start-up   exec to the first presented frame ("first frame presented" in the log), full screen
  intro      CPU of the program (all threads) while the sample course's intro animates, and of
             the display servers beside it (X11: the Xvfb; Wayland: weston and the Xvfb it shows on)

Subjects: the default renderer on X11 (Xvfb: the window's own surface, shared memory); on
Wayland (weston, its x11 backend nested in an Xvfb of the same size, kiosk-shell, pixman
renderer): the default renderer (the compositor's changed rectangles uploaded into a streaming
texture, presented through SDL's GL renderer on llvmpipe), and for comparison SDL's own
framebuffer emulation (SDL_FRAMEBUFFER_ACCELERATION=1: SDL uploads the whole window to its
texture at every update) and --renderer=gl.

usage: wayland_bench.py BUILD_DIR [--content DIR] [--runs N] [--size WxH] [--only PART,...]
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from program_benches import (cpu_seconds, program_arguments, spread, start_xvfb, stop, threads,  # noqa: E402
                            time_to_first_frame)


def start_weston(size):
    """Weston in an Xvfb of its own; (xvfb, weston, environment of a Wayland client, runtime dir)."""
    xvfb, display = start_xvfb(size)
    runtime = tempfile.mkdtemp(prefix="wayland-bench-")
    os.chmod(runtime, 0o700)
    width, height = size.split("x")
    env = {k: v for k, v in os.environ.items() if k not in ("WAYLAND_DISPLAY", "XDG_RUNTIME_DIR")}
    env.update(DISPLAY=display, XDG_RUNTIME_DIR=runtime)
    weston = subprocess.Popen(["weston", "--backend=x11-backend.so", "--shell=kiosk-shell.so", "--no-config",
                               "--use-pixman", "--idle-time=0", "--socket=wayland-bench",
                               f"--width={width}", f"--height={height}"],
                              env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(2000):
        if os.path.exists(os.path.join(runtime, "wayland-bench")):
            break
        time.sleep(0.01)
    client = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    client.update(WAYLAND_DISPLAY="wayland-bench", XDG_RUNTIME_DIR=runtime, SDL_VIDEODRIVER="wayland",
                  SDL_AUDIODRIVER="dummy")
    return xvfb, weston, client, runtime


def watch_with_server(argv, env, server_pids, settle, seconds):
    """CPU share of a program and of the display servers beside it over a window of its run."""
    p = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(settle)
    servers = lambda: sum(cpu_seconds(pid) for pid in server_pids)  # noqa: E731
    c0, s0, t0 = cpu_seconds(p.pid), servers(), time.perf_counter()
    time.sleep(seconds)
    c1, s1, t1 = cpu_seconds(p.pid), servers(), time.perf_counter()
    n = threads(p.pid)
    stop(p)
    span = t1 - t0
    return {"cpu": (c1 - c0) / span * 100, "server": (s1 - s0) / span * 100, "threads": n}


def main():
    a = program_arguments("start-up,intro").parse_args()
    if not shutil.which("weston"):
        sys.exit("weston is not installed (scripts/setup installs it)")
    parts = a.only.split(",")
    program = os.path.join(a.build, "app", "english-course")
    course = a.content or os.path.join(a.build, "app", "content")
    with open("/proc/loadavg") as f:
        print(f"load average at the start: {f.read().split()[0]} on {os.cpu_count()} cores; screens {a.size}")
    x11, x11_display = start_xvfb(a.size)
    wl_xvfb, weston, wl_env, runtime = start_weston(a.size)
    try:
        x11_env = dict(os.environ, DISPLAY=x11_display, SDL_AUDIODRIVER="dummy")
        x11_env.pop("WAYLAND_DISPLAY", None)
        x11_env.pop("SDL_VIDEODRIVER", None)
        emulated_env = dict(wl_env, SDL_FRAMEBUFFER_ACCELERATION="1")
        # Weston and the X server it shows on; X11's is the Xvfb alone.
        wayland_servers = [weston.pid, wl_xvfb.pid]
        subjects = {
            "X11": ([program, "--content", course, "--log"], x11_env, [x11.pid]),
            "Wayland": ([program, "--content", course, "--log"], wl_env, wayland_servers),
            "Wayland, SDL's framebuffer emulation": ([program, "--content", course, "--log"], emulated_env,
                                                     wayland_servers),
            "Wayland, GL": ([program, "--content", course, "--log", "--renderer=gl"], wl_env, wayland_servers),
        }
        if "start-up" in parts:
            runs = {name: [] for name in subjects}
            for _ in range(a.runs):
                for name, (argv, env, _) in subjects.items():
                    runs[name].append(time_to_first_frame(argv, env))
            for name, v in runs.items():
                print(f"start-up to first frame, {name}: {spread([x * 1000 for x in v if x], '{:.0f} ms')}")
            base = statistics.median([x for x in runs["X11"] if x])
            for name in list(subjects)[1:]:
                done = [x for x in runs[name] if x]
                if done:
                    print(f"  ratio of medians {name} / X11: {statistics.median(done) / base:.2f}")
        if "intro" in parts:
            results = {name: [] for name in subjects}
            for _ in range(a.runs):
                for name, (argv, env, server) in subjects.items():
                    results[name].append(watch_with_server([x for x in argv if x != "--log"], env, server,
                                                           settle=0.7, seconds=5))
            for name, rs in results.items():
                print(f"intro, {name}: program CPU {spread([r['cpu'] for r in rs], '{:.1f} %')}; display server "
                      f"{spread([r['server'] for r in rs], '{:.1f} %')}; threads {spread([r['threads'] for r in rs], '{}')}")
            base = statistics.median([r["cpu"] for r in results["X11"]])
            for name in list(subjects)[1:]:
                print(f"  ratio of medians {name} / X11: {statistics.median([r['cpu'] for r in results[name]]) / base:.2f}")
    finally:
        stop(weston)
        for x in (wl_xvfb, x11):
            x.terminate()
            x.wait(10)
        shutil.rmtree(runtime, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
