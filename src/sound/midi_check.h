#pragma once

#include <string>

// Checks a Standard MIDI File before the synthesiser gets it.
//
// The check is stricter than the synthesiser's own reader on purpose. Told to
// loop endlessly, the synthesiser retries a file it cannot read, or one that
// lasts no time at all, inside the audio callback without end: the output
// stalls and every later mixer call blocks. So a file passes only when every
// chunk and event is well formed and the tune lasts at least a tenth of a
// second. A file that crowds thousands of events into one second is refused
// too: the synthesiser handles them in the audio callback, which then holds
// its thread and plays slower than it should.

// How long one pass of the tune lasts, in seconds, following its tempo
// changes; 0 when bytes are not a well-formed Standard MIDI File.
double MidiSeconds(const std::string& bytes);

// True when bytes are well formed, last long enough to loop and hold no
// second with more events than the synthesiser keeps up with.
bool IsLoopableMidi(const std::string& bytes);
