#!/usr/bin/env python3
"""Prints what psd-tools reads of a layered file: its layer names, bottom first, one a line,
then "ppi H V" from its resolution resource ("ppi none" without one).

Usage: psd_layers.py FILE. Exits 3 when psd-tools is not installed, 1 when the file does
not open.
"""
import sys

try:
    from psd_tools import PSDImage
except ImportError:
    print("psd-tools is not installed")
    sys.exit(3)

RESOLUTION_INFO = 1005


def main() -> int:
    try:
        psd = PSDImage.open(sys.argv[1])
        psd.topil()  # the composite must decode too
    except Exception as error:  # a file psd-tools cannot open is the fault under test
        print(f"{type(error).__name__}: {error}")
        return 1
    for layer in psd:
        print(layer.name)
    resources = psd.image_resources
    if RESOLUTION_INFO in resources:
        info = resources.get_data(RESOLUTION_INFO)
        print(f"ppi {info.horizontal / 65536:.3f} {info.vertical / 65536:.3f}")
    else:
        print("ppi none")
    return 0


if __name__ == "__main__":
    sys.exit(main())
