"""Board art: pieces, specials, power-ups, projectiles and the level tile set (68-unit cells)."""
import math

from svgkit import (COLORS, INK, circle_path, eyes, glossy, group, rounded_poly, rrect, shape,
                    shine, star_points, svg, text, uid, f)

CELL = 68
# Colour index 1..6 as the board counts them: 1 red, 2 green, 3 orange, 4 yellow, 5 cyan, 6 pink.
PIECE_COLORS = ["red", "green", "orange", "yellow", "cyan", "pink"]


def piece_shape(k):
    """Outline path, face centre and glint of colour piece k (1-6). Every colour has its own
    silhouette so that the board reads without colour: heart, triangle, square, star, drop,
    circle."""
    if k == 1:
        d = ("M34 58 C20 48 7 38 8 24 C9 13 20 8 28 12 C31 13.5 33 16 34 18 C35 16 37 13.5 40 12 "
             "C48 8 59 13 60 24 C61 38 48 48 34 58 Z")
        return d, (34, 31), (21, 20, 7, 4.5)
    if k == 2:
        d = rounded_poly([(34, 7), (62, 57), (6, 57)], 9)
        return d, (34, 42), (25, 30, 6, 3.5)
    if k == 3:
        d = rrect(9, 9, 50, 50, 11)
        return d, (34, 35), (20, 19, 8, 4.5)
    if k == 4:
        d = rounded_poly(star_points(34, 36, 30, 14), 3.5)
        return d, (34, 38), (25, 24, 5, 3)
    if k == 5:
        d = "M34 5 C41 18 57 30 57 43 C57 56 46 62 34 62 C22 62 11 56 11 43 C11 30 27 18 34 5 Z"
        return d, (34, 45), (23, 37, 4.5, 7)
    d = circle_path(34, 34, 26)
    return d, (34, 35), (23, 22, 8, 5)


def colour_piece(k):
    d, (fx, fy), glint = piece_shape(k)
    return shape(d, PIECE_COLORS[k - 1], glint) + eyes(fx, fy)


def little_piece(k):
    """A small piece: the colour's shape at 60 %, with a sparkle, so it reads as 'not grown'."""
    body = group(colour_piece(k), "translate(34 36) scale(0.6) translate(-34 -34)")
    spark = rounded_poly(star_points(52, 16, 8, 2.5, 4, -90), 1)
    return body + f'<path d="{spark}" fill="#FFFFFF" stroke="{INK}" stroke-width="1.5"/>'


GHOST_D = ("M12 60 V32 C12 18 22 8 34 8 C46 8 56 18 56 32 V60 Q52 54 48 60 Q44 54 40 60 "
           "Q36 54 34 60 Q30 54 26 60 Q22 54 18 60 Q15 55 12 60 Z")


def ghost(k, stunned=False):
    col = PIECE_COLORS[k - 1]
    light = COLORS[col][0]
    body = shape(GHOST_D, (light, COLORS[col][1], COLORS[col][2]), (23, 20, 6, 4), opacity=0.93)
    mark = group(colour_piece(k), "translate(34 47) scale(0.28) translate(-34 -34)")
    mouth = f'<circle cx="34" cy="37.5" r="2.4" fill="{INK}"/>' if stunned else ""
    return body + eyes(34, 28, 7, 3.4, 4.4, stunned) + mouth + mark


def blocker(layers):
    """Layered stone: one ring per layer left (19: three, 25: two, 26: one and cracked)."""
    out = [glossy(rrect(5, 5, 58, 58, 12), "stone")]
    tones = ["#A9A4C6", "#C6C2DE"]
    for i in range(layers - 1):
        inset = 12 + i * 8
        out.append(f'<path d="{rrect(inset, inset, 68 - 2 * inset, 68 - 2 * inset, 9 - i * 2)}" '
                   f'fill="{tones[i]}" stroke="{INK}" stroke-width="2.2"/>')
    for (x, y) in ((12, 12), (56, 12), (12, 56), (56, 56)):
        out.append(f'<circle cx="{x}" cy="{y}" r="2.3" fill="#5A5676" stroke="{INK}" '
                   f'stroke-width="1"/>')
    if layers == 1:
        out.append(f'<path d="M20 14 L28 27 L23 34 L32 46 M48 54 L42 42 L49 33" fill="none" '
                   f'stroke="{INK}" stroke-width="2.2" stroke-linejoin="round" '
                   f'stroke-linecap="round"/>')
    if layers == 2:
        out.append(f'<path d="M46 8 L41 16 L45 21" fill="none" stroke="{INK}" stroke-width="2" '
                   f'stroke-linecap="round"/>')
    out.append(shine(19, 15, 8, 3, -20, 0.45))
    return "".join(out)


