"""The common UI kit: panels, buttons, icons, captions and bars in the house style."""
import math

from svgkit import (COLORS, INK, PANEL_EDGE, PANEL_EDGE_DARK, PANEL_FILL, circle_path, glossy,
                    grad, group, rounded_poly, rrect, shape, shine, star_points, svg, text, uid, f)
import board


def panel(w, h, r=22, fill=PANEL_FILL, edge=PANEL_EDGE, band=7):
    """A dialog panel that 9-slices cleanly: corners within r + band, flat edges and centre."""
    gid = uid("p")
    return svg(w, h, (
        f'<defs><linearGradient id="{gid}" x1="0" y1="0" x2="0" y2="1">'
        f'<stop offset="0" stop-color="#FFFBEF"/><stop offset="0.12" stop-color="{fill}"/>'
        f'<stop offset="1" stop-color="{fill}"/></linearGradient></defs>'
        f'<path d="{rrect(1.5, 1.5, w - 3, h - 3, r)}" fill="{edge}" stroke="{INK}" '
        f'stroke-width="3"/>'
        f'<path d="{rrect(1.5 + band, 1.5 + band, w - 3 - 2 * band, h - 3 - 2 * band, r - band)}" '
        f'fill="url(#{gid})" stroke="{PANEL_EDGE_DARK}" stroke-width="2"/>'
        f'<path d="M{r + 2} 4.5 H{w - r - 2}" stroke="#FFFFFF" stroke-opacity="0.45" '
        f'stroke-width="2" stroke-linecap="round"/>'))


def dark_panel(w, h, r=18):
    return svg(w, h, (
        f'<path d="{rrect(1.5, 1.5, w - 3, h - 3, r)}" fill="#3B2F5C" fill-opacity="0.88" '
        f'stroke="{INK}" stroke-width="3"/>'
        f'<path d="{rrect(5, 5, w - 10, h - 10, r - 3)}" fill="none" stroke="#FFC93C" '
        f'stroke-width="2.5"/>'))


BUTTON_COLORS = {"red": "red", "yellow": "yellow", "blue": "blue", "green": "green"}


def button_body(w, h, color, state, r=None):
    r = r if r is not None else min(h / 2 - 3, 24)
    col = "grey" if state == "disabled" else color
    light, base, dark = COLORS[col]
    if state == "pressed":
        light, base, dark = base, dark, dark
    dy = 3 if state == "pressed" else 0
    gid = uid("b")
    body = (f'<defs><linearGradient id="{gid}" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{light}"/><stop offset="0.55" stop-color="{base}"/>'
            f'<stop offset="1" stop-color="{dark}"/></linearGradient></defs>')
    if state != "pressed":
        body += (f'<path d="{rrect(3.5, 6.5, w - 7, h - 9, r)}" fill="{INK}" '
                 f'opacity="0.35"/>')
    body += (f'<path d="{rrect(2, 2 + dy, w - 6, h - 9, r)}" fill="url(#{gid})" stroke="{INK}" '
             f'stroke-width="3"/>')
    body += (f'<path d="{rrect(9, 6 + dy, w - 20, (h - 9) * 0.34, min(r, (h - 9) * 0.17))}" '
             f'fill="#FFFFFF" opacity="{0.22 if state == "disabled" else 0.4}"/>')
    return body


def button(w, h, color, state="normal"):
    return svg(w, h, button_body(w, h, color, state))


def caption_button(w, h, color, label, state="normal", size=None):
    size = size or min(h * 0.42, w / max(len(label), 1) * 1.35)
    dy = 3 if state == "pressed" else 0
    return svg(w, h, button_body(w, h, color, state) +
               text(w / 2 - 2, (h - 9) / 2 + 2 + dy + size * 0.36, label, size, "#FFFFFF", INK,
                    size / 6))


def caption(label, size, fill="#FFFFFF", stroke=INK, pad=None, w=None):
    """A word drawn as a picture (text on buttons and titles), outlined like the fonts."""
    pad = pad if pad is not None else size * 0.25
    w = w or int(len(label) * size * 0.68 + 2 * pad)
    h = int(size * 1.3 + 2 * pad)
    return svg(w, h, text(w / 2, pad + size * 1.0, label, size, fill, stroke, size / 5))


