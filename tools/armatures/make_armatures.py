#!/usr/bin/env python3
"""Writes the board's armature exports (docs/formats/armature.md) into assets/image/.

    yuansudonghua  the animated pieces: little pieces, ghosts and the gun
    texiao         the board's one-shot effects
    guoguanwenzi   the level-end and shuffle banner

The pictures come from the sheets the content pipeline renders (docs/assets.md). The
output is deterministic; rerun this after changing it and commit both:

    python3 tools/armatures/make_armatures.py
"""
import json
import math
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
FPS = 60


def key(frame, **values):
    k = {"frame": frame}
    k.update(values)
    return k


def movement(name, duration, loop, bones, duration_to=0):
    m = {"name": name, "duration": duration, "loop": loop}
    if duration_to:
        m["durationTo"] = duration_to
    m["bones"] = bones
    return m


# --- pieces ---------------------------------------------------------------------------

PIECE_DISPLAYS = ([f"mofa{i}.png" for i in range(1, 7)] + [f"feng{i}.png" for i in range(1, 7)]
                  + [f"feng{i}_stun.png" for i in range(1, 7)] + ["pao.png", "pao_fire.png"])
MOFA, FENG, STUN = 0, 6, 12
PAO, PAO_FIRE = 18, 19


def little_idle(i):
    # A slow breath with a small hop; each colour is a little out of step with the others.
    d = 90 + 6 * i
    return movement(f"mofa{i}_p", d, True, {"body": [
        key(0, display=MOFA + i - 1, y=0, scaleX=1, scaleY=1, easing="sineInOut"),
        key(d * 2 // 9, y=0, scaleX=1.06, scaleY=0.94, easing="quadOut"),
        key(d * 4 // 9, y=4, scaleX=0.96, scaleY=1.05, easing="quadIn"),
        key(d * 6 // 9, y=0, scaleX=1.04, scaleY=0.96, easing="sineInOut"),
        key(d, y=0, scaleX=1, scaleY=1),
    ]}, duration_to=4)


def little_land(i):
    # Lands with a squash, springs up and settles.
    return movement(f"mofa{i}_d", 24, False, {"body": [
        key(0, display=MOFA + i - 1, y=0, scaleX=1, scaleY=1, easing="quadOut"),
        key(4, y=-5, scaleX=1.22, scaleY=0.78, easing="quadOut"),
        key(10, y=3, scaleX=0.9, scaleY=1.12, easing="sineInOut"),
        key(16, y=0, scaleX=1.05, scaleY=0.96, easing="sineInOut"),
        key(24, y=0, scaleX=1, scaleY=1),
    ]}, duration_to=2)


def ghost_idle(i):
    # Floats up and down and sways.
    d = 100 + 8 * i
    return movement(f"feng{i}_p", d, True, {"body": [
        key(0, display=FENG + i - 1, y=0, rotation=-3, scaleY=1, easing="sineInOut"),
        key(d // 2, y=4, rotation=3, scaleY=1.03, easing="sineInOut"),
        key(d, y=0, rotation=-3, scaleY=1),
    ]}, duration_to=6)


def ghost_stunned(i):
    # Dizzy wobble with X eyes. The piece plays it again each time it ends, so its last
    # pose is its first.
    return movement(f"feng{i}_d", 40, False, {"body": [
        key(0, display=STUN + i - 1, rotation=0, scaleX=1, scaleY=1, easing="sineInOut"),
        key(10, rotation=-9, scaleX=1.04, scaleY=0.96, easing="sineInOut"),
        key(20, rotation=0, scaleX=1, scaleY=1, easing="sineInOut"),
        key(30, rotation=9, scaleX=1.04, scaleY=0.96, easing="sineInOut"),
        key(40, rotation=0, scaleX=1, scaleY=1),
    ]}, duration_to=3)


def gun_idle():
    return movement("pao_p", 120, True, {"body": [
        key(0, display=PAO, y=0, scaleY=1, easing="sineInOut"),
        key(60, y=1, scaleY=1.03, easing="sineInOut"),
        key(120, y=0, scaleY=1),
    ]}, duration_to=4)


def gun_fire():
    # Muzzle flash and a kick back down the barrel, then a spring back.
    return movement("pao_d", 20, False, {"body": [
        key(0, display=PAO_FIRE, y=0, scaleX=1, scaleY=1, easing="quadOut"),
        key(3, y=-6, scaleX=1.12, scaleY=0.86, easing="sineInOut"),
        key(9, display=PAO, y=2, scaleX=0.96, scaleY=1.06, easing="sineInOut"),
        key(14, y=0, scaleX=1.02, scaleY=0.98, easing="sineInOut"),
        key(20, y=0, scaleX=1, scaleY=1),
    ]})


def pieces():
    movements = []
    for i in range(1, 7):
        movements += [little_idle(i), little_land(i)]
    for i in range(1, 7):
        movements += [ghost_idle(i), ghost_stunned(i)]
    movements += [gun_idle(), gun_fire()]
    return {
        "version": 1, "frameRate": FPS, "spriteSheets": ["yuansudonghua0.plist"],
        "armatures": [{
            "name": "yuansudonghua",
            # One 68 x 68 picture centred on the bone: the node's box is the cell's piece.
            "bones": [{"name": "body", "x": 0, "y": 0, "displays": PIECE_DISPLAYS}],
            "movements": movements,
        }],
    }


# --- effects --------------------------------------------------------------------------

EFFECT_DISPLAYS = {"glow": "texiao_glow.png", "ring": "texiao_ring.png",
                   "slash": "texiao_slash.png"}
DOTS, STARS = 8, 5
RAINBOW = [[242, 69, 61], [70, 198, 74], [255, 147, 38], [255, 212, 46], [44, 207, 227],
           [255, 102, 184]]


def effect_bones():
    # Only the glow shows in the setup pose, so the node's box is centred on the effect.
    bones = [{"name": "glow", "z": 0, "displays": ["texiao_glow.png"]},
             {"name": "ring", "z": 1, "displays": ["texiao_ring.png"], "display": -1},
             {"name": "slash", "z": 3, "displays": ["texiao_slash.png"], "display": -1}]
    for n in range(1, DOTS + 1):
        bones.append({"name": f"dot{n}", "z": 2, "displays": ["texiao_dot.png"], "display": -1})
    for n in range(1, STARS + 1):
        bones.append({"name": f"star{n}", "z": 4, "displays": ["texiao_star.png"],
                      "display": -1})
    return bones


def tint(keys, color):
    """Colours every key that names no colour: a key without one would fade to white."""
    for k in keys:
        k.setdefault("color", color)
    return keys


def burst(prefix, count, start, end, radius, size, turn=0.0, colors=None, spin=0):
    """Pieces flying out from the centre along evenly spaced rays, shrinking and fading."""
    out = {}
    for n in range(count):
        a = 2 * math.pi * n / count + turn
        x, y = round(radius * math.cos(a), 1), round(radius * math.sin(a), 1)
        first = key(start, display=0, x=0, y=0, scaleX=size, scaleY=size, opacity=255,
                    rotation=0, easing="quadOut")
        last = key(end, x=x, y=y, scaleX=size * 0.3, scaleY=size * 0.3, opacity=0, rotation=spin)
        out[f"{prefix}{n + 1}"] = [key(0, display=-1), first, last]
        if colors:
            tint(out[f"{prefix}{n + 1}"], colors[n % len(colors)])
        if start == 0:
            out[f"{prefix}{n + 1}"].pop(0)
    return out


def qipao():
    # Ice bursts: a pale flash, a ring of frost and chips flying out.
    bones = {
        "glow": tint([key(0, scaleX=0.4, scaleY=0.4, opacity=230, easing="quadOut"),
                      key(16, scaleX=0.9, scaleY=0.9, opacity=0)], [170, 235, 255]),
        "ring": tint([key(0, display=0, scaleX=0.3, scaleY=0.3, opacity=255, easing="quadOut"),
                      key(24, scaleX=1.1, scaleY=1.1, opacity=0)], [150, 225, 255]),
    }
    bones.update(burst("dot", DOTS, 0, 26, 60, 0.8, colors=[[90, 210, 240]]))
    return movement("qipao", 28, False, bones)


def sanlianxiao():
    # A strike over the 3 x 3 block round the cell: a big warm flash, a wide ring and stars.
    bones = {
        "glow": [key(0, scaleX=0.5, scaleY=0.5, opacity=255, rotation=0, easing="expoOut"),
                 key(10, scaleX=1.8, scaleY=1.8, opacity=230, rotation=15, easing="quadIn"),
                 key(28, scaleX=2.0, scaleY=2.0, opacity=0, rotation=30)],
        "ring": tint([key(0, display=0, scaleX=0.4, scaleY=0.4, opacity=255, easing="quadOut"),
                      key(26, scaleX=2.1, scaleY=2.1, opacity=0)], [255, 220, 120]),
    }
    bones.update(burst("star", STARS, 2, 34, 110, 1.0, turn=math.pi / 2, spin=180))
    bones.update(burst("dot", DOTS, 4, 30, 90, 0.5, turn=math.pi / DOTS,
                       colors=[[255, 230, 140]]))
    return movement("sanlianxiao", 36, False, bones)


def caihong():
    # Rainbow magic: a ring that runs through the six colours and coloured sparks spiralling
    # out.
    ring = [key(0, display=0, scaleX=0.3, scaleY=0.3, opacity=255, rotation=0,
                color=RAINBOW[0], easing="sineOut")]
    for n in range(1, 6):
        ring.append(key(n * 6, scaleX=0.3 + 0.22 * n, scaleY=0.3 + 0.22 * n, rotation=n * 30,
                        opacity=255, color=RAINBOW[n], easing="sineOut"))
    ring.append(key(40, scaleX=1.7, scaleY=1.7, rotation=200, opacity=0, color=RAINBOW[0]))
    bones = {
        "glow": [key(0, scaleX=0.3, scaleY=0.3, opacity=200, easing="sineOut"),
                 key(14, scaleX=1.2, scaleY=1.2, opacity=160, easing="sineIn"),
                 key(36, scaleX=1.4, scaleY=1.4, opacity=0)],
        "ring": ring,
    }
    bones.update(burst("dot", DOTS, 0, 38, 80, 0.7, colors=RAINBOW, spin=0))
    # The spiral: each spark's path bends by a quarter turn on the way out.
    for n in range(DOTS):
        a = 2 * math.pi * n / DOTS
        mid = a + math.pi / 4
        bones[f"dot{n + 1}"].insert(1, key(18, x=round(45 * math.cos(mid), 1),
                                           y=round(45 * math.sin(mid), 1), scaleX=0.7,
                                           scaleY=0.7, opacity=255, easing="sineIn",
                                           color=RAINBOW[n % len(RAINBOW)]))
        bones[f"dot{n + 1}"][0]["easing"] = "sineOut"
        end = a + math.pi / 2
        bones[f"dot{n + 1}"][2]["x"] = round(80 * math.cos(end), 1)
        bones[f"dot{n + 1}"][2]["y"] = round(80 * math.sin(end), 1)
    bones.update(burst("star", 3, 8, 36, 70, 0.8, turn=math.pi / 6, spin=120))
    return movement("caihong", 40, False, bones)


def chouliantexiao():
    # A swipe lands on the boss's face: a slash streaks across, a flash and a few stars.
    bones = {
        "slash": [key(0, display=0, x=-30, y=-10, rotation=-20, scaleX=0.2, scaleY=1.2,
                      opacity=255, easing="expoOut"),
                  key(8, x=0, y=0, scaleX=1.3, scaleY=1.0, opacity=255, easing="quadIn"),
                  key(22, x=20, y=6, scaleX=1.5, scaleY=0.4, opacity=0)],
        "glow": [key(0, scaleX=0.2, scaleY=0.2, opacity=0, easing="quadOut"),
                 key(6, scaleX=1.0, scaleY=1.0, opacity=255, easing="quadIn"),
                 key(24, scaleX=1.3, scaleY=1.3, opacity=0)],
    }
    bones.update(burst("star", 3, 4, 26, 70, 0.9, turn=math.pi / 3, spin=150))
    return movement("chouliantexiao", 26, False, bones)


def effects():
    return {
        "version": 1, "frameRate": FPS, "spriteSheets": ["texiao0.plist"],
        "armatures": [{"name": "texiao", "bones": effect_bones(),
                       "movements": [qipao(), sanlianxiao(), caihong(), chouliantexiao()]}],
    }


# --- banner ---------------------------------------------------------------------------

TITLES = ["guoguan_clear.png", "guoguan_magic.png", "guoguan_done.png", "guoguan_timeup.png",
          "guoguan_shuffle.png"]


def glow_behind(start, hold, end):
    # The rays turn inside "halo", which stretches them into a wide band behind the text.
    halo = [key(0, scaleX=0.6, scaleY=0.3, easing="quadOut"),
            key(start, scaleX=0.6, scaleY=0.3, easing="quadOut"),
            key(start + 8, scaleX=3.6, scaleY=1.1),
            key(hold, scaleX=3.8, scaleY=1.2, easing="quadIn"),
            key(end, scaleX=4.4, scaleY=1.4)]
    glow = [key(0, display=-1),
            key(start, display=0, opacity=0, rotation=0, easing="quadOut"),
            key(start + 8, opacity=220, rotation=20),
            key(hold, opacity=180, rotation=20 + (hold - start - 8) * 0.8, easing="quadIn"),
            key(end, opacity=0, rotation=30 + (end - start - 8) * 0.8)]
    return halo, glow


def drop_in(name, title, duration):
    # Falls from above the board, squashes on landing, settles, holds and swells away.
    hold = duration - 14
    return movement(name, duration, False, {
        "title": [key(0, display=title, y=420, scaleX=0.9, scaleY=1.1, opacity=0,
                      easing="quadIn"),
                  key(5, y=260, opacity=255, easing="quadIn"),
                  key(14, y=0, scaleX=1.18, scaleY=0.8, easing="quadOut"),
                  key(20, y=14, scaleX=0.94, scaleY=1.08, easing="sineInOut"),
                  key(26, y=0, scaleX=1.03, scaleY=0.98, easing="sineInOut"),
                  key(32, y=0, scaleX=1, scaleY=1, easing="sineInOut"),
                  key(hold, y=0, scaleX=1, scaleY=1, opacity=255, easing="quadIn"),
                  key(duration, y=0, scaleX=1.25, scaleY=1.25, opacity=0)],
        **dict(zip(("halo", "glow"), glow_behind(14, hold, duration))),
    })


def pop_in(name, title, duration):
    # Grows from the middle with a little overshoot and a wiggle (the shuffle's title).
    hold = duration - 12
    return movement(name, duration, False, {
        "title": [key(0, display=title, scaleX=0.1, scaleY=0.1, rotation=-12, opacity=0,
                      easing="backOut"),
                  key(12, scaleX=1.0, scaleY=1.0, rotation=0, opacity=255, easing="sineInOut"),
                  key(18, rotation=-4, easing="sineInOut"),
                  key(24, rotation=3, easing="sineInOut"),
                  key(30, rotation=0, easing="sineInOut"),
                  key(hold, scaleX=1.0, scaleY=1.0, opacity=255, easing="backIn"),
                  key(duration, scaleX=0.2, scaleY=0.2, opacity=0)],
        **dict(zip(("halo", "glow"), glow_behind(6, hold, duration))),
    })


def banner():
    return {
        "version": 1, "frameRate": FPS, "spriteSheets": ["guoguanwenzi0.plist"],
        "armatures": [{
            "name": "guoguanwenzi",
            # The title centred on the node; the glow shows only while a title is up, so
            # the node's box is the title's.
            "bones": [{"name": "halo", "z": 0},
                      {"name": "glow", "parent": "halo", "z": 0, "displays": ["guoguan_glow.png"],
                       "display": -1},
                      {"name": "title", "z": 1, "displays": TITLES}],
            "movements": [drop_in("gupguan", 0, 100), drop_in("jinglingmofa", 1, 90),
                          drop_in("guankawancheng", 2, 100), drop_in("shijiandao", 3, 100),
                          pop_in("jinglingxipai", 4, 72)],
        }],
    }


def write(path, data):
    full = os.path.join(ROOT, "assets", path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1, sort_keys=False)
        f.write("\n")


def main():
    write("image/item/yuansudonghua.ExportJson", pieces())
    write("image/item/texiao.ExportJson", effects())
    write("image/guoguanwenzi.ExportJson", banner())


if __name__ == "__main__":
    main()
