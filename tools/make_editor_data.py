#!/usr/bin/env python3
"""Writes the in-game editors' side panels and colour-picker pictures into data/framework/,
the particle editor's picture for a new group into data/effects/ and the backdrop a room's
background scene shows while it is edited into data/ui_img/."""
import colorsys
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_demo_images import write_png  # noqa: E402


def colour_wheel(size=160, ring=22):
    """A hue ring, transparent inside and outside, so the picker's hit mask is the ring."""
    c = (size - 1) / 2.0
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            d = math.hypot(x - c, y - c)
            if d > c or d < c - ring:
                row.append((0, 0, 0, 0))
                continue
            # Hue 0 at the top, growing clockwise, as the picker reads it.
            h = (math.atan2(x - c, -(y - c)) / (2 * math.pi)) % 1.0
            r, g, b = colorsys.hsv_to_rgb(h, 1.0, 1.0)
            row.append((int(r * 255), int(g * 255), int(b * 255), 255))
        rows.append(row)
    return rows


def colour_mask(size=80):
    """Saturation grows left to right (white fades out), lightness falls top to bottom."""
    rows = []
    for y in range(size):
        dark = y / (size - 1)
        row = []
        for x in range(size):
            white = 1.0 - x / (size - 1)
            # White over the hue, then black over that, in one picture.
            a = white + dark - white * dark
            v = 0 if a == 0 else int(255 * white * (1 - dark) / a)
            row.append((v, v, v, int(255 * a)))
        rows.append(row)
    return rows


def solid(width, height, colour):
    return [[colour] * width for _ in range(height)]


def alpha_strip(width=16, height=160):
    return [[(255, 255, 255, int(255 * y / (height - 1)))] * width for y in range(height)]


def marker(size=12):
    c = (size - 1) / 2.0
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            d = math.hypot(x - c, y - c)
            if c - 2.5 <= d <= c:
                row.append((0, 0, 0, 255))
            elif c - 4 <= d < c - 2.5:
                row.append((255, 255, 255, 255))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def soft_disc(size=32):
    """The particle editor's picture for a new group: a white disc fading to its rim."""
    c = (size - 1) / 2.0
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            d = math.hypot(x - c, y - c) / c
            a = 0 if d >= 1.0 else int(255 * (1.0 - d * d))
            row.append((255, 255, 255, a))
        rows.append(row)
    return rows


def button(name, x, y, w, h, text, font="SmallFont"):
    return f"""      {{
         Name = "{name}",
         Pos = {{ {x:.4f}, {y:.4f} }},
         Size = {{ {w:.4f}, {h:.4f} }},
         MouseOff = "ui_img/button_off.png",
         MouseOver = "ui_img/button_over.png",
         MouseClick = "ui_img/button_click.png",
         Font = "{font}",
         Text = "{text}",
         TextColor = {{ 1, 0.9, 0.7, 1 }},
      }},
"""


def panel(name, comment, width, entries):
    body = "".join(entries)
    return f"""-- {comment}
-- Written by tools/make_editor_data.py.
Panel = {{
   Type = "Widget",
   Name = "{name}",
   Pos = {{ {1.0 - width:.4f}, 0 }},
   Size = {{ {width:.4f}, 1 }},
   SkinElement = "demo_frame",
   Font = "SmallFont",
   TextColor = {{ 0.1, 0.1, 0.1, 1 }},
   Children = {{
{body}   }},
}}
"""


def selection_panel():
    width, top, row = 0.22, 0.06, 0.043
    entries = [button("ArrowUp", 0.01, 0.01, 0.09, 0.04, "Up"),
               button("Exit", 0.12, 0.01, 0.09, 0.04, "Close")]
    for i in range(19):
        entries.append(f"""      {{
         Name = "Entry{i + 1}",
         Pos = {{ 0.01, {top + i * row:.4f} }},
         Size = {{ {width - 0.02:.4f}, {row - 0.004:.4f} }},
         Font = "SmallFont",
         Text = "",
         TextColor = {{ 0.1, 0.1, 0.1, 1 }},
      }},
""")
    entries.append(button("ArrowDown", 0.01, top + 19 * row + 0.005, 0.09, 0.04, "Down"))
    return panel("editor_selection", "The editors' list of names to pick from, 19 rows.",
                 width, entries)


def picture_panel():
    width, top, cell = 0.3, 0.06, 0.0467
    entries = [button("ArrowUp", 0.01, 0.01, 0.09, 0.04, "Up"),
               button("Exit", 0.2, 0.01, 0.09, 0.04, "Close")]
    for i in range(36):
        col, row = i % 6, i // 6
        entries.append(f"""      {{
         Name = "Entry{i + 1}",
         Pos = {{ {0.01 + col * cell:.4f}, {top + row * cell * 1024 / 768:.4f} }},
         Size = {{ {cell - 0.004:.4f}, {(cell - 0.004) * 1024 / 768:.4f} }},
      }},
""")
    entries.append(button("ArrowDown", 0.01, top + 6 * cell * 1024 / 768 + 0.01, 0.09, 0.04,
                          "Down"))
    return panel("editor_panel", "The editors' picture palette, six by six.", width, entries)


def label(name, x, y, w, h, text):
    return f"""      {{
         Name = "{name}",
         Pos = {{ {x:.4f}, {y:.4f} }},
         Size = {{ {w:.4f}, {h:.4f} }},
         Font = "SmallFont",
         HJust = "left",
         Text = "{text}",
         TextColor = {{ 1, 1, 1, 1 }},
      }},
"""