def ribbon(w, h, color, label):
    """A title banner with folded ends."""
    light, base, dark = COLORS[color]
    t = h * 0.25
    body = (f'<path d="M2 {t + 4} H{w * 0.16} V{h - 2} H2 L{w * 0.07} {(t + h) / 2 + 1} Z" '
            f'fill="{dark}" stroke="{INK}" stroke-width="2.5" stroke-linejoin="round"/>'
            f'<path d="M{w - 2} {t + 4} H{w * 0.84} V{h - 2} H{w - 2} L{w * 0.93} '
            f'{(t + h) / 2 + 1} Z" fill="{dark}" stroke="{INK}" stroke-width="2.5" '
            f'stroke-linejoin="round"/>')
    body += glossy(rrect(w * 0.1, 2, w * 0.8, h - t - 2, 8), color)
    if label:
        size = min((h - t) * 0.55, w * 0.7 / max(len(label), 1) * 1.5)
        body += text(w / 2, (h - t) / 2 + 2 + size * 0.36, label, size, "#FFFFFF", INK, size / 6)
    return svg(w, h, body)


def symbol(name, s=1.0):
    """White symbols with an ink outline, drawn in a 40-unit box centred at (20, 20)."""
    st = f'stroke="{INK}" stroke-width="3" stroke-linejoin="round" stroke-linecap="round"'
    white = f'fill="#FFFFFF" {st}'
    p = {
        "close": f'<path d="M11 11 L29 29 M29 11 L11 29" stroke="{INK}" stroke-width="10" '
                 f'stroke-linecap="round"/><path d="M11 11 L29 29 M29 11 L11 29" '
                 f'stroke="#FFFFFF" stroke-width="5" stroke-linecap="round"/>',
        "pause": f'<rect x="10" y="8" width="7" height="24" rx="2" {white}/>'
                 f'<rect x="23" y="8" width="7" height="24" rx="2" {white}/>',
        "play": f'<path d="M13 8 L32 20 L13 32 Z" {white}/>',
        "back": f'<path d="M22 8 L10 20 L22 32 M10 20 H32" fill="none" stroke="{INK}" '
                f'stroke-width="10" stroke-linecap="round" stroke-linejoin="round"/>'
                f'<path d="M22 8 L10 20 L22 32 M10 20 H32" fill="none" stroke="#FFFFFF" '
                f'stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>',
        "plus": f'<path d="M20 8 V32 M8 20 H32" stroke="{INK}" stroke-width="11" '
                f'stroke-linecap="round"/><path d="M20 8 V32 M8 20 H32" stroke="#FFFFFF" '
                f'stroke-width="6" stroke-linecap="round"/>',
        "check": f'<path d="M9 21 L17 29 L32 11" fill="none" stroke="{INK}" stroke-width="10" '
                 f'stroke-linecap="round" stroke-linejoin="round"/><path d="M9 21 L17 29 L32 11"'
                 f' fill="none" stroke="#FFFFFF" stroke-width="5" stroke-linecap="round" '
                 f'stroke-linejoin="round"/>',
        "gear": "".join(f'<rect x="17" y="3" width="6" height="10" rx="1.5" {white} '
                        f'transform="rotate({a} 20 20)"/>' for a in range(0, 360, 45)) +
                f'<circle cx="20" cy="20" r="11" {white}/><circle cx="20" cy="20" r="4.5" '
                f'fill="#8D5CE0" {st}/>',
        "help": text(20, 32, "?", 32, "#FFFFFF", INK, 4),
        "info": text(20, 32, "i", 32, "#FFFFFF", INK, 4),
        "music": f'<path d="M15 30 V10 L31 6 V26" fill="none" stroke="{INK}" stroke-width="7"/>'
                 f'<path d="M15 30 V10 L31 6 V26" fill="none" stroke="#FFFFFF" '
                 f'stroke-width="3"/><ellipse cx="11" cy="30" rx="6" ry="4.5" {white}/>'
                 f'<ellipse cx="27" cy="26" rx="6" ry="4.5" {white}/>',
        "sound": f'<path d="M6 15 H13 L22 7 V33 L13 25 H6 Z" {white}/>'
                 f'<path d="M27 13 Q32 20 27 27 M31 9 Q39 20 31 31" fill="none" stroke="#FFFFFF"'
                 f' stroke-width="3" stroke-linecap="round"/>',
        "share": f'<circle cx="11" cy="20" r="5" {white}/><circle cx="29" cy="10" r="5" {white}/>'
                 f'<circle cx="29" cy="30" r="5" {white}/><path d="M15 18 L25 12 M15 22 L25 28" '
                 f'stroke="#FFFFFF" stroke-width="3"/>',
        "exit": f'<path d="M8 8 H22 V32 H8 Z" {white}/><path d="M18 20 H34 M28 14 L34 20 L28 26"'
                f' fill="none" stroke="{INK}" stroke-width="8" stroke-linecap="round"/>'
                f'<path d="M18 20 H34 M28 14 L34 20 L28 26" fill="none" stroke="#FFFFFF" '
                f'stroke-width="4" stroke-linecap="round"/>',
        "cart": f'<path d="M4 8 H10 L14 26 H30 L34 13 H12" fill="none" stroke="{INK}" '
                f'stroke-width="7" stroke-linejoin="round"/><path d="M4 8 H10 L14 26 H30 L34 13 '
                f'H12" fill="none" stroke="#FFFFFF" stroke-width="3" stroke-linejoin="round"/>'
                f'<circle cx="16" cy="32" r="3.5" {white}/><circle cx="28" cy="32" r="3.5" '
                f'{white}/>',
        "trophy": f'<path d="M11 6 H29 V16 A9 9 0 0 1 11 16 Z" {white}/><path d="M16 25 H24 '
                  f'V30 H28 V34 H12 V30 H16 Z" {white}/>',
        "brain": f'<circle cx="15" cy="17" r="9" {white}/><circle cx="25" cy="17" r="9" {white}/>'
                 f'<circle cx="20" cy="26" r="9" {white}/><path d="M20 10 V32" stroke="{INK}" '
                 f'stroke-width="2"/>',
    }[name]
    return group(p, f"scale({s})") if s != 1.0 else p


