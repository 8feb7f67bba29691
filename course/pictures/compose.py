#!/usr/bin/env python3
"""Makes the course's own pictures from Twemoji parts (CC-BY 4.0, see course/CREDITS.txt).

Each picture is written as course/pictures/<name>.svg on Twemoji's 36 x 36 grid: Twemoji
pictures placed, scaled and flipped, some with shapes left out (the lamp beside the sofa),
and a few drawn strokes (motion lines, an arrow). Run it again after changing a recipe:

    python3 course/pictures/compose.py .deps/node_modules/@twemoji/svg
"""
import argparse
import xml.etree.ElementTree as ET
from pathlib import Path

SVG_NS = "http://www.w3.org/2000/svg"
ET.register_namespace("", SVG_NS)


def shapes(twemoji_dir, code_point, leave_out=()):
    """The drawn elements of a Twemoji picture, as SVG text, without the ones numbered in leave_out."""
    root = ET.parse(Path(twemoji_dir) / f"{code_point}.svg").getroot()
    kept = [el for i, el in enumerate(list(root)) if i not in leave_out]
    text = "".join(ET.tostring(el, encoding="unicode") for el in kept)
    return text.replace(f' xmlns="{SVG_NS}"', "").replace("ns0:", "")


def part(twemoji_dir, code_point, x, y, size, flip=False, leave_out=(), turn=0):
    """A Twemoji picture drawn in the square from (x, y), size wide; flipped left to right, turned by degrees."""
    s = size / 36
    moves = f"translate({x + size if flip else x:g} {y:g}) scale({-s if flip else s:g} {s:g})"
    if turn:
        moves += f" rotate({turn:g} 18 18)"
    return f'<g transform="{moves}">{shapes(twemoji_dir, code_point, leave_out)}</g>'


def stroke(d, color="#66757F", width=1.2):
    return f'<path fill="none" stroke="{color}" stroke-width="{width:g}" stroke-linecap="round" d="{d}"/>'


