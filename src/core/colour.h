/*
 * Holds a colour as four byte channels that compare for equality and print as decimal numbers.
 */
#pragma once

#include <cstdint>
#include <ostream>

// A colour of four bytes; alpha 255 is opaque.
struct Colour {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;

    friend bool operator==(const Colour& x, const Colour& y) {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    }
    friend bool operator!=(const Colour& x, const Colour& y) { return !(x == y); }
    friend std::ostream& operator<<(std::ostream& os, const Colour& c) {
        // Without the casts a uint8_t would print as a character.
        return os << int(c.r) << ' ' << int(c.g) << ' ' << int(c.b) << ' ' << int(c.a);
    }
};
