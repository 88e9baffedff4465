"""Drawing kit for the game's art: one palette, light from the top left, one ink outline.

Every picture is an SVG string built from these helpers; docs/art.md states the rules.
"""
import math

INK = "#2B2140"          # outline of everything
INK_W = 3                # outline width at piece scale (68 units)
SHADOW_OPACITY = 0.28    # drop shadow: the shape in ink, moved (+2, +3)
FONT = "DejaVu Sans"

# name: (light, base, dark)
COLORS = {
    "red": ("#FF8C7E", "#F2453D", "#B01E2B"),
    "green": ("#A4F07E", "#46C64A", "#1C8538"),
    "orange": ("#FFC878", "#FF9326", "#C65710"),
    "yellow": ("#FFF3A0", "#FFD42E", "#D09207"),
    "cyan": ("#A8F4FF", "#2CCFE3", "#117C9C"),
    "pink": ("#FFB6DE", "#FF66B8", "#C02C82"),
    "blue": ("#9CCBFF", "#3D8FE0", "#1F55A8"),
    "purple": ("#C9A8FF", "#8D5CE0", "#5A2FA0"),
    "gold": ("#FFF0A0", "#FFC93C", "#D98200"),
    "silver": ("#FFFFFF", "#C9CEDD", "#7D8399"),
    "stone": ("#BDB8D6", "#8E8AA8", "#5A5676"),
    "wood": ("#E8A868", "#C07A3E", "#7E4620"),
    "grey": ("#D8D8DE", "#A3A3AD", "#6B6B78"),
    "cream": ("#FFFBEF", "#FFF1D6", "#E8CFA0"),
    "ice": ("#F2FCFF", "#BDEBFF", "#6CC3EA"),
}
PANEL_FILL = "#FFF1D6"
PANEL_EDGE = "#A8682E"
PANEL_EDGE_DARK = "#6E3F17"
BG_PURPLE = "#6B5B8C"

_uid = [0]


def uid(prefix="i"):
    _uid[0] += 1
    return f"{prefix}{_uid[0]}"


def reset_ids():
    _uid[0] = 0


