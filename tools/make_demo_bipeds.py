#!/usr/bin/env python3
"""Writes the demo's skeletal animations (".sbp" biped descriptions) into data/anim/.

A description is a Lua file whose global AnimationData lists the bones; each bone has a Name,
a DefaultImg, a Height in pixels, a stacking key DefaultsortL and Frames, one per 1/30 s,
each with a pivot Pos {x, y} in pixels from the animation's origin (y down) and a rotation
Rot in degrees (0 points up, 90 left, 180 down, 270 right). A bone's picture is drawn from
its pivot along its direction for the picture's height.
"""
import math
import os

# The dog stands facing right with its origin at the middle of its body.
# name: (image, height, sort, pivot, rotation)
DOG_BONES = [
    ("tail", "dog_tail", 32, 1, (-58, -10), 40),
    ("leg_back", "dog_leg", 64, 2, (-36, 10), 180),
    ("leg_front", "dog_leg", 64, 3, (36, 10), 180),
    ("body", "dog_body", 128, 4, (-64, 0), 270),
    ("neck", "dog_neck", 32, 5, (46, -10), 320),
    ("head", "dog_head", 64, 6, (60, -44), 270),
]


def wave(frame, frames, cycles=1.0):
    return math.sin(2.0 * math.pi * cycles * frame / frames)


# Bones that hang on the body: when the body moves or turns about its pivot, their pivots
# move and turn with it, so legs, neck, head and tail stay on the body in every frame.
ATTACHED = ("tail", "leg_back", "leg_front", "neck", "head")


def body_pivot():
    for name, _, _, _, pivot, _ in DOG_BONES:
        if name == "body":
            return pivot
    raise KeyError("body")


def on_body(pivot, body_move, body_turn):
    """The rest pivot carried by the body's move (dx, dy) and turn (degrees, counter-clockwise
    on screen, as the rotations are) about the body's pivot."""
    bx, by = body_pivot()
    a = math.radians(body_turn)
    rx, ry = pivot[0] - bx, pivot[1] - by
    # y grows downwards: a counter-clockwise turn on screen.
    x = rx * math.cos(a) + ry * math.sin(a)
    y = -rx * math.sin(a) + ry * math.cos(a)
    return (bx + body_move[0] + x, by + body_move[1] + y)


def compose(motion):
    """A motion gives, per frame, the body's move and turn and each bone's own move and turn
    on top of it; this places every bone."""
    def place(bone, f, n):
        name, _, _, pivot, rot = bone
        parts = motion(f, n)
        body_move, body_turn = parts.get("body", ((0, 0), 0))
        own_move, own_turn = parts.get(name, ((0, 0), 0))
        if name == "body":
            return (pivot[0] + body_move[0], pivot[1] + body_move[1]), rot + body_turn
        if name in ATTACHED:
            x, y = on_body(pivot, body_move, body_turn)
            return (x + own_move[0], y + own_move[1]), rot + body_turn + own_turn
        return (pivot[0] + own_move[0], pivot[1] + own_move[1]), rot + own_turn
    return place


def idle(f, n):
    """Breathing and a slow tail."""
    return {"body": ((0, 1.5 * wave(f, n)), 0), "tail": ((0, 0), 12 * wave(f, n))}


def idle2(f, n):
    """The head tilts and comes back."""
    up = max(0.0, wave(f, n))
    return {"head": ((0, -3 * up), 14 * up), "tail": ((0, 0), 6 * wave(f, n, 2))}


def wag(f, n):
    """A quick wag of the tail and a little bounce."""
    return {"body": ((0, -2 * abs(wave(f, n, 3))), 0), "tail": ((0, 0), 30 * wave(f, n, 3))}


def beg(f, n):
    """Up on the back legs, front paw raised, and down again."""
    lift = max(0.0, wave(f, n * 2))  # up in the first half
    return {
        "body": ((0, -4 * lift), 18 * lift),
        # The back leg stays planted: it turns against the body's lean.
        "leg_back": ((0, 0), -18 * lift),
        "leg_front": ((0, 0), 52 * lift),
        "head": ((0, 0), -18 * lift),
        "tail": ((0, 0), 20 * wave(f, n, 2)),
    }


def sit(f, n):
    """Sits down, stays a moment and stands up."""
    down = min(1.0, 2.5 * max(0.0, wave(f, n * 2)))
    return {
        "body": ((0, 10 * down), 20 * down),
        # The back leg folds under the lowered rear; the front leg stays upright.
        "leg_back": ((0, 0), -80 * down),
        "leg_front": ((0, 0), -20 * down),
        "neck": ((0, 0), -20 * down),
        "head": ((0, 0), -20 * down),
        "tail": ((0, 0), 40 * down),
    }


ANIMATIONS = {
    "dog_idle": (compose(idle), 40),
    "dog_idle2": (compose(idle2), 40),
    "dog_wag": (compose(wag), 30),
    "dog_beg": (compose(beg), 40),
    "dog_sit": (compose(sit), 45),
}


def number(v):
    text = "%.2f" % v
    return text.rstrip("0").rstrip(".") if "." in text else text


def describe(motion, frames):
    lines = ["-- Made by tools/make_demo_bipeds.py.", "AnimationData = {"]
    for bone in DOG_BONES:
        name, image, height, sort, _, _ = bone
        lines.append("   {")
        lines.append('      Name = "%s", DefaultImg = "%s", Height = %d, DefaultsortL = %d,'
                     % (name, image, height, sort))
        lines.append("      Frames = {")
        for f in range(frames):
            (x, y), rot = motion((name, image, height, bone[4], bone[5]), f, frames)
            lines.append("         { Pos = { %s, %s }, Rot = %s }," % (number(x), number(y),
                                                                        number(rot % 360)))
        lines.append("      },")
        lines.append("   },")
    lines.append("}")
    return "\n".join(lines) + "\n"


if __name__ == "__main__":
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "anim")
    os.makedirs(root, exist_ok=True)
    for anim_name, (motion, frames) in ANIMATIONS.items():
        with open(os.path.join(root, anim_name + ".sbp"), "w") as f:
            f.write(describe(motion, frames))
    # The background editor's biped brush lists "bganim/*.sbp": the sitting dog as a scene
    # animation of its own.
    bganim = os.path.join(root, "..", "bganim")
    os.makedirs(bganim, exist_ok=True)
    motion, frames = ANIMATIONS["dog_sit"]
    with open(os.path.join(bganim, "dog_sitting.sbp"), "w") as f:
        f.write(describe(motion, frames))