def round_button(d, color, sym, state="normal"):
    dy = 3 if state == "pressed" else 0
    col = "grey" if state == "disabled" else color
    body = ""
    r = d / 2 - 4
    if state != "pressed":
        body += f'<circle cx="{d / 2 + 1.5}" cy="{d / 2 + 2.5}" r="{r}" fill="{INK}" opacity="0.3"/>'
    light, base, dark = COLORS[col]
    if state == "pressed":
        light, base = base, dark
    body += glossy(circle_path(d / 2, d / 2 + dy - 1, r), (light, base, dark), shadow=False)
    body += shine(d * 0.36, d * 0.3 + dy, d * 0.16, d * 0.09, -35, 0.55)
    s = d / 40 * 0.62
    body += group(symbol(sym), f"translate({d / 2 - 20 * s} {d / 2 - 20 * s + dy - 1}) scale({s})")
    return svg(d, d, body)


# Icons, each drawn in a square of side n.
def heart_icon(n=64):
    d = board.piece_shape(1)[0]
    return svg(n, n, group(shape(d, "red", (21, 20, 7, 4.5)), f"scale({n / 68})"))


def jewel_icon(n=64):
    body = (shape("M20 12 H48 L60 26 L34 60 L8 26 Z", "purple", None) +
            f'<path d="M8 26 H60 M20 12 L27 26 L34 12 L41 26 L48 12 M27 26 L34 60 L41 26" '
            f'fill="none" stroke="#C9A8FF" stroke-width="1.8" stroke-linejoin="round"/>'
            f'<path d="M21 14 L26 24 L12 24 Z" fill="#FFFFFF" opacity="0.7"/>')
    return svg(n, n, group(body, f"scale({n / 68})"))


def key_icon(n=64):
    return svg(n, n, group(board.key(), f"scale({n / 68})"))


def star_icon(n=64, lit=True):
    d = rounded_poly(star_points(34, 36, 31, 14.5), 3.5)
    col = "gold" if lit else ("#8A86A0", "#5E5A78", "#3E3A56")
    body = shape(d, col, (25, 24, 5, 3) if lit else None)
    return svg(n, n, group(body, f"scale({n / 68})"))


def clock_icon(n=64):
    body = (shape(circle_path(34, 36, 26), "cream", (24, 24, 7, 4)) +
            f'<path d="M34 36 V20 M34 36 L45 42" stroke="{INK}" stroke-width="4" '
            f'stroke-linecap="round"/><rect x="29" y="3" width="10" height="8" rx="2" '
            f'fill="#F2453D" stroke="{INK}" stroke-width="2.5"/>')
    return svg(n, n, group(body, f"scale({n / 68})"))


