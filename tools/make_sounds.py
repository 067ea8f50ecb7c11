#!/usr/bin/python3
"""Synthesises the game's effect sounds into data/Sounds.

Three kinds, each with alternatives the player can choose in the sounds menu:
  Select*  a short soft click when a tile is picked up,
  Remove*  a pleasant chime when a pair leaves the board,
  Beside*  a dull low knock when a click hits nothing that can be taken.
Everything is computed here from sines and seeded noise (16-bit mono PCM,
44.1 kHz), so the files can be rebuilt at any time:

  /usr/bin/python3 tools/make_sounds.py [output folder]
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 44100
LIMIT_SECONDS = 0.5  # every effect must stay shorter than this


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def mix(target, source, start=0.0, gain=1.0):
    offset = int(start * RATE)
    need = offset + len(source)
    if len(target) < need:
        target.extend([0.0] * (need - len(target)))
    for i, v in enumerate(source):
        target[offset + i] += v * gain
    return target


def partial(freq, seconds, decay, gain=1.0, glide=1.0, attack=0.002):
    """A sine with a fast attack and an exponential decay (decay: seconds
    to fall to 1/e). glide multiplies the frequency over the duration."""
    n = int(seconds * RATE)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        f = freq * (glide ** (t / seconds))
        phase += 2 * math.pi * f / RATE
        env = math.exp(-t / decay) * min(1.0, t / attack if attack else 1.0)
        out.append(gain * env * math.sin(phase))
    return out


def noise(seconds, decay, cutoff, seed, gain=1.0):
    """Decaying noise through a one-pole low-pass filter at cutoff Hz."""
    rng = random.Random(seed)
    a = 1.0 - math.exp(-2 * math.pi * cutoff / RATE)
    y = 0.0
    out = []
    for i in range(int(seconds * RATE)):
        t = i / RATE
        y += a * (rng.uniform(-1, 1) - y)
        out.append(gain * y * math.exp(-t / decay))
    return out


def lowpass(samples, cutoff):
    a = 1.0 - math.exp(-2 * math.pi * cutoff / RATE)
    y = 0.0
    out = []
    for v in samples:
        y += a * (v - y)
        out.append(y)
    return out


def finish(samples, peak):
    """Normalises to the peak level and fades the last 10 ms to zero, so
    that no effect ends with a click of its own."""
    top = max(abs(v) for v in samples) or 1.0
    out = [v * peak / top for v in samples]
    fade = min(len(out), int(0.01 * RATE))
    for i in range(fade):
        out[len(out) - fade + i] *= 1.0 - (i + 1) / fade
    return out


def write(folder, name, samples):
    assert len(samples) / RATE < LIMIT_SECONDS, name
    path = os.path.join(folder, name)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(
            struct.pack("<h", max(-32767, min(32767, int(round(v * 32767)))))
            for v in samples))
    print("%-22s %.3f s" % (name, len(samples) / RATE))


# --- Select: short and soft, so that it can sound on every click ----------

def select_default():
    s = mix(silence(0.07), noise(0.07, 0.006, 3500, seed=1), gain=0.6)
    mix(s, partial(1900, 0.07, 0.012, gain=0.8))
    return finish(s, 0.45)


def select_wood():
    s = mix(silence(0.1), partial(880, 0.1, 0.025, gain=1.0, glide=0.97))
    mix(s, partial(2350, 0.1, 0.010, gain=0.5))
    mix(s, noise(0.02, 0.003, 5000, seed=2), gain=0.3)
    return finish(s, 0.45)


def select_pop():
    return finish(partial(640, 0.09, 0.02, glide=0.45, attack=0.004), 0.5)


def select_bamboo():
    s = mix(silence(0.12), partial(1320, 0.12, 0.03, gain=1.0))
    mix(s, partial(3650, 0.12, 0.008, gain=0.35))
    mix(s, noise(0.015, 0.002, 6000, seed=3), gain=0.25)
    return finish(s, 0.4)


# --- Remove: a chime that rewards the player ---------------------------------

def remove_default():
    # Two notes a fifth apart, struck one after the other.
    s = silence(0.48)
    for start, base in ((0.0, 1046.5), (0.07, 1568.0)):
        length = 0.48 - start
        mix(s, partial(base, length, 0.16, gain=1.0, attack=0.005), start)
        mix(s, partial(base * 2.0, length, 0.06, gain=0.25, attack=0.005), start)
        mix(s, partial(base * 3.01, length, 0.03, gain=0.1, attack=0.005), start)
    return finish(s, 0.6)


def remove_bell():
    # Partials of a small bell: slightly inharmonic, the high ones short.
    s = silence(0.48)
    base = 784.0
    for ratio, gain, decay in ((1.0, 1.0, 0.2), (2.0, 0.6, 0.14), (2.4, 0.35, 0.1),
                               (3.0, 0.3, 0.08), (4.2, 0.18, 0.05), (5.4, 0.1, 0.03)):
        mix(s, partial(base * ratio, 0.48, decay, gain=gain))
    return finish(s, 0.55)


def remove_harp():
    # A rising pentatonic arpeggio, plucked.
    s = silence(0.48)
    for i, freq in enumerate((523.3, 659.3, 784.0, 1046.5)):
        start = i * 0.055
        length = 0.48 - start
        mix(s, partial(freq, length, 0.12, gain=1.0, attack=0.004), start)
        mix(s, partial(freq * 2, length, 0.04, gain=0.3, attack=0.004), start)
    return finish(s, 0.55)


def remove_glass():
    s = silence(0.45)
    for freq, gain in ((1760.0, 1.0), (2217.5, 0.7), (2637.0, 0.5)):
        mix(s, partial(freq, 0.45, 0.12, gain=gain, attack=0.004))
    return finish(s, 0.45)


# --- Beside: low and dull, a gentle "no" --------------------------------------

def beside_default():
    s = mix(silence(0.16), partial(150, 0.16, 0.045, gain=1.0, glide=0.8))
    mix(s, partial(310, 0.16, 0.02, gain=0.3))
    mix(s, lowpass(noise(0.04, 0.008, 800, seed=4), 600), gain=0.5)
    return finish(s, 0.6)


def beside_thud():
    s = mix(silence(0.2), partial(95, 0.2, 0.06, gain=1.0, glide=0.7, attack=0.003))
    mix(s, lowpass(noise(0.05, 0.01, 400, seed=5), 300), gain=0.6)
    return finish(s, 0.65)


def beside_wood():
    s = mix(silence(0.14), partial(260, 0.14, 0.03, gain=1.0, glide=0.92))
    mix(s, partial(610, 0.14, 0.012, gain=0.35))
    return finish(s, 0.55)


def beside_drum():
    s = mix(silence(0.22), partial(120, 0.22, 0.07, gain=1.0, glide=0.85))
    mix(s, partial(181, 0.22, 0.04, gain=0.35))
    mix(s, lowpass(noise(0.08, 0.015, 700, seed=6), 500), gain=0.4)
    return finish(s, 0.6)


SOUNDS = {
    "Select.wav": select_default,
    "Select_Wood.wav": select_wood,
    "Select_Pop.wav": select_pop,
    "Select_Bamboo.wav": select_bamboo,
    "Remove.wav": remove_default,
    "Remove_Bell.wav": remove_bell,
    "Remove_Harp.wav": remove_harp,
    "Remove_Glass.wav": remove_glass,
    "Beside.wav": beside_default,
    "Beside_Thud.wav": beside_thud,
    "Beside_Wood.wav": beside_wood,
    "Beside_Drum.wav": beside_drum,
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "data", "Sounds")
    os.makedirs(folder, exist_ok=True)
    for name, make in SOUNDS.items():
        write(folder, name, make())


if __name__ == "__main__":
    main()
