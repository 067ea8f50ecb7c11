#!/usr/bin/python3
"""Composes the game's background tunes as Standard MIDI Files in data/Sounds.

Each tune is a calm, loopable piece on General MIDI instruments: a pentatonic
melody over a plucked arpeggio, a soft string pad and a bass. The form is
intro, A, B, A', B', A'', outro; intro and outro hold accompaniment only, so
the endless loop breathes for two bars before the melody comes back, and no
note sounds across the end of the file. Melodies are drawn from seeded
random choices, so running the script again writes the same files:

  /usr/bin/python3 tools/make_music.py [output folder]
"""
import os
import random
import struct
import sys

PPQ = 480            # ticks per quarter note
EIGHTH = PPQ // 2

# Rhythms of one bar in eighth notes; a negative length is a rest. Calm
# tunes lean on long notes; the final bar of a phrase ends it with a held
# note and a breath.
PATTERNS = {
    8: [[4, 4], [2, 2, 4], [3, 1, 4], [4, 2, 2], [2, 2, 2, 2], [6, 2], [3, 1, 2, 2],
        [2, 1, 1, 4], [4, 3, 1]],
    6: [[4, 2], [2, 2, 2], [3, 1, 2], [2, 4], [2, 1, 1, 2], [6]],
}
FINAL_PATTERNS = {
    8: [[6, -2], [2, 4, -2], [8], [4, 4]],
    6: [[6], [2, 4], [4, -2]],
}


