#!/usr/bin/python3
"""Images from programs written elsewhere, and our standard FITS files as
those programs read them.

usage:
  foreign_images.py write DIR
      Writes FITS files with astropy and PNG and TIFF files with PIL into DIR,
      each NAME beside NAME.expected: the 16-bit values the program must load,
      little-endian, plane by plane (red, green, blue for colour), each plane
      top row first. DIR/list names them, one "NAME CHANNELS WIDTH HEIGHT" a line.
  foreign_images.py astropy FILE EXPECTED CHANNELS WIDTH HEIGHT
      Reads one of our standard FITS files with astropy (every warning an
      error) and compares its values with EXPECTED (as above): FITS rows are
      bottom row first.
  foreign_images.py siril FILE
      Opens FILE in siril-cli and compares the statistics it reports with
      numpy's over the same pixels (Siril leaves zero pixels out).
Prints "ok" or what differs; exits 0 only when all agree.
"""
import os
import re
import subprocess
import sys
import tempfile
import warnings

import numpy as np

W, H = 752, 580


def pattern(h, w, seed):
    y, x = np.mgrid[0:h, 0:w]
    return ((x * 97 + y * 131 + seed * 7919) * 2654435761 >> 7) & 0xFFFF


def write(folder):
    from astropy.io import fits
    from PIL import Image

    listing = []

    def save_expected(name, planes):
        np.concatenate([p.astype("<u2").ravel() for p in planes]).tofile(os.path.join(folder, name + ".expected"))
        listing.append("%s %d %d %d" % (name, len(planes), planes[0].shape[1], planes[0].shape[0]))

    def fits_file(name, data, expected, **header):
        hdu = fits.PrimaryHDU(data)
        for key, value in header.items():
            hdu.header[key] = value
        hdu.writeto(os.path.join(folder, name), overwrite=True)
        save_expected(name, expected)

    grey = pattern(H, W, 1).astype(np.uint16)
    # FITS rows go bottom row first: the image's top row is the file's last.
    fits_file("u16.fits", np.flipud(grey), [grey], OBJECT="M 42", EXPTIME=30.0)
    signed = (grey.astype(np.int32) // 2).astype(np.int16)
    fits_file("i16.fits", np.flipud(signed), [signed.astype(np.uint16)])
    wide = grey.astype(np.int32) * 3 - 20000
    fits_file("i32.fits", np.flipud(wide), [np.clip(wide, 0, 65535).astype(np.uint16)])
    unit = (grey / 65535.0).astype(np.float32)
    fits_file("f32.fits", np.flipud(unit), [np.round(unit.astype(np.float64) * 65535).astype(np.uint16)])
    big = grey.astype(np.float64) + 0.25
    fits_file("f64.fits", np.flipud(big), [np.clip(np.round(big), 0, 65535).astype(np.uint16)])
    planes = [pattern(H, W, s).astype(np.uint16) for s in (2, 3, 4)]
    fits_file("cube.fits", np.stack([np.flipud(p) for p in planes]), planes)
    small = pattern(290, 376, 5).astype(np.uint16)
    fits_file("binned.fits", small, [small], ROWORDER="TOP-DOWN")
    bytes8 = (grey >> 8).astype(np.uint8)
    fits_file("u8.fits", np.flipud(bytes8), [bytes8.astype(np.uint16) * 257])
    # The image in the first extension, after an empty primary array.
    fits.HDUList([fits.PrimaryHDU(), fits.ImageHDU(np.flipud(grey))]).writeto(
        os.path.join(folder, "extension.fits"), overwrite=True)
    save_expected("extension.fits", [grey])

    def pil_file(name, image, expected, **options):
        image.save(os.path.join(folder, name), **options)
        save_expected(name, expected)

    pil_file("grey16.png", Image.fromarray(grey.astype(np.uint16)), [grey])
    rgb8 = np.stack([(p >> 8).astype(np.uint8) for p in planes], axis=-1)
    pil_file("rgb8.png", Image.fromarray(rgb8, "RGB"), [p.astype(np.uint16) * 257 for p in np.moveaxis(rgb8, -1, 0)],
             compress_level=9)
    pil_file("grey8-stored.png", Image.fromarray(bytes8), [bytes8.astype(np.uint16) * 257], compress_level=0)
    pil_file("rgb8.tif", Image.fromarray(rgb8, "RGB"), [p.astype(np.uint16) * 257 for p in np.moveaxis(rgb8, -1, 0)])
    pil_file("grey16.tif", Image.fromarray(grey.astype(np.uint16)), [grey])
    pil_file("grey8-packbits.tif", Image.fromarray(bytes8), [bytes8.astype(np.uint16) * 257],
             compression="packbits")
    # Refused, with the compression named.
    Image.fromarray(bytes8).save(os.path.join(folder, "deflate.tif"), compression="tiff_adobe_deflate")
    with open(os.path.join(folder, "list"), "w") as f:
        f.write("\n".join(listing) + "\n")
    print("ok")
    return 0


def read_expected(path, channels, width, height):
    values = np.fromfile(path, dtype="<u2").reshape(channels, height, width)
    return values[0] if channels == 1 else values


def check_astropy(path, expected_path, channels, width, height):
    from astropy.io import fits
    expected = read_expected(expected_path, int(channels), int(width), int(height))
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        with fits.open(path) as hdus:
            hdus.verify("exception")
            data = np.array(hdus[0].data)
            header = hdus[0].header
    if data.dtype.kind == "f":
        data = np.round(data.astype(np.float64) * 65535)
    data = np.flip(data, axis=-2)  # bottom row first in the file
    if data.shape != expected.shape:
        print("shape %s, expected %s" % (data.shape, expected.shape))
        return 1
    diff = np.argwhere(data.astype(np.int64) != expected.astype(np.int64))
    if len(diff):
        print("%d values differ, first at %s" % (len(diff), diff[0]))
        return 1
    print("ok BITPIX=%s" % header["BITPIX"])
    return 0


def check_siril(path):
    from astropy.io import fits
    with fits.open(path) as hdus:
        data = np.array(hdus[0].data, dtype=np.float64)
    if hdus[0].header["BITPIX"] < 0:
        data = data * 65535
    with tempfile.TemporaryDirectory() as work:
        script = os.path.join(work, "stat.ssf")
        with open(script, "w") as f:
            f.write("requires 0.99.0\nload %s\nstat\n" % os.path.abspath(path))
        run = subprocess.run(["siril-cli", "-d", work, "-s", script], capture_output=True, text=True, timeout=300)
    lines = re.findall(r"(\w[\w&]*) layer: Mean: ([\d.]+), Median: ([\d.]+), Sigma: ([\d.]+).*Min: ([\d.]+), "
                       r"Max: ([\d.]+)", run.stdout)
    planes = [data] if data.ndim == 2 else list(data)
    if len(lines) != len(planes):
        print("siril-cli gave %d layers of statistics, expected %d:\n%s%s" % (len(lines), len(planes), run.stdout,
                                                                            run.stderr))
        return 1
    for (name, mean, median, sigma, low, high), plane in zip(lines, planes):
        used = plane[plane > 0]  # Siril leaves zero pixels out of its statistics
        ours = (used.mean(), np.median(used), used.std(), plane.min(), plane.max())
        theirs = tuple(float(v) for v in (mean, median, sigma, low, high))
        if any(abs(a - b) > max(1.0, abs(a) * 0.001) for a, b in zip(ours, theirs)):
            print("%s layer: siril %s, numpy %s" % (name, theirs, ours))
            return 1
    print("ok %d layers" % len(lines))
    return 0


def main():
    if sys.argv[1] == "write":
        return write(sys.argv[2])
    if sys.argv[1] == "astropy":
        return check_astropy(*sys.argv[2:7])
    if sys.argv[1] == "siril":
        return check_siril(sys.argv[2])
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main())