def lock_icon(n=96):
    body = (shape(circle_path(48, 48, 42), "stone", (34, 30, 12, 6)) +
            f'<path d="M36 46 V36 A12 12 0 0 1 60 36 V46" fill="none" stroke="{INK}" '
            f'stroke-width="10"/><path d="M36 46 V36 A12 12 0 0 1 60 36 V46" fill="none" '
            f'stroke="#D8D8DE" stroke-width="5"/>' +
            shape(rrect(28, 44, 40, 30, 6), "gold", (36, 50, 7, 2.5, 0), shadow=False) +
            f'<circle cx="48" cy="57" r="4" fill="{INK}"/><rect x="46" y="58" width="4" '
            f'height="9" fill="{INK}"/>')
    return svg(n, n, group(body, f"scale({n / 96})"))


def chest_icon(n=96, color="wood", open_=False):
    body = shape(rrect(12, 44, 72, 40, 6), color, (22, 52, 10, 3, 0))
    if open_:
        body += shape("M14 44 L20 16 H76 L82 44 Z", color, None, shadow=False)
        body += f'<rect x="18" y="38" width="60" height="8" fill="#FFE066" stroke="{INK}" ' \
                f'stroke-width="2"/>'
    else:
        body += shape(rrect(10, 26, 76, 22, 8), color, (22, 31, 10, 3, 0), shadow=False)
    body += (f'<rect x="42" y="40" width="12" height="16" rx="2" fill="#FFC93C" stroke="{INK}" '
             f'stroke-width="2.5"/><path d="M12 62 H84" stroke="{INK}" stroke-width="2"/>')
    return svg(n, n, group(body, f"scale({n / 96})"))


def bar(w, h, color, bg=False):
    """Progress bars: the trough (bg) and the fill, the same outline so they stack."""
    r = h / 2 - 1
    if bg:
        return svg(w, h, f'<path d="{rrect(1.5, 1.5, w - 3, h - 3, r)}" fill="#3B2F5C" '
                         f'stroke="{INK}" stroke-width="3"/>')
    light, base, dark = COLORS[color]
    gid = uid("f")
    return svg(w, h, (
        f'<defs><linearGradient id="{gid}" x1="0" y1="0" x2="0" y2="1"><stop offset="0" '
        f'stop-color="{light}"/><stop offset="0.5" stop-color="{base}"/><stop offset="1" '
        f'stop-color="{dark}"/></linearGradient></defs>'
        f'<path d="{rrect(4, 4, w - 8, h - 8, r - 3)}" fill="url(#{gid})"/>'
        f'<path d="M{r + 4} {h * 0.32} H{w - r - 4}" stroke="#FFFFFF" stroke-opacity="0.5" '
        f'stroke-width="{max(2, h * 0.12)}" stroke-linecap="round"/>'))


def pill(w, h, label="", color="cream"):
    """Counter plates (moves, score, jewels): a rounded plate that stretches sideways."""
    body = glossy(rrect(2, 2, w - 6, h - 7, (h - 7) / 2), color)
    if label:
        body += text(w / 2, h / 2 + h * 0.15, label, h * 0.4, "#FFFFFF", INK, 3)
    return svg(w, h, body)


def glow(n=128, color="#FFF0A0"):
    gid = uid("gl")
    rays = "".join(
        f'<path d="M{n / 2} {n / 2} L{f(n / 2 + n / 2 * math.cos(math.radians(a - 7)))} '
        f'{f(n / 2 + n / 2 * math.sin(math.radians(a - 7)))} L{f(n / 2 + n / 2 * math.cos(math.radians(a + 7)))} '
        f'{f(n / 2 + n / 2 * math.sin(math.radians(a + 7)))} Z" fill="{color}" opacity="0.55"/>'
        for a in range(0, 360, 30))
    return svg(n, n, (
        f'<defs><radialGradient id="{gid}"><stop offset="0" stop-color="#FFFFFF"/>'
        f'<stop offset="0.35" stop-color="{color}" stop-opacity="0.8"/><stop offset="1" '
        f'stop-color="{color}" stop-opacity="0"/></radialGradient></defs>'
        f'{rays}<circle cx="{n / 2}" cy="{n / 2}" r="{n / 2}" fill="url(#{gid})"/>'))


def soft_dot(n=32):
    gid = uid("d")
    return svg(n, n, (
        f'<defs><radialGradient id="{gid}"><stop offset="0" stop-color="#FFFFFF"/>'
        f'<stop offset="0.4" stop-color="#FFFFFF" stop-opacity="0.7"/><stop offset="1" '
        f'stop-color="#FFFFFF" stop-opacity="0"/></radialGradient></defs>'
        f'<circle cx="{n / 2}" cy="{n / 2}" r="{n / 2}" fill="url(#{gid})"/>'))


