#include "engine/render/PixelBuffer.h"

#include <libdeflate.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include <unistd.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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
    const size_t size = static_cast<size_t>(width_) * height_ * 4;
    // Grown from nothing, the buffer is already all zero: a clear fill need not go over it again.
    const bool zeroed = bytes_.empty();
    bytes_.resize(size);
    if (!(zeroed && fill.r == 0 && fill.g == 0 && fill.b == 0 && fill.a == 0)) Fill(fill);
}

void PixelBuffer::Fill(Color32 c) {
    // A whole pixel a store (a frame is millions of them).
    const uint8_t bytes[4] = {c.r, c.g, c.b, c.a};
    if (c.r == c.g && c.g == c.b && c.b == c.a) {
        std::memset(bytes_.data(), c.r, bytes_.size());
        return;
    }
    // The first pixel, then what is filled already copied after itself, twice as much each time.
    uint8_t* p = bytes_.data();
    const size_t size = bytes_.size();
    if (size == 0) return;
    std::memcpy(p, bytes, 4);
    for (size_t done = 4; done < size;) {
        const size_t n = std::min(done, size - done);
        std::memcpy(p + done, p, n);
        done += n;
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

namespace {

// A quick PNG writer for the renderer's own pictures. Screenshots are taken often and read rarely, and
// zlib spends about 3 ns a byte even at its fastest setting, so the picture is deflated here with the fixed
// codes and only the two matches a drawn frame is made of: a pixel repeating the one on its left (flat
// panels, fills) and a stretch repeating the row above (most rows of a UI). Rows are unfiltered. The
// result is a plain PNG (8-bit RGBA), bigger than zlib's but many times quicker to write.
class FixedDeflate {
public:
    explicit FixedDeflate(std::vector<uint8_t>& out) : out_(out) {}

    void Literal(uint8_t byte) {
        struct Table {
            uint16_t code[256];
            Table() {
                for (int b = 0; b < 256; ++b)
                    code[b] = static_cast<uint16_t>(b < 144 ? Reversed(0x30 + b, 8) : Reversed(0x190 + (b - 144), 9));
            }
        };
        static const Table table;
        Bits(table.code[byte], byte < 144 ? 8 : 9);
    }
    // A match of `length` bytes (any length from 3) at distance `distance` (1 .. 32768).
    void Match(size_t length, int distance) {
        // A picture's matches are at one or two distances (the pixel on the left, the row above): the last
        // two codes are kept.
        if (distance != distance_) {
            if (distance == otherDistance_) {
                std::swap(distance_, otherDistance_);
                std::swap(distanceCode_, otherCode_);
                std::swap(distanceBits_, otherBits_);
            } else {
                otherDistance_ = distance_, otherCode_ = distanceCode_, otherBits_ = distanceBits_;
                distance_ = distance;
                distanceCode_ = DistanceCode(distance, distanceBits_);
            }
        }
        static const LengthTable lengths;
        while (length > 0) {
            size_t part = length;
            if (part > 258) part = length - 258 < 3 ? length - 3 : 258;
            length -= part;
            Bits(lengths.code[part], lengths.bits[part]);
            Bits(distanceCode_, distanceBits_);
        }
    }
    void Begin() { Bits(0b011, 3); }  // the last block, fixed codes
    void End() {
        Code(0, 7);  // end of block
        while (count_ > 0) Put();
        if (count_ < 0) count_ = 0;
        Flush();
    }

private:
    // Bits go out four bytes at a time (a code is at most 18 bits, so the store never overflows).
    void Bits(uint32_t value, int n) {
        acc_ |= static_cast<uint64_t>(value) << count_;
        count_ += n;
        if (count_ < 32) return;
        const uint8_t word[4] = {static_cast<uint8_t>(acc_), static_cast<uint8_t>(acc_ >> 8),
                                 static_cast<uint8_t>(acc_ >> 16), static_cast<uint8_t>(acc_ >> 24)};
        if (staged_ + 4 > sizeof stage_) Flush();
        std::memcpy(stage_ + staged_, word, 4);
        staged_ += 4;
        acc_ >>= 32;
        count_ -= 32;
    }
    void Put() {
        if (staged_ + 1 > sizeof stage_) Flush();
        stage_[staged_++] = static_cast<uint8_t>(acc_);
        acc_ >>= 8;
        count_ -= 8;
    }
    // The bytes go out through a small stage: growing the output four bytes at a time costs more than
    // making them.
    void Flush() {
        out_.insert(out_.end(), stage_, stage_ + staged_);
        staged_ = 0;
    }
    // Huffman codes go most significant bit first.
    static uint32_t Reversed(uint32_t code, int n) {
        uint32_t reversed = 0;
        for (int i = 0; i < n; ++i) reversed |= ((code >> i) & 1u) << (n - 1 - i);
        return reversed;
    }
    void Code(uint32_t code, int n) { Bits(Reversed(code, n), n); }
    // Each length's code and extra bits as one run of bits, in the order they are sent.
    struct LengthTable {
        uint32_t code[259];
        uint8_t bits[259];
        LengthTable() {
            static constexpr int kBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                              31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
            static constexpr int kExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                               2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
            for (int length = 0; length < 3; ++length) code[length] = bits[length] = 0;
            for (int length = 3; length <= 258; ++length) {
                int i = 28;
                while (kBase[i] > length) --i;
                const int symbol = 257 + i;
                const int n = symbol < 280 ? 7 : 8;
                uint32_t value = symbol < 280 ? Reversed(static_cast<uint32_t>(symbol - 256), 7)
                                              : Reversed(static_cast<uint32_t>(0xC0 + (symbol - 280)), 8);
                value |= static_cast<uint32_t>(length - kBase[i]) << n;
                code[length] = value;
                bits[length] = static_cast<uint8_t>(n + kExtra[i]);
            }
        }
    };
    // The distance's code and extra bits as one run of bits.
    static uint32_t DistanceCode(int distance, int& bits) {
        static constexpr int kBase[30] = {1,    2,    3,    4,    5,    7,     9,     13,    17,  25,
                                          33,   49,   65,   97,   129,  193,   257,   385,   513, 769,
                                          1025, 1537, 2049, 3073, 4097, 6145,  8193,  12289, 16385, 24577};
        int i = 29;
        while (kBase[i] > distance) --i;
        const int extra = i < 4 ? 0 : i / 2 - 1;
        bits = 5 + extra;
        return Reversed(static_cast<uint32_t>(i), 5) | static_cast<uint32_t>(distance - kBase[i]) << 5;
    }

    std::vector<uint8_t>& out_;
    uint8_t stage_[4096];
    size_t staged_ = 0;
    uint64_t acc_ = 0;
    int count_ = 0;
    int distance_ = 0, distanceBits_ = 0, otherDistance_ = 0, otherBits_ = 0;
    uint32_t distanceCode_ = 0, otherCode_ = 0;
};

void PutBigEndian(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// Fills in the length of the chunk opened at `lengthAt` (its data is what follows) and appends its CRC.
void CloseChunk(std::vector<uint8_t>& out, size_t lengthAt) {
    const size_t data = lengthAt + 8;
    const uint32_t length = static_cast<uint32_t>(out.size() - data);
    for (int i = 0; i < 4; ++i) out[lengthAt + i] = static_cast<uint8_t>(length >> (24 - 8 * i));
    PutBigEndian(out, libdeflate_crc32(0, out.data() + lengthAt + 4, length + 4));
}

size_t OpenChunk(std::vector<uint8_t>& out, const char* type) {
    const size_t at = out.size();
    PutBigEndian(out, 0);
    out.insert(out.end(), type, type + 4);
    return at;
}

uint32_t PixelAt(const uint8_t* row, int x) {
    uint32_t v;
    std::memcpy(&v, row + static_cast<size_t>(x) * 4, 4);
    return v;
}

// How many of the pixels from `x` on, up to `w`, `same(i)` holds for, four at a time while it holds for all
// four: `four(i)` gives a mask of which of the four from i it holds for (bit k for pixel i + k).
template <class Four, class One>
int RunOf(int x, int w, const Four& four, const One& same) {
    int n = 0;
    while (x + n + 4 <= w) {
        const unsigned mask = four(x + n);
        if (mask != 0xF) return n + __builtin_ctz(~mask);  // the first pixel it does not hold for
        n += 4;
    }
    while (x + n < w && same(x + n)) ++n;
    return n;
}

#ifdef __SSE2__
// Which of the four pixels at a and b are equal (bit k for pixel k).
inline unsigned SameFour(const uint8_t* a, const uint8_t* b) {
    const __m128i eq = _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a)),
                                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(b)));
    return static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(eq)));
}
#else
inline unsigned SameFour(const uint8_t* a, const uint8_t* b) {
    unsigned mask = 0;
    for (int k = 0; k < 4; ++k)
        if (std::memcmp(a + k * 4, b + k * 4, 4) == 0) mask |= 1u << k;
    return mask;
}
#endif

