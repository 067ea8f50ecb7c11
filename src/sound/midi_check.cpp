#include "sound/midi_check.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

namespace {

constexpr uint32_t kMaxTracks = 64;
constexpr double kShortestLoopSeconds = 0.1;
constexpr uint32_t kDefaultTempo = 500000;  // microseconds a quarter note
// The synthesiser handles every event inside the audio callback: far more
// in one second than any tune holds stalls the output. Busy orchestral
// files stay below a few hundred a second.
constexpr size_t kMaxEventsPerSecond = 4000;

// Reads big-endian numbers and variable-length quantities inside [pos, end),
// failing instead of running past the end.
class Reader {
public:
    Reader(const std::string& bytes, size_t pos, size_t end)
        : bytes_(bytes), pos_(pos), end_(end) {}

    bool AtEnd() const { return pos_ >= end_; }
    size_t Pos() const { return pos_; }

    bool Byte(uint8_t& value) {
        if (pos_ >= end_) {
            return false;
        }
        value = uint8_t(bytes_[pos_++]);
        return true;
    }
    bool Number(int bytes, uint32_t& value) {
        value = 0;
        for (int i = 0; i < bytes; ++i) {
            uint8_t b;
            if (!Byte(b)) {
                return false;
            }
            value = (value << 8) | b;
        }
        return true;
    }
    // At most four bytes, as the file format allows.
    bool Quantity(uint32_t& value) {
        value = 0;
        for (int i = 0; i < 4; ++i) {
            uint8_t b;
            if (!Byte(b)) {
                return false;
            }
            value = (value << 7) | (b & 0x7f);
            if (!(b & 0x80)) {
                return true;
            }
        }
        return false;
    }
    bool Skip(uint32_t count) {
        if (count > end_ - pos_) {
            return false;
        }
        pos_ += count;
        return true;
    }
    bool Tag(const char* tag) {
        if (end_ - pos_ < 4 || bytes_.compare(pos_, 4, tag) != 0) {
            return false;
        }
        pos_ += 4;
        return true;
    }

private:
    const std::string& bytes_;
    size_t pos_;
    size_t end_;
};

// Tempo changes by tick, from every track: they apply to the whole file.
using TempoMap = std::map<uint64_t, uint32_t>;

int DataBytes(uint8_t status) {
    uint8_t kind = status & 0xf0;
    return (kind == 0xc0 || kind == 0xd0) ? 1 : 2;
}

// The length that a meta event of this type must have; -1 for any length.
int MetaLength(uint8_t type) {
    switch (type) {
    case 0x2f: return 0;  // end of track
    case 0x51: return 3;  // tempo
    case 0x54: return 5;  // SMPTE offset
    case 0x58: return 4;  // time signature
    case 0x59: return 2;  // key signature
    default: return -1;
    }
}

// One track chunk's events; ticks becomes the time of its end of track, and
// the tick of every event is added to eventTicks.
bool ReadTrack(Reader& track, TempoMap& tempos, uint64_t& ticks, std::vector<uint64_t>& eventTicks) {
    uint8_t running = 0;
    ticks = 0;
    while (true) {
        uint32_t delta;
        uint8_t status;
        if (!track.Quantity(delta) || !track.Byte(status)) {
            return false;  // also a track that stops without an end event
        }
        ticks += delta;
        eventTicks.push_back(ticks);
        if (status < 0x80) {
            if (!running) {
                return false;
            }
            // The byte just read is the first data byte.
            uint8_t data;
            if (DataBytes(running) == 2 && (!track.Byte(data) || data >= 0x80)) {
                return false;
            }
            continue;
        }
        if (status < 0xf0) {
            running = status;
            for (int i = 0; i < DataBytes(status); ++i) {
                uint8_t data;
                if (!track.Byte(data) || data >= 0x80) {
                    return false;
                }
            }
            continue;
        }
        // Meta and system exclusive events end a running status.
        running = 0;
        if (status == 0xf0 || status == 0xf7) {
            uint32_t length;
            if (!track.Quantity(length) || !track.Skip(length)) {
                return false;
            }
            continue;
        }
        if (status != 0xff) {
            return false;  // real-time and common messages have no place in a file
        }
        uint8_t type;
        uint32_t length;
        if (!track.Byte(type) || type >= 0x80 || !track.Quantity(length)) {
            return false;
        }
        int expected = MetaLength(type);
        if (expected >= 0 && length != uint32_t(expected)) {
            return false;
        }
        if (type == 0x51) {
            uint32_t tempo;
            if (!track.Number(3, tempo) || tempo == 0) {
                return false;
            }
            tempos[ticks] = tempo;
        } else if (!track.Skip(length)) {
            return false;
        }
        if (type == 0x2f) {
            return track.AtEnd();  // nothing may follow the end of the track
        }
    }
}

// Turns ticks into seconds following the tempo changes. Walks the tempo
// map once, so the ticks must come in ascending order.
class Clock {
public:
    Clock(const TempoMap& tempos, uint32_t division)
        : next_(tempos.begin()), end_(tempos.end()), division_(division) {}

