#pragma once
// An RGBA8 picture in memory, as the software renderer draws it. Rows are stored top row first (as PNG files
// and displays want them); GetPixel and SetPixel take screen coordinates, origin at the bottom left.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

class Texture2D;

class PixelBuffer {
public:
    PixelBuffer() = default;
    PixelBuffer(int width, int height, Color32 fill = Color32(0, 0, 0, 255));

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    // New size, every pixel `fill`. Negative sizes count as 0.
    void Resize(int width, int height, Color32 fill = Color32(0, 0, 0, 255));
    void Fill(Color32 color);

    // 4 bytes a pixel (R, G, B, A), top row first.
    const std::vector<uint8_t>& bytes() const { return bytes_; }
    std::vector<uint8_t>& bytes() { return bytes_; }
    uint8_t* Row(int topRow) { return bytes_.data() + static_cast<size_t>(topRow) * width_ * 4; }
    const uint8_t* Row(int topRow) const { return bytes_.data() + static_cast<size_t>(topRow) * width_ * 4; }

    // Outside the picture: clear, and ignored.
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 color);

    // Writes an 8-bit RGBA PNG; false (and a logged error) when the file cannot be written.
    bool SavePNG(const std::string& path) const;
    // Reads a PNG of any colour type into RGBA; false when it is missing or unreadable.
    static bool LoadPNG(const std::string& path, PixelBuffer& out);

    // A texture of the same pixels (its rows run bottom up).
    std::shared_ptr<Texture2D> ToTexture(const std::string& name = "") const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> bytes_;
};

}  // namespace engine
