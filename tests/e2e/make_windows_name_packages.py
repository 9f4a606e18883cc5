#!/usr/bin/env python3
"""Packages made by Info-ZIP whose names a ZIP may hold but a Windows folder cannot, one case a package.

Each package holds the test viewer at its root, so that a launcher that passed over the names would start
it, and the case's files under "data". Names Linux can hold are packed as they are; the others are packed
under a placeholder of the same length, which is then rewritten in the local and the central header.

Usage: make_windows_name_packages.py <output folder> <password> <test viewer exe>

Writes <output folder>/<case>.qpk for each case below.
"""
import os
import shutil
import subprocess
import sys
import tempfile

VIEWER = "ORBIS-FIELDView.exe"

# case: [(name packed, name in the package or None for the same)], files in the order packed.
CASES = {
    "same-name": [("data/dup.bin", None), ("data/dupX.bi", "data/dup.bin")],
    "case-only": [("data/Case.bin", None), ("data/case.bin", None)],
    "backslash": [("data/dup.bin", None), ("data/dupX.bi", "data\\dup.bin")],
    "file-and-folder": [("data/node", None), ("data/nodX/x.txt", "data/node/x.txt")],
    "device-aux": [("data/AUX", None)],
    "device-nul-txt": [("data/nul.txt", None)],
    "device-com1-log": [("data/COM1.log", None)],
    "device-with-space": [("data/con .txt", None)],
    "reserved-colon": [("data/a:b.txt", None)],
    "reserved-control": [("data/tab\tname.txt", None)],
    "trailing-dot": [("data/name.", None)],
    "trailing-space": [("data/folder /x.txt", None)],
    # 241 bytes: sound alone, too long below any temporary folder of the tests.
    "long-path": [("data/" + "p" * 100 + "/" + "q" * 100 + "/" + "r" * 34, None)],
    "short-name-alias": [("data/longfilename.txt", None), ("data/LONGFI~1.TXT", None)],
}


def make_case(out, password, viewer, name, files):
    package = os.path.join(out, name + ".qpk")
    with tempfile.TemporaryDirectory() as tree:
        shutil.copyfile(viewer, os.path.join(tree, VIEWER))
        for i, (packed, _) in enumerate(files):
            path = os.path.join(tree, packed)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(("entry %d of %s\n" % (i, name)).encode() * (1000 * (i + 1)))
        if os.path.exists(package):
            os.remove(package)
        # -D: file entries only; the viewer first.
        subprocess.run(["zip", "-q", "-X", "-D", "-P", password, package, VIEWER]
                       + [packed for packed, _ in files], cwd=tree, check=True)
    data = open(package, "rb").read()
    for packed, stored in files:
        if stored is None:
            continue
        old, new = packed.encode(), stored.encode()
        assert len(old) == len(new) and data.count(old) == 2, (name, packed)
        data = data.replace(old, new)
    with open(package, "wb") as f:
        f.write(data)


def main():
    out, password, viewer = sys.argv[1:4]
    os.makedirs(out, exist_ok=True)
    for name, files in CASES.items():
        make_case(out, password, viewer, name, files)


if __name__ == "__main__":
    main()
