/*
 * Decodes the PNG pictures built into the program into bitmaps and icons. ProgramIcons asks
 * ProgramIconBitmap for each size, which takes its bytes from AppIconPng; the edition macro
 * decides at compile time which set of pictures that is.
 */
#include "link/program_icons.h"

#include <wx/icon.h>
#include <wx/image.h>
#include <wx/mstream.h>

namespace {
#include "link/icon_data.inc"

struct Png {
    const unsigned char* bytes;
    std::size_t size;
};

Png AppIconPng(int size) {
#if defined(ZORVEK_3D)
    // Sizes round up to the next picture: 20 gets the 32 one, and anything above 32 gets the 48
    // one.
    if (size <= 16) return {kAppIcon3D_16, sizeof kAppIcon3D_16};
    if (size <= 32) return {kAppIcon3D_32, sizeof kAppIcon3D_32};
    return {kAppIcon3D_48, sizeof kAppIcon3D_48};
#else
    if (size <= 16) return {kAppIcon2D_16, sizeof kAppIcon2D_16};
    if (size <= 32) return {kAppIcon2D_32, sizeof kAppIcon2D_32};
    return {kAppIcon2D_48, sizeof kAppIcon2D_48};
#endif
}
}  // namespace

wxBitmap ProgramIconBitmap(int size) {
    const Png png = AppIconPng(size);
    wxMemoryInputStream stream(png.bytes, png.size);
    // PNG reading needs its handler; the application registers all of them,
    // a test program may not have.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    wxImage image(stream, wxBITMAP_TYPE_PNG);
    return image.IsOk() ? wxBitmap(image) : wxBitmap();
}

wxIconBundle ProgramIcons() {
    wxIconBundle bundle;
    for (int size : {16, 32, 48}) {
        const wxBitmap bitmap = ProgramIconBitmap(size);
        // A picture that fails to decode is left out, so the bundle can hold fewer than three
        // icons.
        if (!bitmap.IsOk()) continue;
        wxIcon icon;
        icon.CopyFromBitmap(bitmap);
        bundle.AddIcon(icon);
    }
    return bundle;
}
