#!/usr/bin/env python3
"""Writes resources/horn.wav: a two-second rink horn (a low chord with a soft
start and end), 16-bit mono PCM at 22050 Hz, with the standard library only."""

import math
import os
import struct
import wave

RATE = 22050
SECONDS = 2.0
# A horn is a few loud low partials a little out of tune with each other.
PARTIALS = [(196.0, 1.0), (246.9, 0.6), (293.7, 0.5), (392.0, 0.3), (588.0, 0.15)]


def sample(i):
    t = i / RATE
    value = sum(a * math.sin(2 * math.pi * f * t) for f, a in PARTIALS)
    # Clip a little, as a horn's reed does.
    value = max(-1.6, min(1.6, value)) / 1.6
    fade = min(1.0, t / 0.05, (SECONDS - t) / 0.15)
    return int(value * fade * 0.8 * 32767)


def main():
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "horn.wav")
    frames = b"".join(struct.pack("<h", sample(i)) for i in range(int(RATE * SECONDS)))
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)


if __name__ == "__main__":
    main()
