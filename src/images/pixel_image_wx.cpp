// The one place where pixel code meets the toolkit: wxImage reads the files.
#include "images/encoded_image.h"
#include "images/pixel_image.h"
#include "base/wx_utf8.h"

#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <cctype>
#include <cstring>

#include "base/regular_file.h"
#include "images/image_header.h"

namespace {

struct KnownEnding {
    const char* ending;
    wxBitmapType type;
};

// Checked in this order; the ending decides the reader, not the contents.
constexpr KnownEnding kEndings[] = {
    {"BMP", wxBITMAP_TYPE_BMP}, {"JPG", wxBITMAP_TYPE_JPEG}, {"PNG", wxBITMAP_TYPE_PNG},
    {"GIF", wxBITMAP_TYPE_GIF}, {"TGA", wxBITMAP_TYPE_TGA},
};

}  // namespace

bool EncodedImage::ReadFile(const std::string& path) {
    Clear();
    if (path.size() <= 4) {
        return false;
    }
    char ending[4] = {};
    for (int i = 0; i < 3; ++i) {
        ending[i] = static_cast<char>(
            std::toupper(static_cast<unsigned char>(path[path.size() - 3 + i])));
    }
    const KnownEnding* known = nullptr;
    for (const KnownEnding& k : kEndings) {
        if (std::strcmp(k.ending, ending) == 0) {
            known = &k;
            break;
        }
    }
    if (known == nullptr) {
        return false;
    }
    // Without the handler wxImage would pop up a log dialog; just refuse.
    if (wxImage::FindHandler(known->type) == nullptr) {
        return false;
    }
    // The file is read once, into memory: its header is judged before the
    // toolkit sees it, and what the toolkit decodes is what was judged.
    ImageHeader header;
    if (!ReadRegularFile(path, bytes_, kMaxImageFileBytes) || !ReadImageHeader(bytes_, known->ending, header) ||
        !IsImageSizeAllowed(header)) {
        Clear();
        return false;
    }
    type_ = known->type;
    width_ = header.width;
    height_ = header.height;
    path_ = path;
    byteCount_ = bytes_.size();
    digest_ = ContentDigest(bytes_.data(), bytes_.size());
    return true;
}

void EncodedImage::Clear() {
    path_.clear();
    LetGoOfBytes();
    byteCount_ = 0;
    digest_ = 0;
    type_ = width_ = height_ = 0;
}

bool EncodedImage::Decode(PixelImage& pixels, int coverWidth, int coverHeight) const {
    pixels.Clear();
    if (byteCount_ == 0) {
        return false;
    }
    const std::string* bytes = &bytes_;
    std::string again;
    if (bytes_.empty()) {
        if (!ReadRegularFile(path_, again, kMaxImageFileBytes) || again.size() != byteCount_ ||
            ContentDigest(again.data(), again.size()) != digest_) {
            return false;
        }
        bytes = &again;
    }
    wxImage image;
    if (type_ == wxBITMAP_TYPE_JPEG && coverWidth > 0 && coverHeight > 0) {
        // The reader picks the largest power-of-two reduction whose result
        // fits the given maximum: give it exactly the one that still covers.
        int reduction = 1;
        while (reduction < 8 && (width_ + 2 * reduction - 1) / (2 * reduction) >= coverWidth &&
               (height_ + 2 * reduction - 1) / (2 * reduction) >= coverHeight) {
            reduction *= 2;
        }
        if (reduction > 1) {
            image.SetOption(wxIMAGE_OPTION_MAX_WIDTH, (width_ + reduction - 1) / reduction);
            image.SetOption(wxIMAGE_OPTION_MAX_HEIGHT, (height_ + reduction - 1) / reduction);
        }
    }
    {
        wxLogNull quiet;  // a damaged file is reported by the caller, not by a wx log box
        wxMemoryInputStream stream(bytes->data(), bytes->size());
        if (!image.LoadFile(stream, static_cast<wxBitmapType>(type_)) || !image.IsOk()) {
            return false;
        }
    }
    const unsigned char* rgb = image.GetData();
    if (rgb == nullptr || !pixels.Create(image.GetWidth(), image.GetHeight(), 3)) {
        pixels.Clear();
        return false;
    }
    for (int y = 0; y < pixels.Height(); ++y) {
        std::memcpy(pixels.Row(y), rgb + static_cast<std::ptrdiff_t>(y) * pixels.Stride(),
                    static_cast<std::size_t>(pixels.Stride()));
    }
    return true;
}

bool PixelImage::LoadFromFile(const std::string& path) {
    Clear();
    EncodedImage encoded;
    return encoded.ReadFile(path) && encoded.Decode(*this);
}