// How many pixels from x on are the same as those of `above`.
int SameRun(const uint8_t* row, const uint8_t* above, int x, int w) {
    return RunOf(
        x, w,
        [&](int i) { return SameFour(row + static_cast<size_t>(i) * 4, above + static_cast<size_t>(i) * 4); },
        [&](int i) { return PixelAt(row, i) == PixelAt(above, i); });
}

// How many pixels from x (> 0) on repeat the one on their left.
int RepeatRun(const uint8_t* row, int x, int w) {
    const uint32_t left = PixelAt(row, x - 1);
    uint8_t four[16];
    for (int i = 0; i < 4; ++i) std::memcpy(four + i * 4, &left, 4);
    return RunOf(
        x, w, [&](int i) { return SameFour(row + static_cast<size_t>(i) * 4, four); },
        [&](int i) { return PixelAt(row, i) == left; });
}

// The zlib checksum (adler32) of the picture's rows, each row's own share worked out once: appending n bytes
// whose plain sum is S and whose sum weighted n, n - 1, .. 1 is W takes (a, b) to (a + S, b + n a + W), mod
// 65521, so a row the same as the last adds the same again.
class RowChecksum {
public:
    // The next row's share: its filter byte and its bytes.
    void Next(uint8_t filter, const uint8_t* row, size_t size) {
        uint32_t alone = libdeflate_adler32(1, &filter, 1);
        alone = libdeflate_adler32(alone, row, size);
        n_ = (size + 1) % kMod;
        sum_ = ((alone & 0xFFFF) + kMod - 1) % kMod;     // the first half starts at 1
        weighted_ = ((alone >> 16) + kMod - n_) % kMod;  // the second adds that 1 at every byte
    }
    // Appends the last share given.
    void Add() {
        const uint64_t a = value_ & 0xFFFF, b = value_ >> 16;
        const uint64_t a2 = (a + sum_) % kMod, b2 = (b + n_ * a + weighted_) % kMod;
        value_ = static_cast<uint32_t>(b2 << 16 | a2);
    }
    uint32_t value() const { return value_; }

private:
    static constexpr uint64_t kMod = 65521;
    uint32_t value_ = 1;  // of nothing yet
    uint64_t n_ = 0, sum_ = 0, weighted_ = 0;
};

