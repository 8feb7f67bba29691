#!/usr/bin/env python3
"""Peak memory of the program through a walk of every unit of the sample course: from the
menu, each unit's tab screen with its poster, then its workbook, then back to the menu; the
next page after each ten. Clicks are real (xdotool) in a full-screen window on an Xvfb of our
own at 1920 x 1080, where the 1280 x 720 stage shows at scale 1.5.

usage: unit_walk.py BUILD_DIR [--content DIR] [--walks N] [--renderer gl]
(content by default BUILD_DIR/app/content). Memory is read from /proc/PID/smaps_rollup (Rss,
Pss) and /proc/PID/status (VmHWM, the peak) after each walk; at the end the biggest holders
(mappings grouped by file, the heap, anonymous memory) are listed from /proc/PID/smaps.
Positions are those of the sample course's layout.
"""
import argparse
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from program_benches import env_for, start_xvfb  # noqa: E402

SCALE = 1.5
START = (640, 585)
UNIT_COLUMNS = (333, 943)
UNIT_ROWS = (173, 269, 365, 461, 557)
WORKBOOK_TAB = (1010, 60)
MENU_BUTTON = (95, 60)
NEXT_PAGE = (1149, 663)
BACK_PAGE = (131, 663)


def status(pid, field):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1]) // 1024
    return 0


def rollup(pid):
    out = {}
    with open(f"/proc/{pid}/smaps_rollup") as f:
        for line in f:
            parts = line.split()
            if len(parts) >= 2 and parts[0] in ("Rss:", "Pss:", "Anonymous:"):
                out[parts[0][:-1]] = int(parts[1]) // 1024
    return out


def holders(pid, top=8):
    """Resident memory by what maps it, biggest first (MiB)."""
    sizes = {}
    name = None
    with open(f"/proc/{pid}/smaps") as f:
        for line in f:
            parts = line.split()
            if not parts:
                continue
            if "-" in parts[0] and len(parts) >= 5 and not parts[0].endswith(":"):
                name = parts[5] if len(parts) > 5 else "[anonymous]"
                name = os.path.basename(name) if name.startswith("/") else name
            elif parts[0] == "Rss:":
                sizes[name] = sizes.get(name, 0) + int(parts[1])
    return sorted(((kb / 1024, n) for n, kb in sizes.items()), reverse=True)[:top]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--content")
    ap.add_argument("--walks", type=int, default=3)
    ap.add_argument("--renderer", default="")
    ap.add_argument("--units", type=int, default=45)
    ap.add_argument("--wrap", default="", help="a command to run the program under, e.g. heaptrack")
    a = ap.parse_args()
    content = a.content or os.path.join(a.build, "app", "content")
    xvfb, display = start_xvfb()
    env = env_for(display)

    def click(p, wait):
        subprocess.run(["xdotool", "mousemove", str(int(p[0] * SCALE)), str(int(p[1] * SCALE)), "click", "1"],
                       env=env, check=True)
        time.sleep(wait)

    argv = a.wrap.split() + [os.path.join(a.build, "app", "english-course"), "--content", content]
    if a.renderer:
        argv.append("--renderer=" + a.renderer)
    program = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(4 if not a.wrap else 8)
        pid = program.pid
        if a.wrap:
            # The program runs as a child of the wrapper: follow it.
            child = subprocess.run(["pgrep", "-n", "-P", str(pid)], capture_output=True, text=True).stdout.split()
            pid = int(child[0]) if child else pid
        print(f"intro: {status(pid, 'VmRSS')} MiB resident")
        click(START, 1.5)
        for walk in range(a.walks):
            unit = 0
            for page in range(5):
                for column in UNIT_COLUMNS:
                    for row in UNIT_ROWS:
                        if unit == a.units:
                            break
                        unit += 1
                        click((column, row), 1.2)
                        click(WORKBOOK_TAB, 1.0)
                        click(MENU_BUTTON, 0.8)
                if walk == 0:
                    print(f"after page {page + 1} (unit {unit}): {status(pid, 'VmRSS')} MiB resident, "
                          f"peak {status(pid, 'VmHWM')} MiB")
                click(NEXT_PAGE, 1.0)
            # Back to the first page of units for the next walk.
            for _ in range(5):
                click(BACK_PAGE, 1.0)
            r = rollup(pid)
            print(f"after walk {walk + 1} of {unit} units: Rss {r.get('Rss')} MiB, Pss {r.get('Pss')} MiB, "
                  f"anonymous {r.get('Anonymous')} MiB, peak {status(pid, 'VmHWM')} MiB")
        print("biggest holders at the end (resident MiB):")
        for mib, name in holders(pid):
            print(f"  {mib:6.1f}  {name}")
    finally:
        program.terminate()
        program.wait(10)
        xvfb.terminate()
        xvfb.wait(10)


if __name__ == "__main__":
    sys.exit(main())