def ice():
    """A translucent sheet over the piece: it must let the frozen piece show through."""
    return (f'<path d="{rrect(3, 3, 62, 62, 10)}" fill="#CFF3FF" fill-opacity="0.5" '
            f'stroke="#4AA9D8" stroke-width="3"/>'
            f'<path d="{rrect(7, 7, 54, 54, 7)}" fill="none" stroke="#FFFFFF" stroke-width="1.5" '
            f'opacity="0.7"/>'
            f'<path d="M12 24 L24 12 M12 34 L34 12 M44 58 L58 44" stroke="#FFFFFF" '
            f'stroke-width="3.5" stroke-linecap="round" opacity="0.8"/>'
            f'<path d="M50 14 L44 22 L49 27 M16 50 L24 46" fill="none" stroke="#7FCDEE" '
            f'stroke-width="1.6" stroke-linecap="round"/>')


def stick(cracked):
    """A wall along the top edge of the cell (the level file's flags turn it to other edges)."""
    d = rrect(2, 1, 64, 13, 6.5)
    out = [shape(d, "wood", (16, 4.5, 9, 1.8), ink_w=2.5)]
    for x in (18, 34, 50):
        out.append(f'<circle cx="{x}" cy="7.5" r="1.8" fill="#7E4620"/>')
    if cracked:
        out.append(f'<path d="M30 1.5 L35 7 L31 13.5" fill="none" stroke="{INK}" '
                   f'stroke-width="2.4" stroke-linejoin="round"/>'
                   f'<path d="M44 2 L46 7" stroke="{INK}" stroke-width="1.6"/>')
    return "".join(out)


def gun(firing=False):
    """A cannon on a turret, aiming up (rotation 0 fires up)."""
    out = []
    if firing:
        out.append(f'<path d="{rounded_poly(star_points(34, 7, 12, 5, 7), 1.5)}" fill="#FFE066" '
                   f'stroke="{INK}" stroke-width="1.8"/>')
    out.append(shape(rrect(8, 34, 52, 26, 8), "stone", (18, 39, 7, 2.5, 0)))
    out.append(shape(rrect(23, 9, 22, 34, 5), "silver", (28, 22, 2.5, 9, 0), ink_w=2.6))
    out.append(f'<rect x="23" y="24" width="22" height="5" fill="#F2453D" stroke="{INK}" '
               f'stroke-width="2"/>')
    out.append(shape(rrect(20, 6, 28, 9, 3.5), "grey", None, ink_w=2.4, shadow=False))
    out.append(f'<ellipse cx="34" cy="10.5" rx="7" ry="2.2" fill="{INK}"/>')
    out.append(shape(circle_path(34, 46, 10), "red", (30, 42, 3.5, 2)))
    for x in (14, 54):
        out.append(f'<circle cx="{x}" cy="52" r="2.4" fill="#5A5676" stroke="{INK}" '
                   f'stroke-width="1.2"/>')
    return "".join(out)


def diamond():
    crown = "M20 12 H48 L60 26 L34 60 L8 26 Z"
    out = [shape(crown, ("#FFFFFF", "#D8F4FF", "#8FC8EE"), None)]
    out.append(f'<path d="M8 26 H60 M20 12 L27 26 L34 12 L41 26 L48 12 M27 26 L34 60 L41 26" '
               f'fill="none" stroke="#6FA6D0" stroke-width="1.6" stroke-linejoin="round"/>')
    out.append(f'<path d="M21 14 L26 24 L12 24 Z" fill="#FFFFFF" opacity="0.85"/>')
    out.append(f'<path d="{rounded_poly(star_points(52, 12, 7, 2, 4), 0.8)}" fill="#FFFFFF" '
               f'stroke="{INK}" stroke-width="1.2"/>')
    return "".join(out)


