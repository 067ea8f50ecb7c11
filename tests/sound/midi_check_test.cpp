/*
 * Builds small MIDI files in memory and checks what IsLoopableMidi and MidiSeconds say of them.
 * The helpers stack up: bytes and big-endian numbers make chunks, and a header chunk followed by
 * track chunks makes a tune. Chunk writes the true length of its body, so a file with a wrong
 * length is made by cutting a finished one. Most cases differ from a good tune in one point, so a
 * wrong answer leads to the rule that failed.
 */
#include "sound/midi_check.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

namespace {

// Takes ints so that values above 127 can be listed without a cast; each is cut down to one byte.
std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) {
        out += char(v);
    }
    return out;
}

std::string Be(uint32_t value, int bytes) {
    std::string out;
    // Highest byte first, as MIDI files have their numbers: Be(480, 2) gives 01 e0.
    for (int i = bytes - 1; i >= 0; --i) {
        out += char((value >> (8 * i)) & 0xff);
    }
    return out;
}

std::string Chunk(const std::string& tag, const std::string& body) {
    return tag + Be(body.size(), 4) + body;
}

// The number of tracks is written as given and not compared with the chunks that follow, so a test
// can promise two tracks and supply one. The division is the number of ticks in a quarter note.
std::string Header(int format, int tracks, int division = 480) {
    return Chunk("MThd", Be(format, 2) + Be(tracks, 2) + Be(division, 2));
}

const std::string kEnd = Bytes({0, 0xff, 0x2f, 0});
// One quarter note (half a second at the default tempo).
const std::string kNote = Bytes({0, 0x90, 60, 100, 0x83, 0x60, 0x80, 60, 0});
// In kNote the pause before the note off is 0x83 0x60. Each byte gives seven bits, so that is 3 *
// 128 + 96 = 480 ticks, one quarter at the default division.
const std::string kTrack = Chunk("MTrk", kNote + kEnd);
const std::string kGood = Header(0, 1) + kTrack;

// `count` note-on events at tick 0 (running status), then one quarter note:
// count + 3 events within the first half second.
std::string Crowded(int count) {
    std::string events = Bytes({0, 0x90, 60, 100});
    for (int i = 1; i < count; ++i) {
        // Without a status byte the event repeats the note on before it: no delay, key 60,
        // velocity 100. The 3 events besides count are the note on and note off of kNote and the
        // end of track.
        events += Bytes({0, 60, 100});
    }
    return Header(0, 1) + Chunk("MTrk", events + kNote + kEnd);
}

struct Case {
    const char* what;
    std::string bytes;
    bool loopable;
};

