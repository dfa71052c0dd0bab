#!/usr/bin/env python3
"""Writes the duel's sound clips into resources/Sounds as small WAV files (8 kHz, 8-bit, mono).

One recipe per clip; each is deterministic, so running this again writes the same bytes. Run from
anywhere: python3 tools/duel_content/sounds.py
"""

import math
import random
import struct
import wave
from pathlib import Path

RATE = 8000
OUT = Path(__file__).resolve().parents[2] / "resources" / "Sounds"


def write(name, samples):
    OUT.mkdir(parents=True, exist_ok=True)
    frames = bytes(max(0, min(255, int(round(128 + 127 * max(-1.0, min(1.0, s)))))) for s in samples)
    with wave.open(str(OUT / f"{name}.wav"), "wb") as clip:
        clip.setnchannels(1)
        clip.setsampwidth(1)
        clip.setframerate(RATE)
        clip.writeframes(frames)


def seconds(duration):
    return range(int(duration * RATE))


def lowpass(samples, keep):
    out, last = [], 0.0
    for s in samples:
        last = last + keep * (s - last)
        out.append(last)
    return out


def explosion():
    """A burst of rumbling noise that dies away."""
    rng = random.Random(1)
    noise = [rng.uniform(-1, 1) for _ in seconds(0.9)]
    rumble = lowpass(noise, 0.18)
    return [2.6 * r * math.exp(-4.5 * i / RATE) for i, r in enumerate(rumble)]


def trap_arm():
    """Two metallic clanks: the trap is set."""
    out = []
    for i in seconds(0.3):
        t = i / RATE
        hit = 0.0
        for start in (0.0, 0.12):
            if t >= start:
                u = t - start
                hit += math.exp(-30 * u) * (math.sin(2 * math.pi * 880 * u) + 0.5 * math.sin(2 * math.pi * 1320 * u))
        out.append(0.6 * hit)
    return out


def saw_blade():
    """A buzzing blade, made to loop (whole periods of both tones)."""
    out = []
    for i in seconds(0.5):
        t = i / RATE
        saw = 2 * ((t * 200) % 1.0) - 1
        wobble = 0.5 + 0.5 * math.sin(2 * math.pi * 8 * t)
        out.append(0.45 * saw * (0.6 + 0.4 * wobble))
    return out


def train_horn():
    """A two-tone horn."""
    out = []
    for i in seconds(1.0):
        t = i / RATE
        envelope = min(1.0, t / 0.05) * min(1.0, (1.0 - t) / 0.1)
        tone = math.sin(2 * math.pi * 311 * t) + math.sin(2 * math.pi * 370 * t)
        out.append(0.35 * envelope * tone)
    return out


def whoosh():
    """Air rushing past, rising."""
    rng = random.Random(2)
    noise = [rng.uniform(-1, 1) for _ in seconds(0.6)]
    out, last = [], 0.0
    for i, s in enumerate(noise):
        t = i / len(noise)
        last = last + (0.05 + 0.4 * t) * (s - last)
        out.append(1.4 * last * math.sin(math.pi * t))
    return out


def fire():
    """Crackling flames, made to loop."""
    rng = random.Random(3)
    roar = lowpass([rng.uniform(-1, 1) for _ in seconds(1.0)], 0.08)
    out = []
    for r in roar:
        crackle = rng.uniform(-1, 1) if rng.random() < 0.004 else 0.0
        out.append(2.0 * r + 0.7 * crackle)
    return out


def win_chime():
    """A bright three-note chime."""
    out = []
    for i in seconds(0.45):
        t = i / RATE
        value = 0.0
        for n, freq in enumerate((784, 988, 1175)):
            start = n * 0.08
            if t >= start:
                value += math.exp(-9 * (t - start)) * math.sin(2 * math.pi * freq * (t - start))
        out.append(0.4 * value)
    return out


def crowd():
    """A stadium crowd, made to loop: murmuring noise with slow swells."""
    rng = random.Random(4)
    murmur = lowpass([rng.uniform(-1, 1) for _ in seconds(2.0)], 0.25)
    n = len(murmur)
    return [1.6 * m * (0.7 + 0.3 * math.sin(2 * math.pi * 2 * i / n)) for i, m in enumerate(murmur)]


def crash(seed, body, ring):
    """A car knocking into a prop: a thud of low noise with a short metallic ring."""
    def recipe():
        rng = random.Random(10 + seed)
        thud = lowpass([rng.uniform(-1, 1) for _ in seconds(0.35)], body)
        out = []
        for i, b in enumerate(thud):
            t = i / RATE
            out.append(2.2 * b * math.exp(-14 * t) + 0.35 * math.exp(-22 * t) * math.sin(2 * math.pi * ring * t))
        return out
    return recipe


def engine_voice():
    """An engine's steady note, made to loop (whole periods); its pitch follows the RPM."""
    out = []
    for i in seconds(0.5):
        t = i / RATE
        saw = 2 * ((t * 80) % 1.0) - 1
        out.append(0.3 * saw + 0.2 * math.sin(2 * math.pi * 160 * t) + 0.1 * math.sin(2 * math.pi * 240 * t))
    return out


def boost():
    """The booster's roar, made to loop: rushing noise over a low hum."""
    rng = random.Random(20)
    rush = lowpass([rng.uniform(-1, 1) for _ in seconds(1.0)], 0.3)
    return [1.3 * r + 0.15 * math.sin(2 * math.pi * 60 * i / RATE) for i, r in enumerate(rush)]


def gear_shift():
    """A short mechanical clunk."""
    rng = random.Random(21)
    out = []
    for i in seconds(0.12):
        t = i / RATE
        out.append(math.exp(-45 * t) * (0.6 * math.sin(2 * math.pi * 220 * t) + 0.4 * rng.uniform(-1, 1)))
    return out


RECIPES = {
    "Crash1": crash(1, 0.15, 620),
    "Crash2": crash(2, 0.25, 780),
    "Crash3": crash(3, 0.1, 450),
    "EngineVoice": engine_voice,
    "Boost": boost,
    "GearShift": gear_shift,
    "Explosion": explosion,
    "TrapArm": trap_arm,
    "SawBlade": saw_blade,
    "TrainHorn": train_horn,
    "Whoosh": whoosh,
    "Fire": fire,
    "WinChime": win_chime,
    "Crowd": crowd,
}


def main():
    for name, recipe in RECIPES.items():
        write(name, recipe())


if __name__ == "__main__":
    main()