def key(scale=1.0):
    body = (shape(circle_path(18, 34, 12), "gold", (14, 28, 4, 2.5)) +
            f'<circle cx="18" cy="34" r="4.5" fill="#B36A00" stroke="{INK}" stroke-width="2"/>' +
            shape("M29 30 H60 V38 H56 V46 H50 V38 H46 V44 H40 V38 H29 Z", "gold", None,
                  ink_w=2.6))
    return group(body, f"translate(34 34) rotate(-35) scale({scale}) translate(-34 -34)")


def power_addnum():
    """31: a golden frame with plus marks in the corners; it peeks out round its piece."""
    out = [f'<path d="{rrect(2, 2, 64, 64, 14)}" fill="#FFE27A" fill-opacity="0.2" '
           f'stroke="{INK}" stroke-width="7"/>',
           f'<path d="{rrect(2, 2, 64, 64, 14)}" fill="none" stroke="#FFC93C" stroke-width="4"/>']
    for (x, y) in ((10, 10), (58, 10), (10, 58), (58, 58)):
        out.append(f'<circle cx="{x}" cy="{y}" r="7" fill="#FF9326" stroke="{INK}" '
                   f'stroke-width="2"/>'
                   f'<path d="M{x - 4} {y} H{x + 4} M{x} {y - 4} V{y + 4}" stroke="#FFFFFF" '
                   f'stroke-width="2.4" stroke-linecap="round"/>')
    return "".join(out)


def power_cross():
    """32: arrows to the four edges: it clears its row and its column."""
    out = [f'<circle cx="34" cy="34" r="22" fill="#9AF2FF" opacity="0.45"/>']
    arrow = "M34 1 L44 13 H38 V24 H30 V13 H24 Z"
    for a in (0, 90, 180, 270):
        out.append(group(shape(arrow, "cyan", None, ink_w=2.2, shadow=False),
                         f"rotate({a} 34 34)"))
    return "".join(out)


def power_colour():
    """33: a ring of the six colours: it takes every piece of one colour."""
    out = [f'<circle cx="34" cy="34" r="29" fill="none" stroke="{INK}" stroke-width="9.5"/>']
    for i, c in enumerate(PIECE_COLORS):
        a0, a1 = math.radians(-90 + i * 60), math.radians(-90 + (i + 1) * 60)
        x0, y0 = 34 + 29 * math.cos(a0), 34 + 29 * math.sin(a0)
        x1, y1 = 34 + 29 * math.cos(a1), 34 + 29 * math.sin(a1)
        out.append(f'<path d="M{f(x0)} {f(y0)} A29 29 0 0 1 {f(x1)} {f(y1)}" fill="none" '
                   f'stroke="{COLORS[c][1]}" stroke-width="6"/>')
    for (x, y) in ((34, 5), (59, 49), (9, 49)):
        out.append(f'<path d="{rounded_poly(star_points(x, y, 6, 2, 4), 0.6)}" fill="#FFFFFF" '
                   f'stroke="{INK}" stroke-width="1.2"/>')
    return "".join(out)


def select_frame():
    """Drawn round a selected piece: white corners on a gold frame."""
    out = [f'<path d="{rrect(3, 3, 70, 70, 14)}" fill="#FFFFFF" fill-opacity="0.18" '
           f'stroke="{INK}" stroke-width="6"/>',
           f'<path d="{rrect(3, 3, 70, 70, 14)}" fill="none" stroke="#FFD42E" stroke-width="3"/>']
    for a in (0, 90, 180, 270):
        out.append(group(f'<path d="M6 22 V14 Q6 6 14 6 H22" fill="none" stroke="#FFFFFF" '
                         f'stroke-width="3" stroke-linecap="round"/>', f"rotate({a} 38 38)"))
    return "".join(out)


def cell(dark):
    """Board cells 37 and 38: a soft checker that tiles without seams."""
    c = "#F3E4C6" if dark else "#FFF6E3"
    return (f'<rect width="68" height="68" fill="{c}" fill-opacity="0.82"/>'
            f'<rect x="0.5" y="0.5" width="67" height="67" fill="none" stroke="#FFFFFF" '
            f'stroke-opacity="0.35"/>')