TEST(IsLoopableMidi, AcceptsWellFormedTunesAndRefusesWhatWouldStallTheSynthesiser) {
    // The short tunes lie on either side of the rule for length. 48 of 480 ticks are a tenth of a
    // quarter, or 0.05 seconds, which is refused, while the half second of kNote passes. The
    // crowded ones stand right at the limit: 3997 + 3 events make 4000 and pass, one more does
    // not. The last case cuts the header off a crowded tune to use its track as the second of
    // another file.
    const Case cases[] = {
        {"one note", kGood, true},
        {"tempo track, an unknown chunk, a note track",
         Header(1, 2) + Chunk("MTrk", Bytes({0, 0xff, 0x51, 3, 0x07, 0xa1, 0x20}) + kEnd) +
             Chunk("XFIH", "anything") + kTrack,
         true},
        {"running status and a system exclusive message",
         Header(0, 1) + Chunk("MTrk", Bytes({0, 0xf0, 3, 0x7e, 0x7f, 0xf7, 0, 0x90, 60, 100,
                                             0x83, 0x60, 60, 0, 0, 0xc0, 5}) + kEnd),
         true},

        {"empty file", "", false},
        {"text", "this is not music", false},
        {"header of another length", Chunk("MThd", Be(0, 2) + Be(1, 2) + Be(480, 2) + "xx") + kTrack, false},
        {"format 2", Header(2, 1) + kTrack, false},
        {"no tracks", Header(0, 0), false},
        {"SMPTE time", Header(0, 1, 0xe728) + kTrack, false},
        {"division 0", Header(0, 1, 0) + kTrack, false},
        {"fewer tracks than the header says", Header(1, 2) + kTrack, false},
        {"track longer than the file", kGood.substr(0, kGood.size() - 3), false},
        {"event cut by the end of its chunk",
         Header(0, 1) + Chunk("MTrk", kNote + kEnd + Bytes({0, 0x90, 60})), false},
        {"running status with no status before",
         Header(0, 1) + Chunk("MTrk", Bytes({0, 60, 100}) + kNote + kEnd), false},
        {"status byte where data belongs",
         Header(0, 1) + Chunk("MTrk", Bytes({0, 0x90, 60, 0xb0}) + kNote + kEnd), false},
        {"delta time of five bytes",
         Header(0, 1) + Chunk("MTrk", kNote + Bytes({0x81, 0x81, 0x81, 0x81, 0x01, 0xff, 0x2f, 0})), false},
        {"meta event longer than its track",
         Header(0, 1) + Chunk("MTrk", kNote + Bytes({0, 0xff, 0x01, 0x7f, 'a'}) + kEnd), false},
        {"tempo of two bytes",
         Header(0, 1) + Chunk("MTrk", Bytes({0, 0xff, 0x51, 2, 0x07, 0xa1}) + kNote + kEnd), false},
        {"tempo of zero",
         Header(0, 1) + Chunk("MTrk", Bytes({0, 0xff, 0x51, 3, 0, 0, 0}) + kNote + kEnd), false},
        {"no end of track", Header(0, 1) + Chunk("MTrk", kNote), false},
        {"events after the end of track", Header(0, 1) + Chunk("MTrk", kNote + kEnd + kNote), false},
        {"real-time message", Header(0, 1) + Chunk("MTrk", Bytes({0, 0xf8}) + kNote + kEnd), false},
        // Looping a tune that takes no time spins the synthesiser forever.
        {"lasts no time",
         Header(0, 1) + Chunk("MTrk", Bytes({0, 0x90, 60, 100, 0, 0x80, 60, 0}) + kEnd), false},
        {"lasts a twentieth of a second",
         Header(0, 1) + Chunk("MTrk", Bytes({0, 0x90, 60, 100, 48, 0x80, 60, 0}) + kEnd), false},
        {"a tempo in another track makes it last a microsecond",
         Header(1, 2) + Chunk("MTrk", Bytes({0, 0xff, 0x51, 3, 0, 0, 1}) + kEnd) + kTrack, false},
        // Well formed, but the synthesiser could not keep up: it once held
        // the audio thread and played at a third of the speed.
        {"4000 events in one second", Crowded(3997), true},
        {"4001 events in one second", Crowded(3998), false},
        {"900,000 events at tick 0", Crowded(900000), false},
        {"the crowd in a second track",
         Header(1, 2) + kTrack + Crowded(5000).substr(Header(0, 1).size()), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.loopable, IsLoopableMidi(c.bytes)) << c.what;
    }
}

TEST(MidiSeconds, FollowsTempoChangesFromAnyTrack) {
    // Two quarter notes: the first at 120 beats a minute, the second at 60,
    // the change written in the conductor track.
    std::string tune = Header(1, 2) +
                       Chunk("MTrk", Bytes({0x83, 0x60, 0xff, 0x51, 3, 0x0f, 0x42, 0x40}) + kEnd) +
                       Chunk("MTrk", kNote + kNote + kEnd);
    // The tempo event comes after 480 ticks and sets 0x0f4240, or 1,000,000 microseconds a
    // quarter. The first note takes 0.5 seconds and the second 1.0. Counting each track with its
    // own tempo alone would give 1.0 in all.
    EXPECT_DOUBLE_EQ(1.5, MidiSeconds(tune));
    // A file that cannot be read as a tune lasts 0 seconds.
    EXPECT_DOUBLE_EQ(0.0, MidiSeconds("MThd"));
}

}  // namespace
