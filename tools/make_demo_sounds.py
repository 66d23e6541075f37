#!/usr/bin/env python3
"""Writes the demo game's sounds into data/: effects as 16-bit mono WAV files, music as Ogg
Vorbis through tools/encode_ogg.c (built here with the system's libvorbisenc)."""
import math
import os
import random
import struct
import subprocess
import tempfile

RATE = 22050


def write_wav(path, samples):
    data = b"".join(struct.pack("<h", max(-32767, min(32767, int(s * 32767)))) for s in samples)
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE * 2, 2, 16)
    header += b"data" + struct.pack("<I", len(data))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(header + data)


def tone(freq, seconds, volume=0.5, decay=6.0):
    n = int(RATE * seconds)
    return [volume * math.sin(2 * math.pi * freq * i / RATE) * math.exp(-decay * i / n)
            for i in range(n)]


def click(freq, seconds, volume, decay):
    """A tone with its octave and twelfth over it: a bright click that carries over the music
    at the same peak level as a plain tone."""
    n = int(RATE * seconds)
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, i / 40.0) * math.exp(-decay * i / n)
        s = (math.sin(2 * math.pi * freq * t) + 0.35 * math.sin(4 * math.pi * freq * t) +
             0.2 * math.sin(6 * math.pi * freq * t))
        out.append(volume * env * s / 1.3)
    return out


def normalised(samples, peak):
    top = max(abs(s) for s in samples) or 1.0
    return [s * peak / top for s in samples]


def whoosh(seconds=0.5):
    rng = random.Random(7)
    n = int(RATE * seconds)
    out, low = [], 0.0
    for i in range(n):
        low += 0.08 * (rng.uniform(-1, 1) - low)
        env = math.sin(math.pi * i / n)
        out.append(low * env)
    return normalised(out, 0.9)


def solved_chime():
    """A finished board: three rising notes and a held bright one."""
    out = []
    for freq, seconds in ((523, 0.1), (659, 0.1), (784, 0.1), (1047, 0.45)):
        n = int(RATE * seconds)
        for i in range(n):
            env = min(1.0, i / 60.0) * min(1.0, (n - i) / 300.0)
            t = i / RATE
            out.append(0.85 * env * (0.75 * math.sin(2 * math.pi * freq * t) +
                                     0.25 * math.sin(4 * math.pi * freq * t)))
    return out


def melody():
    """Four bars of a slow lantern-carrier's tune that loops without a click."""
    notes = [(392, 0.5), (440, 0.5), (494, 1.0), (440, 0.5), (392, 0.5), (330, 1.0),
             (294, 0.5), (330, 0.5), (392, 1.0), (330, 0.5), (294, 0.5), (262, 1.0)]
    out = []
    for freq, beats in notes:
        seconds = beats * 0.5
        n = int(RATE * seconds)
        for i in range(n):
            env = min(1.0, i / 200.0) * min(1.0, (n - i) / 400.0)
            t = i / RATE
            # Quiet enough that every effect is heard over it at the default volumes.
            s = 0.10 * math.sin(2 * math.pi * freq * t) + 0.03 * math.sin(4 * math.pi * freq * t)
            out.append(s * env)
    return out


def fanfare():
    """A short rising sting of three notes and a held chord."""
    out = []
    for freq, seconds in ((392, 0.15), (523, 0.15), (659, 0.15), (784, 0.6)):
        n = int(RATE * seconds)
        for i in range(n):
            env = min(1.0, i / 150.0) * min(1.0, (n - i) / 600.0)
            t = i / RATE
            out.append(env * (0.3 * math.sin(2 * math.pi * freq * t) +
                              0.1 * math.sin(2 * math.pi * freq * 1.5 * t)))
    return out


def crackle(seconds=1.0):
    """A campfire loop: low rumble with sparse pops, faded at both ends to loop cleanly."""
    rng = random.Random(11)
    n = int(RATE * seconds)
    out, low = [], 0.0
    for i in range(n):
        low += 0.02 * (rng.uniform(-1, 1) - low)
        pop = rng.uniform(-0.5, 0.5) if rng.random() < 0.002 else 0.0
        edge = min(1.0, i / 400.0, (n - i) / 400.0)
        out.append(edge * (0.5 * low + pop))
    return out