void EncodePng(const PixelBuffer& image, std::vector<uint8_t>& out) {
    const int w = image.width(), h = image.height();
    const size_t stride = static_cast<size_t>(w) * 4;
    // The same byte one row above (the filter byte lies between); out of the window for very wide pictures.
    const int up = static_cast<int>(std::min<size_t>(stride + 1, 1u << 30));
    const bool rowsMatch = stride + 1 <= 32768;
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    out.insert(out.end(), kSignature, kSignature + 8);
    size_t at = OpenChunk(out, "IHDR");
    PutBigEndian(out, static_cast<uint32_t>(w));
    PutBigEndian(out, static_cast<uint32_t>(h));
    const uint8_t header[5] = {8, 6, 0, 0, 0};  // 8 bits, RGBA, deflate, no filter choice, no interlace
    out.insert(out.end(), header, header + 5);
    CloseChunk(out, at);

    at = OpenChunk(out, "IDAT");
    out.push_back(0x78);  // zlib: deflate, 32 KiB window
    out.push_back(0x01);
    RowChecksum adler;
    FixedDeflate deflate(out);
    deflate.Begin();
    const uint8_t none = 0;
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = image.Row(y);
        const uint8_t* above = y > 0 ? image.Row(y - 1) : nullptr;
        const bool repeats = above && std::memcmp(row, above, stride) == 0;
        // A row the same as the one above adds to the checksum what that one added.
        if (!repeats) adler.Next(none, row, stride);
        adler.Add();
        if (repeats && rowsMatch) {
            deflate.Match(stride + 1, up);  // the filter byte and the whole row, as above
            continue;
        }
        if (!rowsMatch) above = nullptr;
        deflate.Literal(0);
        for (int x = 0; x < w;) {
            const int same = above ? SameRun(row, above, x, w) : 0;  // pixels repeating the row above from x
            const int run = x > 0 ? RepeatRun(row, x, w) : 0;        // pixels repeating the one on the left

            if (same >= run && same > 0) {
                deflate.Match(static_cast<size_t>(same) * 4, up);
                x += same;
            } else if (run > 0) {
                deflate.Match(static_cast<size_t>(run) * 4, 4);
                x += run;
            } else {
                for (int i = 0; i < 4; ++i) deflate.Literal(row[static_cast<size_t>(x) * 4 + i]);
                ++x;
            }
        }
    }
    deflate.End();
    PutBigEndian(out, adler.value());
    CloseChunk(out, at);
    CloseChunk(out, OpenChunk(out, "IEND"));
}

}  // namespace

bool PixelBuffer::SavePNG(const std::string& path) const {
    if (empty()) {
        Debug::LogError("SavePNG: the picture is empty: " + path);
        return false;
    }
    // The encoding buffer is kept between pictures: a fresh one of this size is mapped and unmapped each
    // time, which costs page faults and, with the band threads running, a TLB flush on every core.
    static thread_local std::vector<uint8_t> encoded;
    encoded.clear();
    EncodePng(*this, encoded);
    // A picture is not saved state: it is not waited for on the disk, but it still appears whole (written
    // beside and renamed), so a reader never sees half of it.
    const std::string part = path + ".part" + std::to_string(::getpid());
    std::FILE* file = std::fopen(part.c_str(), "wb");
    bool written = file && std::fwrite(encoded.data(), 1, encoded.size(), file) == encoded.size();
    if (file && std::fclose(file) != 0) written = false;
    if (written && std::rename(part.c_str(), path.c_str()) != 0) written = false;
    if (!written) {
        if (file) std::remove(part.c_str());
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
