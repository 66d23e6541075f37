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


def idle(bone, f, n):
    """Breathing and a slow tail."""
    name, _, _, (x, y), rot = bone
    if name == "tail":
        return (x, y), rot + 12 * wave(f, n)
    if name in ("body", "neck", "head"):
        return (x, y + 1.5 * wave(f, n)), rot
    return (x, y), rot


def idle2(bone, f, n):
    """The head tilts and comes back."""
    name, _, _, (x, y), rot = bone
    if name == "head":
        return (x, y - 3 * max(0.0, wave(f, n))), rot + 14 * max(0.0, wave(f, n))
    if name == "tail":
        return (x, y), rot + 6 * wave(f, n, 2)
    return (x, y), rot


def wag(bone, f, n):
    """A quick wag of the tail and a little bounce."""
    name, _, _, (x, y), rot = bone
    if name == "tail":
        return (x, y), rot + 30 * wave(f, n, 3)
    if name in ("body", "neck", "head"):
        return (x, y - 2 * abs(wave(f, n, 3))), rot
    return (x, y), rot


def beg(bone, f, n):
    """Up on the back legs, front paw raised, and down again."""
    name, _, _, (x, y), rot = bone
    lift = max(0.0, wave(f, n * 2))  # up in the first half
    if name == "leg_front":
        return (x, y - 14 * lift), rot + 70 * lift
    if name == "body":
        return (x, y - 4 * lift), rot + 18 * lift
    if name in ("neck", "head"):
        return (x - 6 * lift, y - 28 * lift), rot
    if name == "tail":
        return (x, y + 4 * lift), rot + 20 * wave(f, n, 2)
    return (x, y), rot


def sit(bone, f, n):
    """Sits down, stays a moment and stands up."""
    name, _, _, (x, y), rot = bone
    down = min(1.0, 2.5 * max(0.0, wave(f, n * 2)))
    if name == "leg_back":
        return (x, y + 2 * down), rot - 60 * down
    if name == "body":
        return (x, y + 10 * down), rot + 20 * down
    if name == "tail":
        return (x, y + 22 * down), rot + 60 * down
    if name in ("neck", "head"):
        return (x, y - 6 * down), rot
    return (x, y), rot


ANIMATIONS = {
    "dog_idle": (idle, 40),
    "dog_idle2": (idle2, 40),
    "dog_wag": (wag, 30),
    "dog_beg": (beg, 40),
    "dog_sit": (sit, 45),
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
