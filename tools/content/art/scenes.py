"""Large pictures: level backgrounds, map pages, cover, logo and story scenes."""
import math
import random

from svgkit import COLORS, INK, circle_path, glossy, group, rrect, shape, shine, svg, text, uid, f
import board

# One palette per background: sky top, sky bottom, far hills, near hills, accent.
THEMES = [
    ("#7EC8F2", "#D8F1FF", "#8FD07A", "#4FAE4F", "#FFFFFF"),   # 1 meadow
    ("#F6A86B", "#FFE2B0", "#E0A060", "#B9773E", "#FFF1D6"),   # 2 desert dusk
    ("#9AD7E8", "#F0FBFF", "#C9E8F5", "#8CC4DE", "#FFFFFF"),   # 3 snow
    ("#5A4A8C", "#B89AD8", "#6B5BA8", "#443A78", "#FFE066"),   # 4 night
    ("#7FD8C8", "#E6FFF6", "#5CC2A0", "#2E8F6F", "#FFB6DE"),   # 5 lagoon
]


def clouds(rng, w, h, n, color="#FFFFFF", opacity=0.85):
    out = []
    for _ in range(n):
        x, y, s = rng.uniform(0, w), rng.uniform(0, h * 0.4), rng.uniform(0.6, 1.4)
        out.append(group(
            f'<path d="M0 20 A14 14 0 0 1 18 4 A18 18 0 0 1 50 4 A14 14 0 0 1 68 20 Z" '
            f'fill="{color}" opacity="{opacity}"/>', f"translate({f(x)} {f(y)}) scale({f(s)})"))
    return "".join(out)


def hills(w, h, y, amp, color, rng, n=5):
    pts = [f"M0 {h}", f"L0 {f(y)}"]
    step = w / n
    for i in range(n):
        x0 = i * step
        pts.append(f"Q{f(x0 + step / 2)} {f(y - amp * rng.uniform(0.5, 1.2))} "
                   f"{f(x0 + step)} {f(y + rng.uniform(-amp * 0.2, amp * 0.2))}")
    pts.append(f"L{w} {h} Z")
    return (f'<path d="{" ".join(pts)}" fill="{color}" stroke="{INK}" stroke-width="3" '
            f'stroke-opacity="0.35"/>')


def sky(w, h, top, bottom):
    gid = uid("s")
    return (f'<defs><linearGradient id="{gid}" x1="0" y1="0" x2="0" y2="1"><stop offset="0" '
            f'stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient></defs>'
            f'<rect width="{w}" height="{h}" fill="url(#{gid})"/>')


def landscape(theme, w, h, seed, extras=True):
    top, bottom, far, near, accent = THEMES[theme]
    rng = random.Random(seed)
    body = sky(w, h, top, bottom)
    if theme == 3:  # night: stars and moon
        for _ in range(60):
            body += (f'<circle cx="{f(rng.uniform(0, w))}" cy="{f(rng.uniform(0, h * 0.5))}" '
                     f'r="{f(rng.uniform(1, 2.6))}" fill="#FFFFFF" opacity="0.8"/>')
        body += f'<circle cx="{w * 0.75}" cy="{h * 0.15}" r="{w * 0.08}" fill="#FFF3A0"/>'
    else:
        body += f'<circle cx="{w * 0.18}" cy="{h * 0.12}" r="{w * 0.09}" fill="#FFF3A0" opacity="0.9"/>'
        body += clouds(rng, w, h, 6)
    body += hills(w, h, h * 0.62, h * 0.1, far, rng, 4)
    body += hills(w, h, h * 0.78, h * 0.08, near, rng, 3)
    if extras:
        for _ in range(14):
            x, y = rng.uniform(0, w), rng.uniform(h * 0.82, h * 0.98)
            r = rng.uniform(5, 10)
            c = rng.choice(list(board.PIECE_COLORS))
            body += (f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(r)}" fill="{COLORS[c][1]}" '
                     f'stroke="{INK}" stroke-width="2" opacity="0.9"/>')
    return body


def game_background(k):
    w, h = 720, 1280
    return svg(w, h, landscape(k - 1, w, h, 100 + k))


def map_page(k):
    """World map page k (1-16): scenery with a winding road the level points stand on."""
    w, h = 640, 960
    theme = [0, 1, 4, 2, 3][(k - 1) % 5]
    body = landscape(theme, w, h, 200 + k, extras=False)
    rng = random.Random(300 + k)
    # trees and rocks
    for _ in range(18):
        x, y = rng.uniform(10, w - 10), rng.uniform(h * 0.1, h * 0.95)
        s = rng.uniform(0.7, 1.3)
        tree = (shape("M0 -40 L22 0 H-22 Z", "green", None, ink_w=2.5) +
                f'<rect x="-4" y="0" width="8" height="12" fill="#7E4620" stroke="{INK}" '
                f'stroke-width="2"/>')
        body += group(tree, f"translate({f(x)} {f(y)}) scale({f(s)})")
    # road: a sine wave from bottom to top
    pts = []
    for i in range(0, 41):
        y = h - i * h / 40
        x = w / 2 + math.sin(i / 40 * math.pi * 3 + k) * w * 0.28
        pts.append(f"{'M' if i == 0 else 'L'}{f(x)} {f(y)}")
    d = " ".join(pts)
    body += (f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="34" stroke-linecap="round" '
             f'stroke-linejoin="round" opacity="0.5"/>'
             f'<path d="{d}" fill="none" stroke="#FBE3B0" stroke-width="26" '
             f'stroke-linecap="round" stroke-linejoin="round"/>'
             f'<path d="{d}" fill="none" stroke="#E8C488" stroke-width="3" '
             f'stroke-dasharray="12 14"/>')
    return svg(w, h, body)