def find_chime():
    """A thing found: two quick bright notes a fifth apart, far above the music's tune."""
    out = []
    for freq, seconds in ((1175, 0.08), (1760, 0.22)):
        n = int(RATE * seconds)
        for i in range(n):
            env = min(1.0, i / 40.0) * math.exp(-4.0 * i / n)
            t = i / RATE
            out.append(0.9 * env * (0.8 * math.sin(2 * math.pi * freq * t) +
                                    0.2 * math.sin(4 * math.pi * freq * t)))
    return out


def wrong_buzz():
    """A wrong pick: a short falling buzz, hollow (odd harmonics only)."""
    n = int(RATE * 0.3)
    out, phase = [], 0.0
    for i in range(n):
        freq = 233.0 - 60.0 * i / n
        phase += 2 * math.pi * freq / RATE
        env = min(1.0, i / 60.0) * min(1.0, (n - i) / 500.0)
        s = sum(math.sin(k * phase) / k for k in (1, 3, 5, 7))
        out.append(0.8 * env * s)
    return normalised(out, 0.6)


def two_tone(first, second, seconds, attack, volume, decay):
    """Two tones (frequency, weight) struck together: a bell's ring."""
    out = []
    n = int(RATE * seconds)
    for i in range(n):
        t = i / RATE
        env = min(1.0, i / attack) * math.exp(-decay * i / n)
        out.append(volume * env * (first[1] * math.sin(2 * math.pi * first[0] * t) +
                                   second[1] * math.sin(2 * math.pi * second[0] * t)))
    return out


def cash_register():
    """Money paid: a short rattle, then a bright bell."""
    rng = random.Random(5)
    out = []
    n = int(RATE * 0.06)
    for i in range(n):
        out.append(0.5 * rng.uniform(-1, 1) * (1.0 - i / n))
    out += two_tone((2093, 0.6), (2637, 0.4), 0.35, 30.0, 0.9, 5.0)
    return out


def volume_blip():
    """A volume slider let go: one round bell-like note (G6), away from the button click's
    880 Hz and its overtones, so that the new loudness is heard on a tone of its own."""
    return two_tone((1568, 0.85), (2 * 1568, 0.15), 0.22, 80.0, 0.9, 5.0)


def bell(freq, seconds, volume, overtone=0.3):
    """A struck bell: a soft attack, a long fall, its octave over it."""
    return two_tone((freq, 1.0 - overtone), (2 * freq, overtone), seconds, 40.0, volume, 5.0)


def summary_result():
    """A counter of the summary done: one warm bell (B5), apart from the finds' chime and the
    money's bell."""
    return bell(988, 0.4, 0.85)


def score_countup():
    """The summary counting up, looped: light ticks (D7), ten a second, a whole number of
    ticks in the file so that the loop keeps time."""
    period = RATE // 10
    out = []
    for _ in range(20):
        for i in range(period):
            t = i / RATE
            env = min(1.0, i / 10.0) * math.exp(-40.0 * t)
            out.append(0.45 * env * math.sin(2 * math.pi * 2349 * t))
    return out


def hint_ready():
    """The hint recharged: two soft rising notes (D#6, G#6)."""
    return bell(1245, 0.09, 0.8, 0.1) + bell(1661, 0.25, 0.8, 0.1)


def hint_not_ready():
    """The hint pressed while it recharges: one short low thud (E4), no buzz."""
    n = int(RATE * 0.12)
    return [0.8 * min(1.0, i / 30.0) * math.exp(-6.0 * i / n) *
            math.sin(2 * math.pi * 330 * i / RATE) for i in range(n)]


def inventory_pop():
    """A thing into the bar: a quick upward pop (F5 rising to C6)."""
    n = int(RATE * 0.1)
    out, phase = [], 0.0
    for i in range(n):
        freq = 698.0 + 349.0 * i / n
        phase += 2 * math.pi * freq / RATE
        out.append(0.75 * min(1.0, i / 20.0) * math.exp(-4.0 * i / n) * math.sin(phase))
    return out


