#!/usr/bin/env python3
"""Reads written layered files back with psd-tools and compares them with what was written.

Usage: psd_read_back.py FOLDER

For every NAME.psd in FOLDER, NAME.rgba holds the canvas-sized RGBA bytes of its only layer
and NAME.rgb the RGB bytes of its composite. The file must open, hold one layer whose
pixels inside the layer's box equal those bytes, and carry that composite as its image
data. Prints one line per fault and exits 1 when there was any.
"""
import pathlib
import sys

import numpy
from psd_tools import PSDImage


def check(psd_path: pathlib.Path) -> list[str]:
    psd = PSDImage.open(psd_path)
    w, h = psd.width, psd.height
    layer_bytes = psd_path.with_suffix(".rgba").read_bytes()
    composite_bytes = psd_path.with_suffix(".rgb").read_bytes()
    if len(layer_bytes) != w * h * 4 or len(composite_bytes) != w * h * 3:
        return [f"{psd_path.name}: size {w}x{h} does not match the written canvas"]
    layers = list(psd)
    if len(layers) != 1:
        return [f"{psd_path.name}: {len(layers)} layers instead of 1"]
    faults = []
    expected = numpy.frombuffer(layer_bytes, dtype=numpy.uint8).reshape(h, w, 4)
    left, top, right, bottom = layers[0].bbox
    got = numpy.asarray(layers[0].topil().convert("RGBA"))
    if got.shape != (bottom - top, right - left, 4):
        faults.append(f"{psd_path.name}: layer box {layers[0].bbox} but pixels {got.shape}")
    elif not numpy.array_equal(got, expected[top:bottom, left:right]):
        faults.append(f"{psd_path.name}: layer pixels differ")
    composite = numpy.asarray(psd.topil().convert("RGB"))
    if not numpy.array_equal(composite, numpy.frombuffer(composite_bytes, dtype=numpy.uint8).reshape(h, w, 3)):
        faults.append(f"{psd_path.name}: composite differs")
    return faults


def main() -> int:
    folder = pathlib.Path(sys.argv[1])
    files = sorted(folder.glob("*.psd"))
    if not files:
        print(f"no layered files in {folder}")
        return 1
    faults = []
    for path in files:
        try:
            faults += check(path)
        except Exception as error:  # a file psd-tools cannot open is a fault like any other
            faults.append(f"{path.name}: {type(error).__name__}: {error}")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
