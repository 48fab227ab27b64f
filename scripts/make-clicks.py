#!/usr/bin/env python3
"""Synthesises the drawn button's two clicks, assets/Sounds/BDown.wav and
BUp.wav: 16-bit mono at 22050 Hz, a short decaying tone over a burst of
noise. Deterministic: the same bytes on every run."""
import math
import pathlib
import random
import struct
import wave

RATE = 22050
SOUNDS = pathlib.Path(__file__).resolve().parent.parent / "assets" / "Sounds"


def click(frequency, milliseconds, noise, seed):
    noise_source = random.Random(seed)
    frames = RATE * milliseconds // 1000
    samples = []
    for i in range(frames):
        t = i / RATE
        # A fast attack and an exponential decay keep it a click, not a beep.
        envelope = min(1.0, i / 20) * math.exp(-t * 4000 / milliseconds)
        tone = math.sin(2 * math.pi * frequency * t)
        hiss = noise_source.uniform(-1.0, 1.0) * math.exp(-t * 12000 / milliseconds)
        samples.append(int(12000 * envelope * (tone + noise * hiss)))
    return struct.pack("<%dh" % len(samples), *(max(-32768, min(32767, s)) for s in samples))


def write(name, data):
    with wave.open(str(SOUNDS / name), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(data)


SOUNDS.mkdir(parents=True, exist_ok=True)
# Pressing sounds lower and a little longer than letting go.
write("BDown.wav", click(1200, 30, 0.6, 1))
write("BUp.wav", click(1800, 20, 0.4, 2))