def svg(w, h, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">\n{body}\n</svg>\n')


def f(v):
    """Numbers without trailing noise so the sources stay readable and stable."""
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s == "-0" else s


def grad(c, direction="tl"):
    """Linear gradient light -> base -> dark along the light direction; returns (defs, url)."""
    light, base, dark = COLORS[c] if c in COLORS else c
    gid = uid("g")
    x1, y1, x2, y2 = {"tl": (0.15, 0, 0.85, 1), "v": (0, 0, 0, 1)}[direction]
    d = (f'<linearGradient id="{gid}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">'
         f'<stop offset="0" stop-color="{light}"/><stop offset="0.5" stop-color="{base}"/>'
         f'<stop offset="1" stop-color="{dark}"/></linearGradient>')
    return d, f"url(#{gid})"


def rounded_poly(points, r):
    """Closed path through the points with every corner rounded by radius-like distance r."""
    n = len(points)
    out = []
    for i in range(n):
        p0, p1, p2 = points[i - 1], points[i], points[(i + 1) % n]
        def towards(a, b, dist):
            dx, dy = b[0] - a[0], b[1] - a[1]
            ln = math.hypot(dx, dy) or 1
            t = min(dist / ln, 0.5)
            return (a[0] + dx * t, a[1] + dy * t)
        a = towards(p1, p0, r)
        b = towards(p1, p2, r)
        out.append(("M" if i == 0 else "L") + f"{f(a[0])} {f(a[1])}")
        out.append(f"Q{f(p1[0])} {f(p1[1])} {f(b[0])} {f(b[1])}")
    return " ".join(out) + " Z"


def rrect(x, y, w, h, r):
    return (f"M{f(x + r)} {f(y)} H{f(x + w - r)} A{f(r)} {f(r)} 0 0 1 {f(x + w)} {f(y + r)} "
            f"V{f(y + h - r)} A{f(r)} {f(r)} 0 0 1 {f(x + w - r)} {f(y + h)} H{f(x + r)} "
            f"A{f(r)} {f(r)} 0 0 1 {f(x)} {f(y + h - r)} V{f(y + r)} A{f(r)} {f(r)} 0 0 1 "
            f"{f(x + r)} {f(y)} Z")


def circle_path(cx, cy, r):
    return (f"M{f(cx - r)} {f(cy)} A{f(r)} {f(r)} 0 1 1 {f(cx + r)} {f(cy)} "
            f"A{f(r)} {f(r)} 0 1 1 {f(cx - r)} {f(cy)} Z")


def star_points(cx, cy, ro, ri, n=5, rot=-90):
    pts = []
    for k in range(2 * n):
        a = math.radians(rot + k * 180 / n)
        r = ro if k % 2 == 0 else ri
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def glossy(d, color, ink_w=INK_W, shadow=True, opacity=1.0):
    """The house style: drop shadow lower right, gradient fill light at the top left, ink outline."""
    defs, url = grad(color)
    parts = [f"<defs>{defs}</defs>"]
    if shadow:
        parts.append(f'<path d="{d}" transform="translate(2 3)" fill="{INK}" '
                     f'opacity="{SHADOW_OPACITY}"/>')
    op = f' opacity="{opacity}"' if opacity < 1 else ""
    parts.append(f'<path d="{d}" fill="{url}" stroke="{INK}" stroke-width="{ink_w}" '
                 f'stroke-linejoin="round"{op}/>')
    return "".join(parts)


def shine(cx, cy, rx, ry, angle=-35, opacity=0.6):
    """The white glint on the upper left of a shape."""
    return (f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx)}" ry="{f(ry)}" fill="#FFFFFF" '
            f'opacity="{opacity}" transform="rotate({angle} {f(cx)} {f(cy)})"/>')


def shape(d, color, glint, ink_w=INK_W, shadow=True, opacity=1.0):
    """glossy() plus a glint given as (cx, cy, rx, ry)."""
    s = glossy(d, color, ink_w, shadow, opacity)
    if glint:
        s += shine(*glint)
    return s


def eyes(cx, cy, gap=6.5, rx=2.8, ry=3.8, stunned=False):
    if stunned:
        out = []
        for ex in (cx - gap, cx + gap):
            out.append(f'<path d="M{f(ex - 3)} {f(cy - 3)} L{f(ex + 3)} {f(cy + 3)} M{f(ex + 3)} '
                       f'{f(cy - 3)} L{f(ex - 3)} {f(cy + 3)}" stroke="{INK}" stroke-width="2.4" '
                       f'stroke-linecap="round"/>')
        return "".join(out)
    out = []
    for ex in (cx - gap, cx + gap):
        out.append(f'<ellipse cx="{f(ex)}" cy="{f(cy)}" rx="{rx}" ry="{ry}" fill="{INK}"/>')
        out.append(f'<circle cx="{f(ex - 0.9)}" cy="{f(cy - 1.4)}" r="1.1" fill="#FFFFFF"/>')
    return "".join(out)


def text(x, y, s, size, fill="#FFFFFF", stroke=INK, sw=None, anchor="middle", weight="bold",
         extra=""):
    sw = sw if sw is not None else max(2, size / 7)
    s = s.replace("&", "&amp;").replace("<", "&lt;")
    return (f'<text x="{f(x)}" y="{f(y)}" font-family="{FONT}" font-weight="{weight}" '
            f'font-size="{f(size)}" text-anchor="{anchor}" fill="{fill}" stroke="{stroke}" '
            f'stroke-width="{f(sw)}" stroke-linejoin="round" paint-order="stroke"{extra}>'
            f'{s}</text>')


def group(body, transform):
    return f'<g transform="{transform}">{body}</g>'