def marker(kind):
    """Editor-only tiles of the collision layer (hidden in the game)."""
    if kind == "lock":
        return (f'<rect x="4" y="4" width="60" height="60" rx="8" fill="#3B3355" opacity="0.5"/>'
                f'<path d="M24 32 V24 A10 10 0 0 1 44 24 V32" fill="none" stroke="#FFFFFF" '
                f'stroke-width="5"/><rect x="18" y="31" width="32" height="24" rx="4" '
                f'fill="#FFC93C" stroke="{INK}" stroke-width="2.5"/>')
    if kind == "spawner":
        return (f'<rect x="4" y="4" width="60" height="60" rx="8" fill="#2E8F5A" opacity="0.45"/>'
                f'<path d="M26 12 H42 V34 H52 L34 56 L16 34 H26 Z" fill="#A4F07E" '
                f'stroke="{INK}" stroke-width="2.5" stroke-linejoin="round"/>')
    if kind == "hole":
        return (f'<rect x="4" y="4" width="60" height="60" rx="8" fill="#1A1426" opacity="0.7"/>'
                f'<path d="M18 18 L50 50 M50 18 L18 50" stroke="#FF6A6A" stroke-width="5" '
                f'stroke-linecap="round"/>')
    if kind == "exit":
        return (f'<rect x="4" y="4" width="60" height="60" rx="8" fill="#D98200" opacity="0.5"/>'
                + key(0.6) +
                f'<path d="M34 50 V62 M28 56 L34 62 L40 56" fill="none" stroke="{INK}" '
                f'stroke-width="3" stroke-linecap="round"/>')
    return ""


def numbered(n):
    return (f'<rect x="6" y="6" width="56" height="56" rx="8" fill="#8E8AA8" opacity="0.25"/>'
            + text(34, 42, str(n), 20, "#FFFFFF", INK, 3))


def tile(n):
    """Tile n of the level tile set: the tile number is the piece id where one exists."""
    if 1 <= n <= 6:
        return colour_piece(n)
    if 7 <= n <= 12:
        return little_piece(n - 6)
    if 13 <= n <= 18:
        return ghost(n - 12)
    table = {19: lambda: blocker(3), 20: ice, 21: lambda: stick(False), 22: lambda: stick(True),
             23: gun, 24: diamond, 25: lambda: blocker(2), 26: lambda: blocker(1), 27: key,
             31: power_addnum, 32: power_cross, 33: power_colour, 37: lambda: cell(False),
             38: lambda: cell(True), 46: lambda: marker("lock"), 47: lambda: marker("spawner"),
             49: lambda: marker("hole"), 57: lambda: marker("exit")}
    return table[n]() if n in table else numbered(n)


def item_picture(n):
    """'image/item/item%d.png' of every piece id that has a picture."""
    return svg(CELL, CELL, tile(n))


TILESET_COLUMNS = 8
TILESET_COUNT = 64


def tileset():
    body = []
    for n in range(1, TILESET_COUNT + 1):
        x = (n - 1) % TILESET_COLUMNS * CELL
        y = (n - 1) // TILESET_COLUMNS * CELL
        body.append(group(tile(n), f"translate({x} {y})"))
    return svg(TILESET_COLUMNS * CELL, TILESET_COUNT // TILESET_COLUMNS * CELL, "".join(body))


def projectile_pictures():
    out = {}
    gid = uid("r")
    out["bullet"] = svg(28, 28, (
        f'<defs><radialGradient id="{gid}"><stop offset="0" stop-color="#FFFFFF"/>'
        f'<stop offset="0.45" stop-color="#9AF2FF"/><stop offset="1" stop-color="#2CCFE3" '
        f'stop-opacity="0"/></radialGradient></defs><circle cx="14" cy="14" r="14" '
        f'fill="url(#{gid})"/><circle cx="14" cy="14" r="5" fill="#FFFFFF"/>'))
    gid = uid("l")
    out["bullettail"] = svg(40, 14, (
        f'<defs><linearGradient id="{gid}"><stop offset="0" stop-color="#9AF2FF" '
        f'stop-opacity="0"/><stop offset="1" stop-color="#FFFFFF"/></linearGradient></defs>'
        f'<path d="M0 7 L34 1 A6 6 0 0 1 34 13 Z" fill="url(#{gid})"/>'))
    gid = uid("l")
    out["crosstail"] = svg(64, 16, (
        f'<defs><linearGradient id="{gid}" x1="0" y1="0" x2="0" y2="1"><stop offset="0" '
        f'stop-color="#FFFFFF" stop-opacity="0"/><stop offset="0.5" stop-color="#FFFFFF"/>'
        f'<stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/></linearGradient></defs>'
        f'<rect width="64" height="16" fill="url(#{gid})"/>'))
    out["select"] = svg(76, 76, select_frame())
    return out
