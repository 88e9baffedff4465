"""The loading screen's pictures: a cloud band with spirits, the progress bar, its marker,
the caption and the tip plate."""
import random

import board
import ui
from svgkit import INK, f, group, svg


def cloud(w=640, h=300):
    rng = random.Random(21)
    # A band of cloud hanging from the top edge: a body, a pale back row of puffs below it,
    # spirits peeking out, and a white front row of puffs over their feet.
    front, back = [], []
    x = -10
    while x < w + 50:
        r = rng.uniform(40, 56)
        front.append((x, h - 58 - rng.uniform(0, 14), r))
        back.append((x + r * 0.7, h - 62 - rng.uniform(0, 10), r * 0.8))
        x += r * 1.45
    circles = lambda ps: "".join(f'<circle cx="{f(px)}" cy="{f(py)}" r="{f(r)}"/>' for px, py, r in ps)
    body_rect = f'<rect x="-10" y="-10" width="{w + 20}" height="{h - 80}"/>'
    body = ('<defs><linearGradient id="cl" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#FFFFFF"/><stop offset="1" stop-color="#FFEFF5"/>'
            '</linearGradient><linearGradient id="cb" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#FFE3EE"/><stop offset="1" stop-color="#FFC7DA"/>'
            '</linearGradient></defs>')
    everything = body_rect + circles(front) + circles(back)
    body += f'<g fill="{INK}" opacity="0.2" transform="translate(2 6)">{everything}</g>'
    # an outline only where the shapes meet the sky: stroke the union, then fill over it
    body += f'<g fill="{INK}" stroke="{INK}" stroke-width="6" stroke-opacity="0.5">{body_rect}{circles(back)}</g>'
    body += f'<g fill="url(#cb)">{circles(back)}</g><g fill="url(#cl)">{body_rect}</g>'
    for i, (k, px) in enumerate(((1, 110), (4, 250), (5, 392), (2, 530))):
        py = h - 142 - (i % 2) * 8
        body += group(board.colour_piece(k), f"translate({px - 30} {py - 30}) scale(0.9)")
    body += f'<g fill="{INK}" stroke="{INK}" stroke-width="5" stroke-opacity="0.4">{circles(front)}</g>'
    body += f'<g fill="url(#cl)">{circles(front)}</g>'
    for sx, sy, sc in ((90, 60, 1.0), (560, 86, 0.8), (470, 34, 0.6), (200, 120, 0.7), (330, 70, 0.5)):
        body += group(f'<path d="M0 -14 L3 -3 L14 0 L3 3 L0 14 L-3 3 L-14 0 L-3 -3 Z" '
                      f'fill="#FFF3A0" stroke="{INK}" stroke-width="2" stroke-linejoin="round"/>',
                      f"translate({sx} {sy}) scale({sc})")
    return svg(w, h, body)


def loading_art(png):
    """Adds the loading screen's pictures through png(rel, svg)."""
    png("image/ui/loading/loading_cloud", cloud())
    png("image/ui/loading/loading_bar_bg", ui.bar(460, 44, "yellow", bg=True))
    png("image/ui/loading/loading_bar", ui.bar(460, 44, "yellow"))
    png("image/ui/loading/loading_bracket", svg(76, 76, group(board.colour_piece(6), "translate(4 4)")))
    png("image/ui/loading/loading_title", ui.caption("Loading...", 44, w=300))
    png("image/ui/loading/loading_tip_bg", ui.panel(120, 120))
