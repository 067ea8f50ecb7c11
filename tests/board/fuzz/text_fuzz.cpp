// The text decoding of language and settings files: any bytes decode to
// valid UTF-8, and the line helpers the readers apply to every line keep it
// valid and stay inside it.
#include <cstdlib>
#include <string>

#include "board/score_codec.h"
#include "base/text_file.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string text = DecodeText(bytes);
    if (!IsValidUtf8(text)) std::abort();
    // Valid UTF-8 without a byte order mark comes back as it was.
    if (IsValidUtf8(bytes) && bytes.compare(0, 3, "\xEF\xBB\xBF") != 0 && text != bytes) std::abort();
    for (const std::string& line : SplitLines(text)) {
        if (line.empty() || line.find('\n') != std::string::npos) std::abort();
        const std::string trimmed = Trim(line);
        if (!IsValidUtf8(trimmed) || trimmed.size() > line.size()) std::abort();
        if (!trimmed.empty() && (IsSpace(trimmed.front()) || IsSpace(trimmed.back()))) std::abort();
        if (CharCount(line) > line.size()) std::abort();
        if (CharCount(trimmed) > 2 && !IsValidUtf8(DropFirstAndLastChar(trimmed))) std::abort();
        if (CharCount(trimmed) > 2 && CharCount(DropFirstAndLastChar(trimmed)) != CharCount(trimmed) - 2) std::abort();
        ReadInt(trimmed);
    }
    return 0;
}
