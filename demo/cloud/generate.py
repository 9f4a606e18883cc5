#!/usr/bin/env python3
"""Generates the demo package's data: a surveyed site as a coloured point cloud, and its data profile.

The site: rolling terrain coloured by height, a two-storey house with windows, a door and a gable roof on
a levelled pad, a road with its markings, and trees. Every run gives the same bytes (fixed seed).

Writes into the output folder:
  points.bin   "OFPC", point count (uint32 LE), then per point x, y, z (float32 LE, metres, z up) and
               red, green, blue (one byte each)
  profile.ini  the data profile: one count per section
"""
import argparse
import math
import os
import random
import struct

SEED = 20261212
RECORD = struct.Struct("<fffBBB")

HALF_SIZE = 80.0           # the site is 160 m square, centred on the origin
TERRAIN_POINTS = 200_000

HOUSE_CENTRE = (8.0, -16.0)
HOUSE_ANGLE = math.radians(18)
HOUSE_LENGTH, HOUSE_WIDTH = 24.0, 14.0
STOREY = 3.2
WALL_HEIGHT = 2 * STOREY
ROOF_RISE = 4.0
EAVES = 0.6
PAD_MARGIN = 6.0
SURFACE_DENSITY = 22.0     # points per square metre on the house

ROAD_HALF_WIDTH = 3.5
ROAD_SHOULDER = 4.0


def road_centre_y(x):
    return 22.0 + 10.0 * math.sin(x / 30.0)


def natural_height(x, y):
    hills = (9.0 * math.exp(-((x - 45) ** 2 + (y - 40) ** 2) / (2 * 22.0 ** 2))
             + 6.0 * math.exp(-((x + 50) ** 2 + (y + 35) ** 2) / (2 * 20.0 ** 2))
             + 4.0 * math.exp(-((x + 35) ** 2 + (y - 55) ** 2) / (2 * 16.0 ** 2)))
    undulation = 0.9 * math.sin(x / 12.0) * math.cos(y / 16.0) + 0.3 * math.sin((x + 2 * y) / 7.0)
    return hills + undulation + 0.02 * x


def smoothstep(edge0, edge1, v):
    t = min(max((v - edge0) / (edge1 - edge0), 0.0), 1.0)
    return t * t * (3 - 2 * t)


def to_house(x, y):
    """Site coordinates into the house's frame: u along its length, v across, both from its centre."""
    dx, dy = x - HOUSE_CENTRE[0], y - HOUSE_CENTRE[1]
    c, s = math.cos(HOUSE_ANGLE), math.sin(HOUSE_ANGLE)
    return dx * c + dy * s, -dx * s + dy * c


def from_house(u, v):
    c, s = math.cos(HOUSE_ANGLE), math.sin(HOUSE_ANGLE)
    return HOUSE_CENTRE[0] + u * c - v * s, HOUSE_CENTRE[1] + u * s + v * c


PAD_HEIGHT = natural_height(*HOUSE_CENTRE)


def ground_height(x, y):
    """The terrain as built: the house pad levelled, the road cut level across."""
    h = natural_height(x, y)
    u, v = to_house(x, y)
    outside = max(abs(u) - HOUSE_LENGTH / 2, abs(v) - HOUSE_WIDTH / 2, 0.0)
    h += (PAD_HEIGHT - h) * (1 - smoothstep(0, PAD_MARGIN, outside))
    centre_y = road_centre_y(x)
    across = abs(y - centre_y) - ROAD_HALF_WIDTH
    road = natural_height(x, centre_y)
    return h + (road - h) * (1 - smoothstep(0, ROAD_SHOULDER, max(across, 0.0)))


def jitter(rng, colour, amount):
    return tuple(min(max(int(c + rng.uniform(-amount, amount)), 0), 255) for c in colour)


def height_colour(z):
    stops = [(-2.0, (58, 102, 48)), (2.0, (92, 138, 60)), (6.0, (140, 160, 80)),
             (9.0, (168, 146, 98)), (13.0, (214, 204, 184))]
    if z <= stops[0][0]:
        return stops[0][1]
    for (z0, c0), (z1, c1) in zip(stops, stops[1:]):
        if z <= z1:
            t = (z - z0) / (z1 - z0)
            return tuple(int(a + (b - a) * t) for a, b in zip(c0, c1))
    return stops[-1][1]


def road_colour(x, y):
    across = y - road_centre_y(x)
    if abs(abs(across) - (ROAD_HALF_WIDTH - 0.3)) < 0.08:
        return (235, 235, 230)                          # edge lines
    if abs(across) < 0.08 and (x % 6.0) < 3.0:
        return (235, 235, 230)                          # dashed centre line
    return (72, 72, 76)


def terrain(rng, out):
    for _ in range(TERRAIN_POINTS):
        x = rng.uniform(-HALF_SIZE, HALF_SIZE)
        y = rng.uniform(-HALF_SIZE, HALF_SIZE)
        u, v = to_house(x, y)
        if abs(u) < HOUSE_LENGTH / 2 and abs(v) < HOUSE_WIDTH / 2:
            continue                                    # under the roof the scanner sees no ground
        z = ground_height(x, y)
        if abs(y - road_centre_y(x)) < ROAD_HALF_WIDTH:
            out.append((x, y, z, jitter(rng, road_colour(x, y), 8)))
        else:
            out.append((x, y, z + rng.uniform(0, 0.05), jitter(rng, height_colour(z), 14)))


def in_opening(along, height, wall_length, with_door):
    """Windows on both storeys every 3.5 m; the front wall has a door in its middle."""
    if with_door and abs(along - wall_length / 2) < 0.55 and height < 2.2:
        return "door"
    slot = (along - 1.75) % 3.5
    if along < 1.0 or along > wall_length - 1.0 or not (1.05 < slot < 2.45):
        return None
    for floor in (0.0, STOREY):
        if floor + 0.9 < height < floor + 2.2:
            return "window"
    return None


