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


def turn_about(point, turn):
    """The body's move that, with its turn, turns it about a point of its own rest pose
    instead of about its pivot: that point stays where it is."""
    x, y = on_body(point, (0, 0), turn)
    return (point[0] - x, point[1] - y)


BACK_HIP = (-36, 10)
BEG_LEAN = 45
# Where each bone points when the dog sits up (degrees as in the frames): the back leg folded
# forward with its paw on the floor, the front leg hanging bent before the chest, neck and
# head upright and level, the tail along the floor.
BEG_POSE = {"leg_back": 200, "leg_front": 225, "neck": 340, "head": 275, "tail": 100}
# The head comes forward and down onto the raised neck.
BEG_HEAD_MOVE = (10, 10)


def beg(f, n):
    """Sits up on the haunches and begs with the front paw, holds it, and stands again."""
    up = min(1.0, 1.6 * math.sin(math.pi * f / n))  # up, held, down over the loop
    lean = BEG_LEAN * up
    rest = {name: rot for name, _, _, _, _, rot in DOG_BONES}
    parts = {
        # The body rears up about the back hip, which stays where it stands.
        "body": (turn_about(BACK_HIP, lean), lean),
        "head": ((BEG_HEAD_MOVE[0] * up, BEG_HEAD_MOVE[1] * up), 0),
    }
    for name, target in BEG_POSE.items():
        move = parts.get(name, ((0, 0), 0))[0]
        parts[name] = (move, up * (target - rest[name] - BEG_LEAN))
    # The raised paw paddles a little, the tail sweeps.
    move, turn = parts["leg_front"]
    parts["leg_front"] = (move, turn + 12 * up * wave(f, n, 3))
    move, turn = parts["tail"]
    parts["tail"] = (move, turn + 15 * wave(f, n, 2))
    return parts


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
