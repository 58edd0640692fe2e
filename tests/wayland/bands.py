# Finds irg2008's window in a screenshot (a binary PPM on standard input) and
# checks its four bands as they are drawn under X: raised bevels 3 pixels
# wide, light above and left, shadow below and right, white surfaces, the
# strip of button face under the command band. Prints "ok"/"FAIL" lines and
# where the window's client area is; exit status 1 when the window is not
# found or a check fails.
import os
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from checks import expect, fail, finish  # noqa: E402

LIGHT, SHADOW, FACE, WHITE = (255, 255, 255), (0x6A, 0x68, 0x64), (0xD4, 0xD0, 0xC8), (255, 255, 255)
# The client area's width: 273, or what a wide result grew it to (argument).
WIDTH, HEIGHT = (int(sys.argv[1]) if len(sys.argv) > 1 else 273), 192
# band: name, first and last client row; a grown window widens the first three
BANDS = [("title", 0, 40), ("input", 40, 111), ("result", 112, 152), ("commands", 153, 188)]
if WIDTH != 273:
    BANDS = BANDS[:3]


def read_ppm(data):
    fields, pos = [], 0
    while len(fields) < 4:  # magic, width, height, maximum, each after blanks or comments
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    if fields[0] != b"P6" or fields[3] != b"255":
        sys.exit("bands.py: want an 8-bit binary PPM")
    return int(fields[1]), int(fields[2]), data[pos + 1:]


width, height, pixels = read_ppm(sys.stdin.buffer.read())


def at(x, y):
    i = 3 * (y * width + x)
    return tuple(pixels[i:i + 3])


def colours(x, y, w, h):
    return {at(x + i, y + j) for j in range(h) for i in range(w)}


def find_window():
    """The client area's top left: the title band's top row, 272 light pixels
    with the shadow of its right bevel after them."""
    for y in range(height - HEIGHT + 1):
        run = 0
        for x in range(width):
            run = run + 1 if at(x, y) == LIGHT else 0
            if run == WIDTH - 1 and x + 1 < width and at(x + 1, y) == SHADOW:
                left = x - run + 1
                if left + WIDTH <= width and at(left, y + 3) == LIGHT:
                    return left, y
    return None


origin = find_window()
if origin is None:
    fail("no window with the title band's top bevel in the screenshot")
    finish()
ox, oy = origin
print(f"window client area at {ox},{oy}")
for name, top, bottom in BANDS:
    last = 39 if name == "title" else bottom  # the input band covers the title's last row
    expect(f"{name} band: top bevel light", colours(ox + 3, oy + top, WIDTH - 6, 3), {LIGHT})
    expect(f"{name} band: bottom bevel shadow", colours(ox + 3, oy + bottom - 2, WIDTH - 6, last - bottom + 3), {SHADOW})
    expect(f"{name} band: left bevel light", colours(ox, oy + top + 3, 3, bottom - top - 5), {LIGHT})
    expect(f"{name} band: right bevel shadow", colours(ox + WIDTH - 3, oy + top + 3, 3, bottom - top - 5), {SHADOW})
expect("the band surface is white", colours(ox + 3, oy + 3, 10, 10), {WHITE})
expect("rows 189-191 are button face", colours(ox, oy + 189, WIDTH, 3), {FACE})
red = {(x, y) for y in range(oy, oy + HEIGHT) for x in range(ox, ox + WIDTH) if at(x, y)[0] > 200 and max(at(x, y)[1:]) < 80}
expect("the title band shows red text", any(oy + 3 <= y < oy + 38 for _, y in red), True)
expect("the result band shows red text", any(oy + 115 <= y < oy + 150 for _, y in red), True)
finish()
