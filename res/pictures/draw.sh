#!/usr/bin/env bash
# Draws the launcher's pictures (ImageMagick 6 or 7) and packs them with pack.py (Python 3) into the files
# the resource scripts name. The outputs are committed, so a build needs neither tool; run this after
# changing a design.
#   banner_ja.bmp    556x66, 24 bits: orange pattern, point-cloud mark, product name
#   banner_en_gb.bmp 556x60, 24 bits: the orange pattern alone
#   logo_ja.bmp      267x44, 8 bits with palette: the product name, black on white
#   ofviewopen.ico   24, 32, 48, 256, 16 px, 32 bits each
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
convert=$(command -v magick || command -v convert) || { echo "draw.sh: ImageMagick is not installed" >&2; exit 1; }
font=${OFVIEW_PICTURE_FONT:-DejaVu-Sans-Bold}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

orange=#F08300
orange_dark=#C85A00

# The point-cloud mark: rows of dots widening downwards, like a scanned mound, with the scanner's arc above.
# $1: size of the square it fills, $2: dot colour. Prints MVG.
mark_mvg() {
    awk -v s="$1" -v c="$2" 'BEGIN {
        printf "fill %s stroke none\n", c
        rows = 4
        for (r = 0; r < rows; r++) {
            n = r + 1; y = s * (0.42 + r * 0.15); spacing = s * 0.19
            rad = s * (0.038 + r * 0.006)
            for (i = 0; i < n; i++) {
                x = s / 2 + (i - (n - 1) / 2) * spacing
                printf "circle %.2f,%.2f %.2f,%.2f\n", x, y, x + rad, y
            }
        }
        # The arc as a filled band between two radii.
        printf "polygon"
        for (a = 215; a <= 325; a += 5) arc_point(s, 0.32, a)
        for (a = 325; a >= 215; a -= 5) arc_point(s, 0.275, a)
        printf "\n"
    }
    function arc_point(s, radius, degrees) {
        printf " %.2f,%.2f", s / 2 + s * radius * cos(degrees * 3.14159265 / 180),
            s * 0.46 + s * radius * sin(degrees * 3.14159265 / 180)
    }'
}

# The 16 px icon is drawn on the pixel grid so it stays crisp: 2x2 dots in rows of 1 to 4, no arc (it
# would only blur at this size).
icon16_mvg() {
    cat <<MVG
fill $orange stroke none roundrectangle 0,0 15,15 3,3
fill white
rectangle 7,3 8,4
rectangle 5,6 6,7
rectangle 9,6 10,7
rectangle 3,9 4,10
rectangle 7,9 8,10
rectangle 11,9 12,10
rectangle 1,12 2,13
rectangle 5,12 6,13
rectangle 9,12 10,13
rectangle 13,12 14,13
MVG
}

# The icon's background for sizes above 16 px: an orange rounded square with a darker rim.
frame_mvg() { # $1: size
    awk -v s="$1" -v fill="$orange" -v rim="$orange_dark" 'BEGIN {
        p = s * 0.03
        printf "fill %s stroke %s stroke-width %.2f\n", fill, rim, s / 48
        printf "roundrectangle %.2f,%.2f %.2f,%.2f %.2f,%.2f\n", p, p, s - 1 - p, s - 1 - p, s * 0.18, s * 0.18
    }'
}

icon_rgba() { # $1: size -> $work/icon$1.rgba
    local s=$1 mvg
    if [ "$s" -le 16 ]; then
        mvg=$(icon16_mvg)
    else
        mvg="$(frame_mvg "$s")
$(mark_mvg "$s" white)"
    fi
    "$convert" -size "${s}x${s}" xc:none -draw "$mvg" -depth 8 "$work/icon$s.png"
    "$convert" "$work/icon$s.png" -depth 8 "rgba:$work/icon$s.rgba"
}

# The orange pattern: a gradient from light to deep orange under a field of faint dots that brighten to
# the right, like a point cloud thinning out.
pattern_png() { # $1: width, $2: height, $3: output
    local dots
    dots=$(awk -v w="$1" -v h="$2" 'BEGIN {
        for (y = 4; y < h; y += 8)
            for (x = 4 + (y % 16 == 4 ? 0 : 4); x < w; x += 8)
                printf "fill rgba(255,255,255,%.2f) circle %d,%d %.1f,%d\n", 0.05 + 0.25 * x / w, x, y, x + 1.3, y
    }')
    "$convert" -size "$2x$1" gradient:'#F7A21B'-'#E56A00' -rotate -90 -draw "$dots" -alpha off "$3"
}

pattern_png 556 66 "$work/banner_ja.png"
"$convert" "$work/banner_ja.png" \
    \( -size 64x64 xc:none -draw "$(mark_mvg 64 white)" \) -geometry +10+0 -composite \
    -font "$font" -pointsize 30 -fill white -annotate +80+45 'ORBIS-FIELD' \
    -alpha off -depth 8 "rgb:$work/banner_ja.rgb"
python3 "$here/pack.py" bmp24 556 66 "$work/banner_ja.rgb" "$here/banner_ja.bmp"

pattern_png 556 60 "$work/banner_en_gb.png"
"$convert" "$work/banner_en_gb.png" -depth 8 "rgb:$work/banner_en_gb.rgb"
python3 "$here/pack.py" bmp24 556 60 "$work/banner_en_gb.rgb" "$here/banner_en_gb.bmp"

"$convert" -size 267x44 xc:white -font "$font" -pointsize 28 -fill black -gravity west \
    -annotate +8+0 'ORBIS-FIELD' -colorspace Gray -depth 8 "gray:$work/logo_ja.gray"
python3 "$here/pack.py" bmp8 267 44 "$work/logo_ja.gray" "$here/logo_ja.bmp"

images=()
for size in 24 32 48 256 16; do
    icon_rgba "$size"
    images+=("$size:$work/icon$size.rgba")
done
python3 "$here/pack.py" ico "$here/ofviewopen.ico" "${images[@]}"
echo "draw.sh: pictures written to $here"
