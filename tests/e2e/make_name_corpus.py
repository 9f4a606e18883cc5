#!/usr/bin/env python3
"""Packages of one viewer tree with Japanese names, made by other ZIP producers than ours.

The tree holds code page 932 names whose trail byte looks like ASCII punctuation (0x5C above all), at
several depths, a sibling that shares a folder's first character, half-width katakana and an empty folder.

Usage: make_name_corpus.py <output folder> <password> <test viewer exe>

Writes into the output folder:
  infozip.qpk      Info-ZIP zip, code page 932 names, with folder entries ("表/")
  infozip-D.qpk    the same without folder entries (-D)
  7z-cp932.qpk     7-Zip, ZipCrypto, code page 932 names
  7z-utf8.qpk      7-Zip, ZipCrypto, UTF-8 names (general-purpose bit 11)
  infozip-utf8.qpk Info-ZIP zip in a UTF-8 locale: UTF-8 names, flagged as such
  tree-utf8/       the tree with UTF-8 names, as a Windows program sees it under Wine, for qpkpack
  manifest.txt     each file the viewer must find, in the test viewer's own listing form:
                   "file\t<size>\t<crc32 hex>\t<name>" per line, the name last, in code page 932 with "\\"
                   separators (a tab is never a trail byte)
"""
import os
import shutil
import subprocess
import sys
import tempfile
import zlib

VIEWER = "ORBIS-FIELDView.exe"

# Folders first, files after; "/" separates.
FOLDERS = [
    "DataF",
    "Win32",
    "表",                      # 95 5C
    "表/ソフト",               # ソ 83 5C
    "表/ソフト/十",            # 8F 5C
    "表示",                    # shares 表 with the folder above
    "ポ榎/ァ院",               # '|' 0x7C, '@' 0x40
    "ゼ閏ゾ馨",                # '[' 0x5B, ']' 0x5D
    "ﾃﾞｰﾀ",                   # half-width katakana: single bytes A1-DF
    "空",                      # stays empty
]
FILES = {
    "DataF/profile.ini": b"[Points]\r\nCount=1000\r\n",
    "表/ソフト/予定表": b"a file whose own name ends in 0x5C",
    "表/ソフト/能.txt": b"",
    "表/ソフト/十/点群.bin": bytes((i * 7919) % 251 for i in range(200000)),
    "表示/点群.txt": b"the sibling of \x95\x5c\r\n" * 300,
    "ポ榎/ァ院/ボ閲マ厭チ柿.dat": b"{}`" * 1000,
    "ゼ閏ゾ馨/ソ": b"\x00\x01\x02",
    "ﾃﾞｰﾀ/ｿﾌﾄ.txt": b"half-width katakana",
}


def make_tree(root, encode, viewer):
    for folder in FOLDERS:
        os.makedirs(os.path.join(root, encode(folder)), exist_ok=True)
    for name, data in FILES.items():
        with open(os.path.join(root, encode(name)), "wb") as f:
            f.write(data)
    for folder in (b"", b"Win32"):
        shutil.copyfile(viewer, os.path.join(root, folder, VIEWER.encode()))


def manifest(viewer):
    with open(viewer, "rb") as f:
        exe = f.read()
    rows = [(n.replace("/", "\\").encode("cp932"), d) for n, d in FILES.items()]
    rows += [(VIEWER.encode(), exe), (b"Win32\\" + VIEWER.encode(), exe)]
    return b"".join(b"file\t%d\t%08x\t%s\n" % (len(d), zlib.crc32(d), n) for n, d in sorted(rows))


def run(args, cwd, env_locale):
    env = dict(os.environ, LC_ALL=env_locale, LANG=env_locale)
    subprocess.run(args, cwd=cwd, env=env, check=True, stdout=subprocess.DEVNULL)


def main():
    out, password, viewer = sys.argv[1:4]
    os.makedirs(out, exist_ok=True)
    for name in os.listdir(out):
        path = os.path.join(out, name)
        shutil.rmtree(path) if os.path.isdir(path) else os.remove(path)
    out = os.path.abspath(out)
    with tempfile.TemporaryDirectory() as stage:
        sjis = os.path.join(stage, "sjis").encode()
        make_tree(sjis, lambda n: n.encode("cp932"), viewer)
        # In the C locale both tools store the names' bytes as they are, without the UTF-8 flag.
        run(["zip", "-q", "-X", "-r", "-P", password, os.path.join(out, "infozip.qpk"), "."], sjis, "C")
        run(["zip", "-q", "-X", "-r", "-D", "-P", password, os.path.join(out, "infozip-D.qpk"), "."], sjis, "C")
        run(["7z", "a", "-bd", "-tzip", "-mem=ZipCrypto", "-p" + password,
             os.path.join(out, "7z-cp932.qpk"), "."], sjis, "C")
    utf8 = os.path.join(out, "tree-utf8").encode()
    make_tree(utf8, lambda n: n.encode("utf-8"), viewer)
    run(["7z", "a", "-bd", "-tzip", "-mcu=on", "-mem=ZipCrypto", "-p" + password,
         os.path.join(out, "7z-utf8.qpk"), "."], utf8, "C.UTF-8")
    run(["zip", "-q", "-X", "-r", "-P", password, os.path.join(out, "infozip-utf8.qpk"), "."], utf8, "C.UTF-8")
    with open(os.path.join(out, "manifest.txt"), "wb") as f:
        f.write(manifest(viewer))


if __name__ == "__main__":
    main()