    double Seconds(uint64_t ticks) {
        while (next_ != end_ && next_->first < ticks) {
            micros_ += double(next_->first - at_) * tempo_ / division_;
            at_ = next_->first;
            tempo_ = next_->second;
            ++next_;
        }
        return (micros_ + double(ticks - at_) * tempo_ / division_) / 1e6;
    }

private:
    TempoMap::const_iterator next_, end_;
    uint32_t division_;
    double micros_ = 0;
    uint64_t at_ = 0;
    uint32_t tempo_ = kDefaultTempo;
};

// The most events that fall within any one second of the tune.
size_t BusiestSecond(std::vector<uint64_t>& eventTicks, const TempoMap& tempos, uint32_t division) {
    std::sort(eventTicks.begin(), eventTicks.end());
    std::vector<double> seconds;
    seconds.reserve(eventTicks.size());
    Clock clock(tempos, division);
    for (uint64_t ticks : eventTicks) {
        seconds.push_back(clock.Seconds(ticks));
    }
    size_t busiest = 0;
    size_t first = 0;
    for (size_t last = 0; last < seconds.size(); ++last) {
        while (seconds[last] - seconds[first] >= 1.0) {
            ++first;
        }
        busiest = std::max(busiest, last - first + 1);
    }
    return busiest;
}

struct MidiSummary {
    double seconds = 0;
    size_t busiestSecond = 0;
};

// False when bytes are not a well-formed Standard MIDI File.
bool Summarise(const std::string& bytes, MidiSummary& summary) {
    Reader file(bytes, 0, bytes.size());
    uint32_t headerLength, format, tracks, division;
    if (!file.Tag("MThd") || !file.Number(4, headerLength) || headerLength != 6 ||
        !file.Number(2, format) || !file.Number(2, tracks) || !file.Number(2, division)) {
        return false;
    }
    // Only metrical time: SMPTE time codes set the top bit of the division.
    if (format > 1 || tracks == 0 || tracks > kMaxTracks || division == 0 ||
        (division & 0x8000)) {
        return false;
    }
    TempoMap tempos;
    std::vector<uint64_t> eventTicks;
    uint64_t endTicks = 0;
    for (uint32_t found = 0; found < tracks;) {
        bool isTrack = file.Tag("MTrk");
        uint32_t length;
        if ((!isTrack && !file.Skip(4)) || !file.Number(4, length)) {
            return false;
        }
        size_t start = file.Pos();
        if (!file.Skip(length)) {
            return false;
        }
        if (!isTrack) {
            continue;  // chunks of other kinds are allowed and ignored
        }
        Reader track(bytes, start, start + length);
        uint64_t ticks;
        if (!ReadTrack(track, tempos, ticks, eventTicks)) {
            return false;
        }
        endTicks = std::max(endTicks, ticks);
        ++found;
    }
    summary.seconds = Clock(tempos, division).Seconds(endTicks);
    summary.busiestSecond = BusiestSecond(eventTicks, tempos, division);
    return true;
}

}  // namespace

double MidiSeconds(const std::string& bytes) {
    MidiSummary summary;
    return Summarise(bytes, summary) ? summary.seconds : 0;
}

bool IsLoopableMidi(const std::string& bytes) {
    MidiSummary summary;
    return Summarise(bytes, summary) && summary.seconds >= kShortestLoopSeconds &&
           summary.busiestSecond <= kMaxEventsPerSecond;
}