def vlq(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


class Track:
    """One instrument on one MIDI channel."""

    def __init__(self, name, channel=None, program=None, volume=100, pan=64,
                 reverb=70, chorus=20):
        self.name = name
        self.channel = channel
        self.program = program
        self.controls = [(7, volume), (10, pan), (91, reverb), (93, chorus)]
        self.notes = []   # (start, end, pitch, velocity)
        self.meta = []    # (tick, bytes) for the conductor track

    def note(self, start, length, pitch, velocity):
        assert 0 <= pitch < 128 and length > 0
        self.notes.append((start, start + length, pitch, max(1, min(127, velocity))))

    def chunk(self, end):
        events = [(0, 0, b"\xff\x03" + vlq(len(self.name)) + self.name.encode("ascii"))]
        events += [(tick, 1, data) for tick, data in self.meta]
        if self.channel is not None:
            for number, value in self.controls:
                events.append((0, 1, bytes([0xB0 | self.channel, number, value])))
            events.append((0, 1, bytes([0xC0 | self.channel, self.program])))
        # A note struck again before it ended is cut where the new one starts,
        # so every note-off belongs to the note it closes.
        notes = sorted(self.notes)
        sounding = {}
        for i, (start, stop, pitch, velocity) in enumerate(notes):
            if pitch in sounding:
                j = sounding[pitch]
                if notes[j][1] > start:
                    notes[j] = (notes[j][0], start, pitch, notes[j][3])
            sounding[pitch] = i
        for start, stop, pitch, velocity in notes:
            assert stop <= end, "%s: a note sounds past the end" % self.name
            if stop <= start:
                continue
            events.append((start, 2, bytes([0x90 | self.channel, pitch, velocity])))
            events.append((stop, 0, bytes([0x80 | self.channel, pitch, 0])))
        events.sort(key=lambda e: (e[0], e[1]))
        data = b""
        now = 0
        for tick, _, message in events:
            data += vlq(tick - now) + message
            now = tick
        data += vlq(end - now) + b"\xff\x2f\x00"
        return b"MTrk" + struct.pack(">I", len(data)) + data


class Tune:
    def __init__(self, title, seed, tempo_bpm, eighths_per_bar, root, scale, chords,
                 progression, melody_range, instruments, arpeggio):
        self.title = title
        self.rng = random.Random(seed)
        self.tempo = tempo_bpm
        self.bar_eighths = eighths_per_bar
        self.bar = eighths_per_bar * EIGHTH
        self.root = root
        self.scale = scale              # semitones above the root
        self.chords = chords            # name -> semitones above the root
        self.progression = progression  # section -> chord names, one a bar
        self.low, self.high = melody_range
        self.instruments = instruments
        self.arpeggio = arpeggio        # indices into the stacked chord tones

    # --- pitch helpers -----------------------------------------------------

    def scale_pitches(self):
        return [p for p in range(self.low, self.high + 1)
                if (p - self.root) % 12 in self.scale]

    def chord_classes(self, name):
        return {(self.root + s) % 12 for s in self.chords[name]}

    def chord_tones(self, name, low, count):
        """The chord's tones stacked upwards from low."""
        classes = self.chord_classes(name)
        out = []
        p = low
        while len(out) < count:
            if p % 12 in classes:
                out.append(p)
            p += 1
        return out

    def bass_note(self, name):
        p = self.root + self.chords[name][0]
        while p > 45:
            p -= 12
        while p < 33:
            p += 12
        return p

    # --- melody ------------------------------------------------------------

    def phrase(self, chords, start_pitch, final_classes):
        """A phrase of one bar per chord: (start eighth, length, pitch) with
        pitch None for a rest. It rises through its first half and falls to
        a chord tone of final_classes at its end."""
        pitches = self.scale_pitches()
        index = min(range(len(pitches)), key=lambda i: abs(pitches[i] - start_pitch))
        notes = []
        bars = len(chords)
        for bar, chord in enumerate(chords):
            last = bar == bars - 1
            pattern = self.rng.choice(
                FINAL_PATTERNS[self.bar_eighths] if last else PATTERNS[self.bar_eighths])
            sounding = [k for k, length in enumerate(pattern) if length > 0]
            pos = 0
            for k, length in enumerate(pattern):
                if length < 0:
                    notes.append((bar * self.bar_eighths + pos, -length, None))
                    pos -= length
                    continue
                rising = bar < bars / 2
                if last and k == sounding[-1]:
                    wanted = final_classes
                elif pos % 4 == 0:
                    wanted = self.chord_classes(chord)
                else:
                    wanted = None
                index = self.next_index(pitches, index, rising, wanted)
                notes.append((bar * self.bar_eighths + pos, length, pitches[index]))
                pos += length
        return notes

    def next_index(self, pitches, index, rising, wanted):
        step = self.rng.choice([1, 1, 1, 2, 0, -1] if rising else [-1, -1, -1, -2, 0, 1])
        candidate = max(0, min(len(pitches) - 1, index + step))
        if wanted:
            near = [i for i in range(len(pitches))
                    if pitches[i] % 12 in wanted and abs(i - candidate) <= 2]
            if near:
                candidate = min(near, key=lambda i: (abs(i - candidate), abs(i - index)))
        return candidate

    def vary(self, notes):
        """The same phrase with one long note split into a neighbour pair."""
        out = list(notes)
        longs = [i for i, n in enumerate(out) if n[2] is not None and n[1] >= 4]
        if not longs:
            return out
        i = self.rng.choice(longs[:-1] or longs)
        start, length, pitch = out[i]
        pitches = self.scale_pitches()
        k = pitches.index(pitch)
        neighbour = pitches[max(0, min(len(pitches) - 1, k + self.rng.choice([-1, 1])))]
        half = length // 2
        out[i:i + 1] = [(start, half, pitch), (start + half, length - half, neighbour)]
        return out

    # --- arrangement -------------------------------------------------------

    def compose(self):
        lead, lead2, arp, pad, bass = (self.instruments[k] for k in
                                       ("lead", "lead2", "arp", "pad", "bass"))
        tracks = {
            "lead": Track("Melody", 0, lead, volume=100, pan=58, reverb=80),
            "lead2": Track("Second melody", 1, lead2, volume=108, pan=72, reverb=80),
            "arp": Track("Arpeggio", 2, arp, volume=84, pan=44, reverb=70),
            "pad": Track("Strings", 3, pad, volume=64, pan=84, reverb=90, chorus=40),
            "bass": Track("Bass", 4, bass, volume=76, pan=64, reverb=50),
        }
        conductor = Track("Zorvek - " + self.title.replace("_", " "))
        conductor.meta.append((0, b"\xff\x51\x03" + struct.pack(">I", 60000000 // self.tempo)[1:]))
        numerator = self.bar_eighths // 2
        conductor.meta.append((0, bytes([0xFF, 0x58, 4, numerator, 2, 24, 8])))

        tonic = {self.root % 12}
        prog = self.progression
        centre = (self.low + self.high) // 2
        a1 = self.phrase(prog["A"][:4], centre, tonic | {(self.root + 7) % 12})
        a2 = self.phrase(prog["A"][4:], last_pitch(a1, centre), tonic)
        b1 = self.phrase(prog["B"][:4], centre + 4, self.chord_classes(prog["B"][3]))
        b2 = self.phrase(prog["B"][4:], last_pitch(b1, centre), tonic | {(self.root + 7) % 12})
        a2_late = self.vary(a2)

        # (chords, melody, melody track, fuller accompaniment)
        sections = [
            (prog["intro"], None, None, False),
            (prog["A"], a1 + shift(a2, 4 * self.bar_eighths), "lead", False),
            (prog["B"], b1 + shift(b2, 4 * self.bar_eighths), "lead", True),
            (prog["A"], self.vary(a1) + shift(a2_late, 4 * self.bar_eighths), "lead2", True),
            (prog["B"], self.vary(b1) + shift(self.vary(b2), 4 * self.bar_eighths), "lead2", True),
            (prog["A"], a1 + shift(a2_late, 4 * self.bar_eighths), "lead", False),
            (prog["outro"], None, None, False),
        ]
        bar_index = 0
        voicing = None
        for chords, melody, player, full in sections:
            start = bar_index * self.bar
            if melody:
                self.play_melody(tracks[player], start, melody)
            for k, chord in enumerate(chords):
                t = start + k * self.bar
                ending = k == len(chords) - 1 and melody is None and bar_index > 0
                self.play_arpeggio(tracks["arp"], t, chord, full, ending)
                voicing = self.play_pad(tracks["pad"], t, chord, voicing)
                self.play_bass(tracks["bass"], t, chord)
            bar_index += len(chords)
        end = bar_index * self.bar
        order = [conductor] + [tracks[k] for k in ("lead", "lead2", "arp", "pad", "bass")]
        header = b"MThd" + struct.pack(">IHHH", 6, 1, len(order), PPQ)
        seconds = end / PPQ * 60.0 / self.tempo
        return header + b"".join(t.chunk(end) for t in order), seconds

    def play_melody(self, track, start, notes):
        count = len(notes)
        for i, (eighth, length, pitch) in enumerate(notes):
            if pitch is None:
                continue
            # Louder towards the middle of the phrase, a little uneven.
            arch = 1.0 - abs(i / max(1, count - 1) - 0.5)
            velocity = int(62 + 18 * arch + self.rng.randint(-5, 5))
            ticks = length * EIGHTH
            track.note(start + eighth * EIGHTH, ticks - 12, pitch, velocity)

    def play_arpeggio(self, track, start, chord, full, ending):
        tones = self.chord_tones(chord, 48 + self.root % 12, 7)
        pattern = self.arpeggio[self.bar_eighths]
        if ending:
            pattern = pattern[:2]
        for k, idx in enumerate(pattern):
            if idx is None or (not full and k % 2 == 1 and k != len(pattern) - 1):
                continue
            t = start + k * EIGHTH
            accent = 10 if k == 0 else 0
            velocity = 46 + accent + self.rng.randint(-4, 4)
            length = min(4 * EIGHTH, start + self.bar - t)
            track.note(t, length, tones[idx], velocity)

    def play_pad(self, track, start, chord, previous):
        classes = sorted(self.chord_classes(chord))
        options = [[]]
        for c in classes:
            options = [o + [p] for o in options for p in range(52, 74) if p % 12 == c]
        if previous:
            best = min(options, key=lambda o: sum(min(abs(p - q) for q in previous) for p in o))
        else:
            best = min(options, key=lambda o: abs(sum(o) / len(o) - 62))
        for p in best:
            track.note(start, self.bar - 10, p, 40 + self.rng.randint(-3, 3))
        return best

    def play_bass(self, track, start, chord):
        p = self.bass_note(chord)
        if self.bar_eighths == 8:
            track.note(start, 6 * EIGHTH, p, 58)
            fifth = p + 7 if (p + 7 - self.root) % 12 in self.scale else p + 12
            track.note(start + 6 * EIGHTH, 2 * EIGHTH - 10, fifth, 48)
        else:
            track.note(start, 6 * EIGHTH - 10, p, 56)


def last_pitch(notes, default):
    pitched = [p for _, _, p in notes if p is not None]
    return pitched[-1] if pitched else default


def shift(notes, eighths):
    return [(s + eighths, length, p) for s, length, p in notes]


# Chord tones and progressions stay inside each tune's scale, so every note
# of the accompaniment belongs to the same pentatonic colour as the melody.
TUNES = [
    Tune("Bamboo_Garden", seed=11, tempo_bpm=76, eighths_per_bar=8,
         root=62, scale=[0, 2, 4, 7, 9],          # D major pentatonic
         chords={"I": [0, 4, 7], "vi": [9, 0, 4], "IIsus": [2, 7, 9], "Vsus": [7, 9, 2]},
         progression={
             "intro": ["I", "I"],
             "A": ["I", "vi", "IIsus", "I", "I", "vi", "Vsus", "I"],
             "B": ["vi", "IIsus", "I", "Vsus", "vi", "IIsus", "Vsus", "Vsus"],
             "outro": ["I", "I"],
         },
         melody_range=(67, 88),
         instruments={"lead": 77, "lead2": 107, "arp": 107, "pad": 48, "bass": 45},
         arpeggio={8: [0, 2, 4, 2, 5, 4, 2, 1]}),
    Tune("Still_Water", seed=23, tempo_bpm=68, eighths_per_bar=8,
         root=57, scale=[0, 3, 5, 7, 10],         # A minor pentatonic
         chords={"i": [0, 3, 7], "III": [3, 7, 10], "iv7": [5, 10, 0], "v7": [7, 10, 3],
                 "VII": [10, 3, 5]},
         progression={
             "intro": ["i", "i"],
             "A": ["i", "III", "iv7", "i", "i", "VII", "v7", "i"],
             "B": ["III", "VII", "iv7", "III", "iv7", "VII", "v7", "v7"],
             "outro": ["i", "i"],
         },
         melody_range=(64, 84),
         instruments={"lead": 107, "lead2": 73, "arp": 46, "pad": 49, "bass": 42},
         arpeggio={8: [0, 1, 2, 3, 4, 3, 2, 1]}),
    Tune("Evening_Lanterns", seed=37, tempo_bpm=92, eighths_per_bar=6,
         root=64, scale=[0, 1, 5, 7, 8],          # E miyako-bushi
         chords={"E5": [0, 7], "Am": [5, 8, 0], "F": [1, 5, 8], "Bsus": [7, 0, 1]},
         progression={
             "intro": ["Am", "E5"],
             "A": ["E5", "Am", "F", "E5", "Am", "F", "Bsus", "E5"],
             "B": ["Am", "F", "Am", "Bsus", "F", "Am", "Bsus", "Bsus"],
             "outro": ["Am", "E5"],
         },
         melody_range=(64, 83),
         instruments={"lead": 77, "lead2": 46, "arp": 107, "pad": 49, "bass": 45},
         arpeggio={6: [0, 2, 3, 4, 3, 2]}),
]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "data", "Sounds")
    os.makedirs(folder, exist_ok=True)
    for tune in TUNES:
        data, seconds = tune.compose()
        assert 60 <= seconds <= 180, "%s lasts %.0f s" % (tune.title, seconds)
        with open(os.path.join(folder, tune.title + ".mid"), "wb") as f:
            f.write(data)
        print("%-22s %3.0f s  %6d bytes" % (tune.title + ".mid", seconds, len(data)))


if __name__ == "__main__":
    main()
