#!/usr/bin/env python3
"""Writes a benchmark input folder, the same bytes on every run.

  make_tree.py large <folder>          about 300 MB in 200 files: noise, text and point-like records
  make_tree.py small <folder> <count>  <count> files of 100 B to 8 KB in nested folders
  make_tree.py huge <folder>           one file of 1.5 GB of point-like records
  make_tree.py kinds <folder> <MB>     one file of each kind (noise, text, points) of <MB> MB
"""
import os
import random
import sys

WORDS = ("point cloud survey station terrain building facade roof scan level grid height colour "
         "intensity normal tile index bounds origin metre north east datum profile viewer").split()


def text_pool(rng, size):
    words = rng.choices(WORDS, k=size // 6)
    return (" ".join(words) + "\n").encode()[:size]


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data)


def content(rng, kind, size, pool):
    if kind == 0:  # noise: deflate cannot shrink it
        return rng.randbytes(size)
    if kind == 1:  # text: shrinks to about a quarter
        start = rng.randrange(len(pool) - size) if len(pool) > size else 0
        return (pool[start:] + pool)[:size]
    # point-like records: few distinct byte values, shrinks to about two thirds
    table = bytes((b % 32) * 7 for b in range(256))
    return rng.randbytes(size).translate(table)


def large(folder):
    rng = random.Random(300)
    pool = text_pool(rng, 4 << 20)
    folders = ["bin", "data/cloud", "data/cloud/tiles", "data/textures", "doc", "Win32"]
    for i in range(200):
        size = rng.randrange(500_000, 2_500_000)
        write(os.path.join(folder, folders[i % len(folders)], f"part{i:03}.dat"), content(rng, i % 3, size, pool))


def small(folder, count):
    rng = random.Random(count)
    pool = text_pool(rng, 1 << 20)
    for i in range(count):
        sub = f"d{i // 1000}/s{i // 100 % 10}/t{i // 10 % 10}"
        size = rng.randrange(100, 8000)
        write(os.path.join(folder, sub, f"file{i}.txt"), content(rng, i % 3, size, pool))


def huge(folder):
    rng = random.Random(1500)
    os.makedirs(os.path.join(folder, "data"), exist_ok=True)
    chunk = 16 << 20
    # Written a chunk at a time: the whole file would not fit in memory twice.
    with open(os.path.join(folder, "data", "scan.pts"), "wb") as out:
        for _ in range(1536 * (1 << 20) // chunk):
            out.write(content(rng, 2, chunk, b""))


def kinds(folder, megabytes):
    rng = random.Random(megabytes)
    size = megabytes << 20
    pool = text_pool(rng, size + (1 << 20))
    for kind, name in enumerate(("noise.dat", "text.dat", "points.dat")):
        write(os.path.join(folder, name), content(rng, kind, size, pool))


if __name__ == "__main__":
    if sys.argv[1:2] == ["large"] and len(sys.argv) == 3:
        large(sys.argv[2])
    elif sys.argv[1:2] == ["small"] and len(sys.argv) == 4:
        small(sys.argv[2], int(sys.argv[3]))
    elif sys.argv[1:2] == ["huge"] and len(sys.argv) == 3:
        huge(sys.argv[2])
    elif sys.argv[1:2] == ["kinds"] and len(sys.argv) == 4:
        kinds(sys.argv[2], int(sys.argv[3]))
    else:
        sys.exit(__doc__)