def spinner(n=72):
    body = ""
    for i in range(8):
        a = math.radians(-90 + i * 45)
        x, y = n / 2 + n * 0.36 * math.cos(a), n / 2 + n * 0.36 * math.sin(a)
        body += (f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(n * 0.075 + i * 0.5)}" fill="#FFFFFF" '
                 f'stroke="{INK}" stroke-width="2" opacity="{f(0.25 + i * 0.1)}"/>')
    return svg(n, n, body)


def finger(w=84, h=104):
    """A pointing hand whose fingertip is the picture's top-left corner."""
    hand = (f'<path d="M26 6 C26 1 35 1 35 6 V40 L38 40 C38 35 46 35 46 40 L49 41 C49 36 57 36 '
            f'57 42 L59 43 C59 38 67 39 67 45 V66 C67 82 58 92 44 92 C32 92 24 86 18 74 L8 54 '
            f'C5 48 12 43 17 48 L26 58 Z" fill="#FFE3C8" stroke="{INK}" stroke-width="3" '
            f'stroke-linejoin="round"/>'
            f'<path d="M29 5 Q31 3 33 6" stroke="#FFFFFF" stroke-width="2.5" fill="none"/>'
            f'<path d="M26 84 Q44 96 62 84 L64 98 H24 Z" fill="#3D8FE0" stroke="{INK}" '
            f'stroke-width="3" stroke-linejoin="round"/>')
    return svg(w, h, group(hand, "translate(4 3) rotate(-25) translate(-30.5 -1.5)"))


def face(k, n=160):
    """Dialogue faces: the guide (0), the heroine (1) and the colour spirits (2-7)."""
    if k >= 2:
        idx = (k - 2) % 6 + 1
        d, (fx, fy), glint = board.piece_shape(idx)
        body = (shape(d, board.PIECE_COLORS[idx - 1], glint) +
                board.eyes(fx, fy) +
                f'<path d="M{fx - 5} {fy + 7} Q{fx} {fy + 11} {fx + 5} {fy + 7}" fill="none" '
                f'stroke="{INK}" stroke-width="2" stroke-linecap="round"/>')
        return svg(n, n, group(body, f"scale({n / 68})"))
    if k == 0:
        # the bear guide
        body = (shape(circle_path(22, 22, 12), "wood", None) + shape(circle_path(78, 22, 12), "wood", None) +
                shape(circle_path(50, 54, 40), "wood", (34, 32, 12, 7)) +
                f'<ellipse cx="50" cy="68" rx="18" ry="13" fill="#F6D2A8" stroke="{INK}" '
                f'stroke-width="3"/><ellipse cx="50" cy="62" rx="6" ry="4" fill="{INK}"/>'
                f'<path d="M43 72 Q50 78 57 72" fill="none" stroke="{INK}" stroke-width="3" '
                f'stroke-linecap="round"/>' + board.eyes(50, 46, 13, 4, 5))
        return svg(n, n, group(body, f"scale({n / 100})"))
    # the heroine
    body = (f'<path d="M14 60 C10 24 32 8 50 8 C70 8 90 24 86 60 L90 96 H10 Z" fill="#7A3E1E" '
            f'stroke="{INK}" stroke-width="3"/>' +
            shape(circle_path(50, 54, 30), ("#FFF0E0", "#FFE0C4", "#E8B890"), (38, 40, 8, 5)) +
            f'<path d="M20 46 C26 22 52 16 78 42 C64 38 40 36 20 46 Z" fill="#7A3E1E" '
            f'stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>' +
            board.eyes(50, 58, 11, 3.6, 5) +
            f'<path d="M44 70 Q50 75 56 70" fill="none" stroke="{INK}" stroke-width="2.5" '
            f'stroke-linecap="round"/><circle cx="31" cy="66" r="4" fill="#FF8CB0" opacity="0.6"/>'
            f'<circle cx="69" cy="66" r="4" fill="#FF8CB0" opacity="0.6"/>' +
            shape(rounded_poly(star_points(76, 22, 10, 4.5), 1.5), "pink", None, ink_w=2))
    return svg(n, n, group(body, f"scale({n / 100})"))


PROP_NAMES = ["Hammer", "Plus", "Shuffle", "Bomb", "Cross", "Rainbow", "Grow", "Ghost Net",
              "Rocket", "+5 Moves"]