def cover_background():
    w, h = 640, 1136
    body = landscape(0, w, h, 7)
    return svg(w, h, body)


def cover_foreground():
    w, h = 640, 400
    rng = random.Random(8)
    body = hills(w, h + 4, h * 0.45, h * 0.2, "#4FAE4F", rng, 3)
    for i, k in enumerate([1, 3, 5, 2, 4, 6]):
        body += group(board.colour_piece(k), f"translate({40 + i * 98} {h * 0.55 + (i % 2) * 40})")
    return svg(w, h, body)


def title(w=480, h=200, label="PAVIX"):
    body = ""
    size = h * 0.6
    widths = [0.36 if ch in "IJ" else 0.74 for ch in label]
    x = w / 2 - sum(widths) * size / 2
    for i, ch in enumerate(label):
        c = board.PIECE_COLORS[i % 6]
        cx = x + widths[i] * size / 2
        body += group(text(0, 0, ch, size, COLORS[c][1], INK, size / 8),
                      f"translate({f(cx)} {f(h * 0.68)}) rotate({(i % 2) * 8 - 4})")
        x += widths[i] * size
    body += text(w / 2, h * 0.95, "match the spirits", h * 0.12, "#FFFFFF", INK, 3)
    return svg(w, h, body)


def logo(k):
    w, h = 640, 960
    body = f'<rect width="{w}" height="{h}" fill="#FFFFFF"/>'
    if k == 1:
        body += group(board.colour_piece(6), "translate(220 300) scale(3)")
        body += text(w / 2, 620, "morvala", 72, "#6B5B8C", "#FFFFFF", 0)
        body += text(w / 2, 680, "games", 36, "#A3A3AD", "#FFFFFF", 0)
    else:
        body = sky(w, h, "#7EC8F2", "#D8F1FF")
        body += group(title(480, 200), "translate(80 330)")
    return svg(w, h, body)


def help_picture():
    w, h = 560, 760
    body = f'<path d="{rrect(2, 2, w - 4, h - 4, 24)}" fill="#FFF1D6" stroke="{INK}" stroke-width="4"/>'
    body += text(w / 2, 70, "How to play", 44, "#FF9326", INK, 5)
    # a swap that makes three in a row
    for i, k in enumerate([1, 1, 2, 1]):
        body += group(board.tile(37 + i % 2) + board.colour_piece(k),
                      f"translate({110 + i * 86} 140) scale(1.2)")
    body += (f'<path d="M350 260 Q390 300 430 260" fill="none" stroke="{INK}" stroke-width="6" '
             f'marker-end="none"/><path d="M420 250 L434 262 L418 272 Z" fill="{INK}"/>')
    body += text(w / 2, 340, "Swap two pieces to line up", 26, "#FFFFFF", INK, 4)
    body += text(w / 2, 375, "three of one kind.", 26, "#FFFFFF", INK, 4)
    for i, n in enumerate([31, 32, 33]):
        body += group(board.tile(n), f"translate({100 + i * 140} 430) scale(1.4)")
    body += text(w / 2, 580, "Four or five in a line, or an", 24, "#FFFFFF", INK, 4)
    body += text(w / 2, 612, "L or T shape, leave a power-up.", 24, "#FFFFFF", INK, 4)
    body += text(w / 2, 690, "Reach the targets before the", 24, "#FFFFFF", INK, 4)
    body += text(w / 2, 722, "moves run out!", 24, "#FFFFFF", INK, 4)
    return svg(w, h, body)


def story_background():
    w, h = 960, 960
    return svg(w, h, landscape(4, w, h, 11))


def cloud_picture(w=260, h=120, seed=1):
    rng = random.Random(seed)
    body = ""
    for _ in range(3):
        x, y, s = rng.uniform(0, w * 0.4), rng.uniform(0, h * 0.3), rng.uniform(1.5, 2.2)
        body += group(
            f'<path d="M0 20 A14 14 0 0 1 18 4 A18 18 0 0 1 50 4 A14 14 0 0 1 68 20 Z" '
            f'fill="#FFFFFF" stroke="{INK}" stroke-width="1.5" stroke-opacity="0.3"/>',
            f"translate({f(x)} {f(y + 30)}) scale({f(s)})")
    return svg(w, h, body)
