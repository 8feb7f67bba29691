#!/usr/bin/env python3
"""Peak memory of the program through a walk of every unit of the sample course: from the
menu, each unit's tab screen with its poster, then its workbook, then back to the menu; the
next page after each ten. Clicks are real (xdotool) in a full-screen window on an Xvfb of our
own at 1920 x 1080, where the 1280 x 720 stage shows at scale 1.5.

usage: unit_walk.py BUILD_DIR [--content DIR]   (default: BUILD_DIR/app/content)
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


def status(pid, field):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1]) // 1024
    return 0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--content")
    a = ap.parse_args()
    content = a.content or os.path.join(a.build, "app", "content")
    xvfb, display = start_xvfb()
    env = env_for(display)

    def click(p, wait):
        subprocess.run(["xdotool", "mousemove", str(int(p[0] * SCALE)), str(int(p[1] * SCALE)), "click", "1"],
                       env=env, check=True)
        time.sleep(wait)

    program = subprocess.Popen([os.path.join(a.build, "app", "english-course"), "--content", content],
                               env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(4)
        print(f"intro: {status(program.pid, 'VmRSS')} MiB resident")
        click(START, 1.5)
        unit = 0
        for page in range(5):
            for column in UNIT_COLUMNS:
                for row in UNIT_ROWS:
                    if unit == 45:
                        break
                    unit += 1
                    click((column, row), 1.2)
                    click(WORKBOOK_TAB, 1.0)
                    click(MENU_BUTTON, 0.8)
            print(f"after page {page + 1} (unit {unit}): {status(program.pid, 'VmRSS')} MiB resident, "
                  f"peak {status(program.pid, 'VmHWM')} MiB")
            click(NEXT_PAGE, 1.0)
        print(f"peak resident memory through {unit} units: {status(program.pid, 'VmHWM')} MiB")
    finally:
        program.terminate()
        program.wait(10)
        xvfb.terminate()
        xvfb.wait(10)


if __name__ == "__main__":
    sys.exit(main())
