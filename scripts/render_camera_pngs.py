#!/usr/bin/python3
"""PNG renderings of camera frames for the documentation (scripts/make_camera_docs.sh runs it).

Usage: render_camera_pngs.py IN OUT.png [IN OUT.png ...]

IN is a FITS frame written by `vesperin-cli capture` or a grey bitmap written
by `vesperin-cli guider-capture`. Each frame is stretched from its background
(the median) to its brightest stars with an arcsinh curve, as one would view it
at the telescope, and saved as an 8-bit grey PNG.
"""
import sys

import numpy as np
from PIL import Image


def load(path):
    if path.lower().endswith((".fit", ".fits")):
        from astropy.io import fits
        with fits.open(path) as f:
            data = f[0].data.astype(np.float64)
        # A binned 2 x 2 frame lies packed, 376 x 290, at the start of the 752 x 580 frame.
        flat = data.ravel()
        if data.shape == (580, 752) and not np.count_nonzero(flat[376 * 290:]):
            data = flat[:376 * 290].reshape(290, 376)
        return data
    return np.asarray(Image.open(path).convert("L"), dtype=np.float64)


def stretch(data):
    background = np.median(data)
    top = np.percentile(data, 99.95)
    scaled = np.clip((data - background) / max(top - background, 1.0), 0.0, None)
    shown = np.arcsinh(scaled * 30.0) / np.arcsinh(30.0)
    return (np.clip(shown, 0.0, 1.0) * 255.0 + 0.5).astype(np.uint8)


def main(argv):
    if len(argv) < 2 or len(argv) % 2:
        print(__doc__, file=sys.stderr)
        return 2
    for src, dst in zip(argv[0::2], argv[1::2]):
        Image.fromarray(stretch(load(src)), mode="L").save(dst, optimize=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
