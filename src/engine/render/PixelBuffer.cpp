#include "engine/render/PixelBuffer.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/File.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace engine {

PixelBuffer::PixelBuffer(int width, int height, Color32 fill) {
    Resize(width, height, fill);
}

void PixelBuffer::Resize(int width, int height, Color32 fill) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    bytes_.resize(static_cast<size_t>(width_) * height_ * 4);
    Fill(fill);
}

void PixelBuffer::Fill(Color32 c) {
    for (size_t i = 0; i < bytes_.size(); i += 4) {
        bytes_[i] = c.r;
        bytes_[i + 1] = c.g;
        bytes_[i + 2] = c.b;
        bytes_[i + 3] = c.a;
    }
}

Color32 PixelBuffer::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color32(0, 0, 0, 0);
    const uint8_t* p = Row(height_ - 1 - y) + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

void PixelBuffer::SetPixel(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = Row(height_ - 1 - y) + x * 4;
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

namespace {

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

struct ReadCursor {
    const std::vector<uint8_t>* data;
    size_t at = 0;
};

void ReadBytes(png_structp png, png_bytep into, png_size_t length) {
    auto* cur = static_cast<ReadCursor*>(png_get_io_ptr(png));
    if (cur->at + length > cur->data->size()) png_error(png, "truncated");
    std::memcpy(into, cur->data->data() + cur->at, length);
    cur->at += length;
}

}  // namespace

bool PixelBuffer::SavePNG(const std::string& path) const {
    if (empty()) {
        Debug::LogError("SavePNG: the picture is empty: " + path);
        return false;
    }
    std::vector<uint8_t> encoded;
    encoded.reserve(bytes_.size() / 4);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        Debug::LogError("SavePNG: out of memory");
        return false;
    }
    std::vector<png_bytep> rows(static_cast<size_t>(height_));
    for (int y = 0; y < height_; ++y) rows[static_cast<size_t>(y)] = const_cast<png_bytep>(Row(y));
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        Debug::LogError("SavePNG: encoding failed: " + path);
        return false;
    }
    png_set_write_fn(png, &encoded, AppendBytes, NoFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width_), static_cast<png_uint_32>(height_), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // A screenshot is taken often and read rarely: one fixed filter (the row's left neighbour, good for
    // flat UI colours and gradients) instead of libpng's per-row search over all five, and zlib's fastest
    // setting. The file stays a plain PNG with the same pixels, only somewhat larger.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_compression_level(png, 1);
    png_set_compression_buffer_size(png, 1 << 18);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    if (!File::WriteAllBytes(path, encoded)) {
        Debug::LogError("SavePNG: cannot write " + path);
        return false;
    }
    return true;
}

bool PixelBuffer::LoadPNG(const std::string& path, PixelBuffer& out) {
    std::vector<uint8_t> data;
    if (!File::ReadAllBytes(path, data) || data.size() < 8 || png_sig_cmp(data.data(), 0, 8) != 0)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    ReadCursor cursor{&data};
    PixelBuffer result;
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &cursor, ReadBytes);
    png_read_info(png, info);
    png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    if (w == 0 || h == 0 || w > 16384 || h > 16384) png_error(png, "bad size");
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    result.Resize(static_cast<int>(w), static_cast<int>(h));
    rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = result.Row(static_cast<int>(y));
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    out = std::move(result);
    return true;
}

std::shared_ptr<Texture2D> PixelBuffer::ToTexture(const std::string& name) const {
    auto tex = std::make_shared<Texture2D>(width_, height_, name);
    auto& px = tex->pixels();
    const size_t stride = static_cast<size_t>(width_) * 4;
    for (int y = 0; y < height_; ++y)
        std::memcpy(px.data() + static_cast<size_t>(height_ - 1 - y) * stride, Row(y), stride);
    return tex;
}

}  // namespace engine
