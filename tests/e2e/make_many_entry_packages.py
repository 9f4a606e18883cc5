#!/usr/bin/env python3
"""Packages of many entries made by Info-ZIP (file entries only, -D): exactly 65,535 entries, which the
classic end record also writes for "more", and 70,000, counted only in the Zip64 end record.

Each holds the test viewer at its root and small files in nested folders, each its own number.

Usage: make_many_entry_packages.py <output folder> <password> <test viewer exe>

Writes <output folder>/many-<count>.qpk and many-<count>.txt, the files the viewer must find, in the test
viewer's own listing form: "file\t<size>\t<crc32 hex>\t<name>" per line, "\\" between folders.
"""
import os
import shutil
import subprocess
import sys
import zlib

VIEWER = "ORBIS-FIELDView.exe"
COUNTS = [65535, 70000]


def main():
    out, password, viewer = sys.argv[1:4]
    tree = os.path.join(out, "tree")
    shutil.rmtree(tree, ignore_errors=True)
    os.makedirs(tree)
    shutil.copyfile(viewer, os.path.join(tree, VIEWER))
    rows = [(VIEWER, open(viewer, "rb").read())]
    for i in range(max(COUNTS) - 1):
        name = "d%d/s%d/f%d.txt" % (i // 1000, i // 100 % 10, i)
        data = b"entry %d\n" % i
        path = os.path.join(tree, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        rows.append((name, data))
    for count in COUNTS:
        package = os.path.join(out, "many-%d.qpk" % count)
        if os.path.exists(package):
            os.remove(package)
        names = "\n".join(name for name, _ in rows[:count]) + "\n"
        subprocess.run(["zip", "-q", "-X", "-D", "-P", password, "-@", package], cwd=tree,
                       input=names.encode(), check=True)
        with open(os.path.join(out, "many-%d.txt" % count), "wb") as f:
            for name, data in rows[:count]:
                f.write(b"file\t%d\t%08x\t%s\n" % (len(data), zlib.crc32(data), name.replace("/", "\\").encode()))
    shutil.rmtree(tree)


if __name__ == "__main__":
    main()