def shop_bell(strikes):
    """A shop door's bell (F#7 with A#7): struck twice as a customer comes in, once as one
    leaves."""
    out = []
    for _ in range(strikes):
        out += two_tone((2960, 0.6), (3729, 0.4), 0.16, 20.0, 0.95, 6.0)
    return out


def gull():
    """The rooms' ambience: a gull's two falling cries, far off (soft and airy)."""
    out, phase = [], 0.0
    rng = random.Random(11)
    for seconds in (0.3, 0.4):
        n = int(RATE * seconds)
        for i in range(n):
            freq = 1400.0 - 500.0 * i / n + 40.0 * math.sin(2 * math.pi * 18 * i / RATE)
            phase += 2 * math.pi * freq / RATE
            env = math.sin(math.pi * i / n)
            out.append(0.55 * env * (0.8 * math.sin(phase) + 0.15 * math.sin(2 * phase) +
                                     0.05 * rng.uniform(-1, 1)))
        out.extend([0.0] * int(RATE * 0.08))
    return out


def buoy_bell():
    """The lighthouse's ambience: a bell buoy out at sea, low (G4) with a bell's uneven
    partials."""
    n = int(RATE * 1.2)
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, i / 40.0) * math.exp(-3.0 * i / n)
        out.append(0.7 * env * (0.6 * math.sin(2 * math.pi * 392 * t) +
                                0.25 * math.sin(2 * math.pi * 392 * 2.76 * t) +
                                0.15 * math.sin(2 * math.pi * 392 * 5.4 * t)))
    return out


def write_ogg(path, samples):
    tools = os.path.dirname(os.path.abspath(__file__))
    with tempfile.TemporaryDirectory() as tmp:
        encoder = os.path.join(tmp, "encode_ogg")
        subprocess.run(["cc", "-O2", "-o", encoder, os.path.join(tools, "encode_ogg.c"),
                        "-lvorbisenc", "-lvorbis", "-logg", "-lm"], check=True)
        wav = os.path.join(tmp, "in.wav")
        write_wav(wav, samples)
        subprocess.run([encoder, wav, path], check=True)


if __name__ == "__main__":
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
    write_wav(os.path.join(root, "sounds", "button_press.wav"), click(880, 0.15, 0.95, 2.5))
    write_wav(os.path.join(root, "sounds", "button_rollover.wav"), click(1320, 0.1, 0.9, 2.5))
    write_wav(os.path.join(root, "sounds", "board_solved.wav"), solved_chime())
    write_wav(os.path.join(root, "sounds", "screen_transition.wav"), whoosh())
    write_ogg(os.path.join(root, "music", "caravan.ogg"), melody())
    write_ogg(os.path.join(root, "music", "fanfare.ogg"), fanfare())
    write_wav(os.path.join(root, "sounds", "campfire.wav"), crackle())
    write_wav(os.path.join(root, "sounds", "item_found.wav"), find_chime())
    write_wav(os.path.join(root, "sounds", "wrong_pick.wav"), wrong_buzz())
    write_wav(os.path.join(root, "sounds", "cash_register.wav"), cash_register())
    # A key pressed in a text box: a short high tick, as loud as a button's hover click.
    write_wav(os.path.join(root, "sounds", "textbox_new_text.wav"), click(2000, 0.08, 0.9, 2.5))
    write_wav(os.path.join(root, "sounds", "sound_volume_changed.wav"), volume_blip())
    write_wav(os.path.join(root, "sounds", "summary_result.wav"), summary_result())
    write_wav(os.path.join(root, "sounds", "score_countup.wav"), score_countup())
    write_wav(os.path.join(root, "sounds", "hint_ready.wav"), hint_ready())
    write_wav(os.path.join(root, "sounds", "hint_notready.wav"), hint_not_ready())
    write_wav(os.path.join(root, "sounds", "item_inventory_available.wav"), inventory_pop())
    write_wav(os.path.join(root, "sounds", "customer_enter.wav"), shop_bell(2))
    write_wav(os.path.join(root, "sounds", "customer_leave.wav"), shop_bell(1))
    write_wav(os.path.join(root, "sounds", "gull.wav"), gull())
    write_wav(os.path.join(root, "sounds", "buoy_bell.wav"), buoy_bell())
