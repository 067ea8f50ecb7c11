#pragma once

#include <string>

// True when bytes hold a Standard MIDI File that the synthesiser can loop.
//
// The check is stricter than the synthesiser's own reader on purpose. Told to
// loop endlessly, the synthesiser retries a file it cannot read, or one that
// lasts no time at all, inside the audio callback without end: the output
// stalls and every later mixer call blocks. So a file passes only when every
// chunk and event is well formed and the tune lasts at least a tenth of a
// second.
bool IsLoopableMidi(const std::string& bytes);