def recipes(t):
    return {
        # A child holding an open book up to read.
        "child-reading": [part(t, "1f9d2", 4, -1, 28), part(t, "1f4d6", 4, 17, 28)],
        # Two hands under running water, covered in soap bubbles.
        "washing-hands": [
            part(t, "1f4a7", 10, 2, 7), part(t, "1f4a7", 19, 3, 6),
            part(t, "1f450", 2, 6, 32), part(t, "1fae7", 6, 16, 13), part(t, "1fae7", 19, 18, 11),
        ],
        # A child with a phone held to the ear, sound coming from it.
        "child-on-phone": [
            part(t, "1f9d2", 0, 4, 30), part(t, "1f4f1", 19, 11, 15, turn=-25),
            stroke("M31 6 q2 2 0 4 M33.5 4 q3.5 4 0 8", "#3B88C3", 1),
        ],
        # A person risen from a chair, an arrow pointing up beside them.
        "standing-up": [
            part(t, "1fa91", -2, 15, 20), part(t, "1f9cd", 4, 0, 36),
            '<path fill="#3B88C3" d="M32 8 l4 5h-2.5v9h-3v-9h-2.5z"/>',
        ],
        # A child counting on the fingers of a raised hand, one, two, three above them.
        "counting": [
            part(t, "1f9d2", -1, 11, 25), part(t, "1f590", 15, 8, 22),
            stroke("M4 4l2-1.5v8", "#3B88C3", 1.6),
            stroke("M12.5 4.5c0-2 4-2 4 0 0 2-4 4-4 6.5h4", "#3B88C3", 1.6),
            stroke("M21.5 3.5h4l-2.5 3c2.5 0 3 1.5 3 2.2 0 2.5-3.8 2.6-4.6 1", "#3B88C3", 1.6),
        ],
        # A magician's top hat, a wand over it and sparkles.
        "magic-hat": [part(t, "1f3a9", 2, 10, 26), part(t, "1fa84", 14, 0, 22), part(t, "2728", 0, 0, 13)],
        # The sofa without the lamp beside it.
        "sofa": [part(t, "1f6cb", 0, -8, 39, leave_out=(0, 1, 2))],
        # The bowl without the spoon in it.
        "bowl": [part(t, "1f963", 2, 2, 36, leave_out=(3, 4))],
        # A beach: sand along the bottom, the sea behind it, an umbrella in the sand.
        "beach": [
            '<path fill="#55ACEE" d="M0 14h36v12H0z"/>',
            stroke("M3 18 q2 -1.5 4 0 M15 17 q2 -1.5 4 0 M27 19 q2 -1.5 4 0", "#BBDDF5", 0.9),
            '<path fill="#FFD983" d="M0 25c8-3 22-3 36 0v11H0z"/>',
            part(t, "1f3d6", 2, -2, 32, leave_out=(0, 1, 2, 7)),
            '<ellipse cx="8" cy="31" fill="#F4C064" rx="3" ry="1"/>',
        ],
        # The open sea: waves from side to side over deep water.
        "sea": [
            '<path fill="#3B88C3" d="M0 22h36v12H0z"/>',
            part(t, "1f30a", 0, 8, 16), part(t, "1f30a", 11, 4, 18), part(t, "1f30a", 22, 9, 15),
            '<path fill="#55ACEE" d="M0 24c6 -2 12 2 18 0s12 -2 18 0v4H0z"/>',
        ],
        # A person kneeling at a flower bed, a seedling in front of them.
        "gardening": [
            '<path fill="#A0694F" d="M10 32h26v4H10z"/>',
            part(t, "1f9ce", 0, 2, 30, flip=True),
            part(t, "1f331", 20, 20, 13), part(t, "1f337", 25, 10, 12), part(t, "1f33b", 28, 18, 9),
        ],
        # A person gliding on roller skates.
        "roller-skating": [
            part(t, "1f6b6", 1, 0, 31), part(t, "1f6fc", 4, 26, 10), part(t, "1f6fc", 16, 26, 10),
            stroke("M27 10h7 M28 15h6 M29 20h5", "#99AAB5"),
        ],
        # A person running fast, a dust cloud behind.
        "running": [part(t, "1f3c3", 0, 0, 36), part(t, "1f4a8", 24, 20, 12, flip=True)],
        # A person walking, their footprints behind them.
        "walking": [part(t, "1f6b6", -4, 0, 36), part(t, "1f463", 25, 28, 8, turn=90)],
        # A person who has thrown a ball, the ball flying up and away from the hand.
        "throwing": [
            part(t, "1f93e", -4, 4, 32, leave_out=(12,)),
            '<path fill="none" stroke="#99AAB5" stroke-width="1" stroke-dasharray="1.6 1.4" d="M23 5 q5 -5.5 9.5 0.5"/>',
            '<circle cx="33.3" cy="8.3" r="2.1" fill="#226699"/>',
        ],
        # A person bouncing a ball on the floor, the bounce marked under it.
        "bouncing": [
            part(t, "26f9", 2, 0, 34),
            stroke("M4 35h28", "#99AAB5", 0.8),
            stroke("M9 26v5 M6.5 27v3 M11.5 27v3", "#99AAB5", 0.8),
        ],
    }


# A square closer round the pictures that would leave more than a tenth of their box empty, so
# that a page draws them as large as their neighbours.
CLOSER_VIEWS = {
    "bowl": "1.5 4 33 33",
    "child-on-phone": "3.3 1.45 33 33",
    "child-reading": "1.25 2.9 33.5 33.5",
    "washing-hands": "1.5 0.4 33 33",
}


def main():
    parser = argparse.ArgumentParser(description="Makes the course's own pictures from Twemoji parts.")
    parser.add_argument("twemoji_dir", nargs="?", default=".deps/node_modules/@twemoji/svg")
    parser.add_argument("names", nargs="*", help="only these pictures (all when none is named)")
    parser.add_argument("--out", help="the folder to write into (this script's own folder by default)")
    args = parser.parse_args()
    out_dir = Path(args.out) if args.out else Path(__file__).resolve().parent
    for name, pieces in recipes(args.twemoji_dir).items():
        if args.names and name not in args.names:
            continue
        body = "".join(pieces)
        view = CLOSER_VIEWS.get(name, "0 0 36 36")
        svg = f'<svg xmlns="{SVG_NS}" viewBox="{view}">{body}</svg>\n'
        (out_dir / f"{name}.svg").write_text(svg)


if __name__ == "__main__":
    main()