def timeline_panel():
    """The video editor's timeline: the frame text, the scrub slider and the row arrows. The
    four object rows are made by the editor itself, so none is named here."""
    entries = [label("ScrubTxt", 0.01, 0.005, 0.2, 0.03, "Frame: 0"),
               f"""      {{
         Type = "slider",
         Name = "scrub",
         Pos = {{ 0.2000, 0.0050 }},
         Size = {{ 0.7500, 0.0300 }},
         MouseOff = "framework/dark.png",
         SliderIcon = "framework/slider_button.png",
         SliderSize = {{ 0.0100, 0.0300 }},
      }},
""",
               button("ArrowUp", 0.955, 0.04, 0.04, 0.07, "Up"),
               button("ArrowDown", 0.955, 0.12, 0.04, 0.07, "Dn")]
    body = "".join(entries)
    return f"""-- The video editor's timeline: frame text, scrub slider and row arrows.
-- Written by tools/make_editor_data.py.
Panel = {{
   Type = "Widget",
   Name = "editor_timeline",
   Pos = {{ 0, 0.7800 }},
   Size = {{ 1, 0.2200 }},
   MouseOff = "framework/blue.png",
   Font = "SmallFont",
   TextColor = {{ 1, 1, 1, 1 }},
   Children = {{
{body}   }},
}}
"""


def videobj_panel():
    """The video editor's properties of the selected object: eight entries, six boxes."""
    entries = []
    y = 0.01
    for name, text in (("NameEntry", "Name"), ("XEntry", "X"), ("YEntry", "Y"),
                       ("RotEntry", "Rot"), ("ScaleEntry", "Scale %"), ("ImageEntry", "Image"),
                       ("SFXEntry", "Sound"), ("EventEntry", "Event")):
        entries.append(label(name + "_label", 0.005, y, 0.07, 0.03, text))
        entries.append(f"""      {{
         Name = "{name}",
         Pos = {{ 0.0800, {y:.4f} }},
         Size = {{ 0.1600, 0.0300 }},
         Font = "SmallFont",
         HJust = "left",
         CanEdit = true,
         MaxInput = 48,
         MouseOff = "framework/dark.png",
         TextColor = {{ 1, 1, 1, 1 }},
      }},
""")
        y += 0.035
    for name, text in (("VisibleEntry", "Visible"), ("FlippedEntry", "Flipped"),
                       ("AdditiveEntry", "Additive"), ("ClickableEntry", "Clickable"),
                       ("CanMaskEntry", "Can mask"), ("IsMaskEntry", "Is mask")):
        entries.append(f"""      {{
         Type = "checkbox",
         Name = "{name}",
         Pos = {{ 0.0050, {y:.4f} }},
         Size = {{ 0.0250, 0.0300 }},
         CheckedImg = "framework/slider_button.png",
         UncheckedImg = "framework/dark.png",
      }},
""")
        entries.append(label(name + "_label", 0.035, y, 0.2, 0.03, text))
        y += 0.035
    body = "".join(entries)
    return f"""-- The video editor's properties of the selected object.
-- Written by tools/make_editor_data.py.
Panel = {{
   Type = "Widget",
   Name = "editor_videobj",
   Pos = {{ 0.7500, 0.0500 }},
   Size = {{ 0.2450, {y + 0.01:.4f} }},
   MouseOff = "framework/blue.png",
   Font = "SmallFont",
   TextColor = {{ 1, 1, 1, 1 }},
   Children = {{
{body}   }},
}}
"""


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "framework")
    write_png(os.path.join(root, "color_wheel.png"), 160, 160, colour_wheel())
    write_png(os.path.join(root, "color_mask.png"), 80, 80, colour_mask())
    write_png(os.path.join(root, "color_current.png"), 80, 80, solid(80, 80, (255, 255, 255, 255)))
    write_png(os.path.join(root, "alpha_mask.png"), 16, 160, alpha_strip())
    write_png(os.path.join(root, "color_marker.png"), 12, 12, marker())
    # The layout editor's room list, built in code, and the video editor's panels.
    write_png(os.path.join(root, "blue.png"), 8, 8, solid(8, 8, (40, 60, 120, 200)))
    write_png(os.path.join(root, "dark.png"), 8, 8, solid(8, 8, (20, 20, 30, 220)))
    write_png(os.path.join(root, "slider_button.png"), 8, 8, solid(8, 8, (230, 200, 90, 255)))
    with open(os.path.join(root, "editor_timeline.ui"), "w") as f:
        f.write(timeline_panel())
    with open(os.path.join(root, "editor_videobj.ui"), "w") as f:
        f.write(videobj_panel())
    with open(os.path.join(root, "editor_selection.ui"), "w") as f:
        f.write(selection_panel())
    with open(os.path.join(root, "editor_panel.ui"), "w") as f:
        f.write(picture_panel())
    effects = os.path.join(root, "..", "effects")
    write_png(os.path.join(effects, "default_part.png"), 32, 32, soft_disc())
    ui_img = os.path.join(root, "..", "ui_img")
    write_png(os.path.join(ui_img, "black_bg.png"), 8, 8, solid(8, 8, (0, 0, 0, 255)))


if __name__ == "__main__":
    main()
