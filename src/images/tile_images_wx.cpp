// The file-reading half of TileImages. It holds no toolkit code itself, but
// it calls PixelImage::LoadFromFile, so it lives in the library that links
// the image readers; everything it hands the pixels to is in zorvek_pixels.
#include "images/tile_images.h"

bool TileImages::Load(const std::string& path) {
    loaded_.reset();
    PixelImage image;
    if (!image.LoadFromFile(path) || !HoldsAllFaces(image)) {
        return false;
    }
    SetLoadedImage(std::move(image));
    return true;
}

bool TileImages::LoadForWindow(const std::string& path, int windowWidth, int windowHeight) {
    return Load(path) && ScaleForWindow(windowWidth, windowHeight);
}

bool TileImages::LoadForFaceSize(const std::string& path, int faceSize) {
    return Load(path) && ScaleToFaceSize(faceSize);
}

bool TileImages::LoadSideStrip(const std::string& path, int faceSize) {
    PixelImage strip;
    return strip.LoadFromFile(path) && BuildSideStrip(strip, faceSize);
}
