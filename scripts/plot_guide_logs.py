#!/usr/bin/python3
"""Draws the star's offset against time from guide logs, one panel per log.

    scripts/plot_guide_logs.py OUT.png LABEL=LOG [LABEL=LOG ...]

Each log is a guide log as the program writes it; the panel shows dx (RA
side, red) and dy (blue) of every guiding line in pixels, with the RMS of
the whole section in its title.
"""
import math
import sys

from PIL import Image, ImageDraw

WIDTH, PANEL, MARGIN = 900, 260, 50


def read_log(path):
    rows, columns = [], None
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line.startswith("Frame,Time,mount"):
                columns = line.split(",")
                continue
            if columns and line[:1].isdigit():
                cells = line.split(",")
                try:
                    rows.append((float(cells[1]), float(cells[3]), float(cells[4])))
                except (ValueError, IndexError):
                    pass
    return rows


def rms(values):
    return math.sqrt(sum(v * v for v in values) / len(values)) if values else 0.0


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    out, runs = argv[1], [a.split("=", 1) for a in argv[2:]]
    logs = [(label, read_log(path)) for label, path in runs]
    limit = max(1.0, max((max(abs(x), abs(y)) for _, r in logs for _, x, y in r), default=1.0))
    limit = math.ceil(limit)
    span = max((r[-1][0] for _, r in logs if r), default=1.0)
    image = Image.new("RGB", (WIDTH, PANEL * len(logs)), "white")
    draw = ImageDraw.Draw(image)
    for k, (label, rows) in enumerate(logs):
        top = k * PANEL
        left, right, y0, y1 = MARGIN, WIDTH - 20, top + 30, top + PANEL - 30
        mid = (y0 + y1) / 2
        draw.rectangle([left, y0, right, y1], outline="black")
        # A grid line per pixel while they are far enough apart to label,
        # else every 2, 5 or 10 pixels.
        every = next(e for e in (1, 2, 5, 10, 20, 50) if e * (y1 - y0) / (2 * limit) >= 14)
        for p in range(-limit, limit + 1):
            if p % every:
                continue
            y = mid - p * (y1 - y0) / (2 * limit)
            draw.line([left, y, right, y], fill=(225, 225, 225) if p else (150, 150, 150))
            draw.text((8, y - 6), f"{p:+d}", fill="black")
        for minute in range(0, int(span // 60) + 1):
            x = left + minute * 60 / span * (right - left)
            draw.line([x, y1, x, y1 + 4], fill="black")
            draw.text((x - 4, y1 + 6), f"{minute}", fill="black")
        xs = [x for _, x, _ in rows]
        ys = [y for _, _, y in rows]
        title = f"{label}: RMS dx {rms(xs):.2f} px, dy {rms(ys):.2f} px, total {math.hypot(rms(xs), rms(ys)):.2f} px"
        draw.text((left, top + 10), title + "   (red dx, blue dy; minutes)", fill="black")
        for values, colour in ((xs, (200, 30, 30)), (ys, (30, 60, 200))):
            points = [
                (left + t / span * (right - left), mid - v * (y1 - y0) / (2 * limit))
                for (t, _, _), v in zip(rows, values)
            ]
            if len(points) > 1:
                draw.line(points, fill=colour, width=1)
    image.save(out)


if __name__ == "__main__":
    main(sys.argv)