def walls(rng, out):
    wall_colour = (226, 214, 188)
    sides = [  # start corner (u, v), direction (du, dv), length, has the door
        ((-HOUSE_LENGTH / 2, -HOUSE_WIDTH / 2), (1, 0), HOUSE_LENGTH, True),
        ((HOUSE_LENGTH / 2, -HOUSE_WIDTH / 2), (0, 1), HOUSE_WIDTH, False),
        ((HOUSE_LENGTH / 2, HOUSE_WIDTH / 2), (-1, 0), HOUSE_LENGTH, False),
        ((-HOUSE_LENGTH / 2, HOUSE_WIDTH / 2), (0, -1), HOUSE_WIDTH, False),
    ]
    for (u0, v0), (du, dv), length, with_door in sides:
        gable = du == 0                                  # the short walls rise to the ridge
        top = WALL_HEIGHT + (ROOF_RISE if gable else 0)
        for _ in range(int(length * top * SURFACE_DENSITY)):
            along = rng.uniform(0, length)
            height = rng.uniform(0, top)
            if gable and height > WALL_HEIGHT + ROOF_RISE * (1 - abs(along - length / 2) / (length / 2)):
                continue
            opening = in_opening(along, height, length, with_door)
            if opening == "window" and rng.random() > 0.08:
                continue                                # glass returns few points
            colour = {"door": (110, 72, 44), "window": (70, 96, 120)}.get(opening, wall_colour)
            x, y = from_house(u0 + du * along, v0 + dv * along)
            out.append((x, y, PAD_HEIGHT + height, jitter(rng, colour, 10)))


def roof(rng, out):
    half_width = HOUSE_WIDTH / 2 + EAVES
    slope = math.hypot(half_width, ROOF_RISE * half_width / (HOUSE_WIDTH / 2))
    length = HOUSE_LENGTH + 2 * EAVES
    for side in (-1, 1):
        shade = (168, 64, 46) if side < 0 else (140, 52, 40)
        for _ in range(int(length * slope * SURFACE_DENSITY)):
            u = rng.uniform(-length / 2, length / 2)
            v = rng.uniform(0, half_width)
            z = PAD_HEIGHT + WALL_HEIGHT + ROOF_RISE * (1 - v / (HOUSE_WIDTH / 2))
            colour = shade if (v % 0.4) > 0.05 else (110, 40, 32)   # rows of tiles
            x, y = from_house(u, side * v)
            out.append((x, y, z, jitter(rng, colour, 10)))


def tree(rng, out, x, y):
    base = ground_height(x, y)
    trunk_height = rng.uniform(2.0, 3.5)
    radius = rng.uniform(2.0, 3.6)
    for _ in range(int(trunk_height * 60)):
        a = rng.uniform(0, 2 * math.pi)
        out.append((x + 0.22 * math.cos(a), y + 0.22 * math.sin(a), base + rng.uniform(0, trunk_height),
                    jitter(rng, (92, 66, 42), 10)))
    centre_z = base + trunk_height + radius * 0.8
    leaf = (rng.randint(40, 70), rng.randint(100, 140), rng.randint(34, 56))
    for _ in range(int(radius * radius * 70)):
        # Points on a slightly ragged ellipsoid, denser near its surface as a scan of foliage is.
        a = rng.uniform(0, 2 * math.pi)
        cz = rng.uniform(-1, 1)
        r = radius * (1 - rng.random() ** 3 * 0.5)
        s = math.sqrt(1 - cz * cz)
        out.append((x + r * s * math.cos(a), y + r * s * math.sin(a), centre_z + r * cz * 0.85,
                    jitter(rng, leaf, 18)))


def trees(rng, out):
    for x in range(-72, 73, 12):                       # an avenue on the north side of the road
        tree(rng, out, x + rng.uniform(-1.5, 1.5), road_centre_y(x) + ROAD_HALF_WIDTH + 5 + rng.uniform(0, 2))
    placed = 0
    while placed < 22:                                   # a scattered copse on the western hill
        x, y = rng.uniform(-75, -25), rng.uniform(-72, -5)
        u, v = to_house(x, y)
        if abs(u) < HOUSE_LENGTH / 2 + 8 and abs(v) < HOUSE_WIDTH / 2 + 8:
            continue
        tree(rng, out, x, y)
        placed += 1


def write_points(path, points):
    data = bytearray(b"OFPC" + struct.pack("<I", len(points)))
    data += b"".join(RECORD.pack(x, y, z, *colour) for x, y, z, colour in points)
    with open(path, "wb") as f:
        f.write(data)


def write_profile(path, point_count):
    sections = [("PCTree", "AllCount", point_count), ("Surface", "TinCount", 0),
                ("Doryo", "MeshCount", 0), ("OrthoImage", "OrthoImageDataCount", 0)]
    text = "".join(f"[{section}]\r\n{key}={value}\r\n" for section, key, value in sections)
    with open(path, "w", encoding="ascii", newline="") as f:
        f.write(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("output_folder")
    folder = parser.parse_args().output_folder
    rng = random.Random(SEED)
    points = []
    terrain(rng, points)
    walls(rng, points)
    roof(rng, points)
    trees(rng, points)
    os.makedirs(folder, exist_ok=True)
    write_points(os.path.join(folder, "points.bin"), points)
    write_profile(os.path.join(folder, "profile.ini"), len(points))
    print(f"generate.py: {len(points)} points into {folder}")


if __name__ == "__main__":
    main()
