#!/usr/bin/python3
"""Reads an image file with a reader written elsewhere (astropy or PIL) and
compares its pixels with the expected values the test wrote next to it.

usage: check_image_file.py astropy|pil FILE EXPECTED u8|u16 CHANNELS
EXPECTED holds 580 rows of 752 pixels (top row first), CHANNELS values each,
little-endian. Prints "ok" or what differs; exits 0 only when all agree.
"""
import sys
import warnings

import numpy as np


def read_astropy(path):
    from astropy.io import fits
    with warnings.catch_warnings():
        # Our unbinned files are one block short of whole FITS blocks.
        warnings.simplefilter("ignore")
        with fits.open(path) as hdus:
            data = np.array(hdus[0].data)
            bzero = hdus[0].header.get("BZERO")
            if data.dtype.kind == "i" and data.dtype.itemsize == 2 and not bzero:
                # The unsigned integer format keeps each raw value's 16 bits unchanged
                # in the signed field (BZERO 0): the words, taken unsigned, are the values.
                data = data.astype(np.int16).view(np.uint16)
            return data, "BZERO=%s dtype=%s" % (bzero, data.dtype)


def read_pil(path):
    from PIL import Image
    with Image.open(path) as image:
        mode = image.mode
        if mode == "P":
            image = image.convert("L")
        return np.array(image), "mode=%s size=%s" % (mode, image.size)


def main():
    reader, path, expected_path, dtype, channels = sys.argv[1:6]
    channels = int(channels)
    shape = (580, 752) if channels == 1 else (580, 752, channels)
    expected = np.fromfile(expected_path, dtype="<u2" if dtype == "u16" else "u1").reshape(shape)
    data, info = (read_astropy if reader == "astropy" else read_pil)(path)
    if data.shape != expected.shape:
        print("shape %s, expected %s (%s)" % (data.shape, expected.shape, info))
        return 1
    got = data.astype(np.int64)
    diff = np.argwhere(got != expected.astype(np.int64))
    if len(diff):
        at = tuple(diff[0])
        print("%d pixels differ, first at %s: %s, expected %s (%s)"
              % (len(diff), at, got[at], expected[at], info))
        return 1
    print("ok", info)
    return 0


if __name__ == "__main__":
    sys.exit(main())