PROP_TEXTS = ["Smash one piece", "Add +1 to a colour", "Shuffle the board", "Blast a 3x3 area",
              "Clear a row and column", "Take one whole colour", "Grow every little piece",
              "Catch every ghost", "Fire a rocket at the boss", "Five more moves"]


def prop_icon(k, n=96):
    """Booster icons: a round badge with the booster's picture."""
    colors = ["red", "orange", "green", "purple", "cyan", "pink", "yellow", "blue", "red", "green"]
    body = glossy(circle_path(48, 48, 42), colors[k - 1]) + shine(34, 28, 14, 7, -35, 0.45)
    b = ""
    if k == 1:  # hammer
        b = (f'<g transform="rotate(-35 48 48)">' + shape(rrect(44, 36, 9, 46, 3), "wood", None,
                                                          shadow=False) +
             shape(rrect(26, 22, 44, 20, 5), "silver", (34, 27, 8, 2.5, 0), shadow=False) + '</g>')
    elif k == 2:
        b = group(symbol("plus"), "translate(18 18) scale(1.5)")
    elif k == 3:  # shuffle arrows
        b = (f'<path d="M24 40 A24 24 0 0 1 68 34 M72 56 A24 24 0 0 1 28 62" fill="none" '
             f'stroke="{INK}" stroke-width="10" stroke-linecap="round"/>'
             f'<path d="M24 40 A24 24 0 0 1 68 34 M72 56 A24 24 0 0 1 28 62" fill="none" '
             f'stroke="#FFFFFF" stroke-width="5" stroke-linecap="round"/>'
             f'<path d="M60 24 L74 34 L60 42 Z M36 72 L22 62 L36 54 Z" fill="#FFFFFF" '
             f'stroke="{INK}" stroke-width="2.5" stroke-linejoin="round"/>')
    elif k == 4:  # bomb
        b = (shape(circle_path(46, 54, 22), ("#6B6B78", "#3B3355", "#1A1426"), (39, 46, 7, 4)) +
             f'<path d="M58 36 Q66 26 70 22" fill="none" stroke="{INK}" stroke-width="4"/>' +
             f'<path d="{rounded_poly(star_points(71, 20, 9, 3.5, 6), 1)}" fill="#FFE066" '
             f'stroke="{INK}" stroke-width="1.8"/>')
    elif k == 5:
        b = group(board.power_cross(), "translate(14 14) scale(0.94)")
    elif k == 6:
        b = group(board.power_colour(), "translate(16 16) scale(0.94)")
    elif k == 7:  # wand
        b = (f'<path d="M28 72 L60 40" stroke="{INK}" stroke-width="10" stroke-linecap="round"/>'
             f'<path d="M28 72 L60 40" stroke="#FFFFFF" stroke-width="5" stroke-linecap="round"/>'
             + shape(rounded_poly(star_points(62, 36, 16, 7), 2), "yellow", None, shadow=False))
    elif k == 8:
        b = (group(board.ghost(5), "translate(20 18) scale(0.82)") +
             f'<path d="M20 20 L76 76" stroke="{INK}" stroke-width="10" stroke-linecap="round"/>'
             f'<path d="M20 20 L76 76" stroke="#FF4A4A" stroke-width="5" stroke-linecap="round"/>')
    elif k == 9:
        b = group(rocket_body(), "translate(48 48) rotate(45) translate(-16 -32)")
    else:
        b = text(48, 62, "+5", 38, "#FFFFFF", INK, 6)
    return svg(n, n, group(body + b, f"scale({n / 96})"))


def rocket_body():
    """A rocket 32 x 64, nose up."""
    return (shape("M16 2 C26 12 28 24 28 40 H4 C4 24 6 12 16 2 Z", "silver", (11, 18, 3, 8, 0)) +
            f'<circle cx="16" cy="24" r="5" fill="#3D8FE0" stroke="{INK}" stroke-width="2.2"/>'
            f'<path d="M4 32 L-2 46 H6 Z M28 32 L34 46 H26 Z" fill="#F2453D" stroke="{INK}" '
            f'stroke-width="2.2" stroke-linejoin="round"/>'
            f'<path d="M9 42 Q16 62 23 42 Z" fill="#FF9326" stroke="{INK}" stroke-width="2"/>')


def bear(n=120):
    """The mascot that watches the level from the top bar."""
    svgs = face(0, n)
    return svgs
