/*
 * Draws into a four-byte-per-pixel buffer in software: rounded panels, textures, procedural
 * shapes, triangles, images and masks, along with helpers that measure luminance and pick a text
 * colour that reads on it. The quad methods invert the quad's frame, walk the pixel box left by
 * the clip, map pixel centres back into the quad and blend the colour found there. The clip is cut
 * to the band, so painters given separate bands of one target write separate rows; set the band
 * first, because that resets the clip. Long runs of one colour go through a span blend that rounds
 * as the single-pixel blend does, so both give the same colours.
 */
#include "engine/render/Painter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
// The wider paths need the compiler's per-function target attribute and its processor check, hence
// the test for both a 64-bit x86 build and GNU extensions.
#define ARCHERY_BLEND_AVX2 1
#endif

#include "engine/Resources.h"

namespace engine::render {

namespace {

// Turns a target point into quad coordinates by solving p = origin + s * ex + t * ey with Cramer's
// rule. It uses three corners only, so the quad is taken to be a parallelogram; det is its signed
// area in pixels.
struct InverseMap {
    Vector2 origin, ex, ey;
    float det = 0;
    // Map divides by det, so check this before mapping; a quad squashed to a line or a point fails
    // here.
    bool Valid() const { return std::fabs(det) > 1e-9f; }
    // s, t in 0..1 over the quad
    void Map(float px, float py, float& s, float& t) const {
        float dx = px - origin.x, dy = py - origin.y;
        s = (dx * ey.y - dy * ey.x) / det;
        t = (ex.x * dy - ex.y * dx) / det;
    }
};

InverseMap MapOf(const Quad& q) {
    InverseMap m;
    m.origin = q.bl;
    m.ex = q.br - q.bl;
    m.ey = q.tl - q.bl;
    m.det = m.ex.x * m.ey.y - m.ex.y * m.ey.x;
    return m;
}

// Clamps, then rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128. Values outside 0..1 are
// expected, for instance from shading that brightens a colour past 1.
inline int Alpha255(float a) {
    return a <= 0 ? 0 : a >= 1 ? 255 : static_cast<int>(a * 255.0f + 0.5f);
}

}  // namespace

namespace {

// The sRGB decoding curve, from a stored channel to linear light, with the input clamped first.
float Linear(float c) {
    c = Mathf::Clamp01(c);
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// The curve worked out for each byte value, so that sampling pixels costs a lookup rather than a
// pow.
struct LinearTable {
    float v[256];
    LinearTable() {
        for (int i = 0; i < 256; ++i) v[i] = Linear(static_cast<float>(i) / 255.0f);
    }
};

}  // namespace

// The weights add up to 1, so black gives 0 and white gives 1. Alpha plays no part.
float RelativeLuminance(const Color& c) {
    return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}

float ContrastRatio(float a, float b) {
    if (a < b) std::swap(a, b);
    return (a + 0.05f) / (b + 0.05f);
}

// A negative background switches the check off and the text colour comes back unchanged. Otherwise
// a colour with too little contrast is replaced by white or near-black, whichever contrasts more,
// keeping its alpha. On a background of 0.5 white reaches 1.05 / 0.55, about 1.9, and the dark
// about 9.4, so the dark one is taken.
Color ReadableOn(const Color& text, float background) {
    if (background < 0 || ContrastRatio(RelativeLuminance(text), background) >= kReadableContrast)
        return text;
    const Color light(1.0f, 1.0f, 1.0f, text.a), dark(0.08f, 0.09f, 0.12f, text.a);
    return ContrastRatio(RelativeLuminance(light), background) >=
                   ContrastRatio(RelativeLuminance(dark), background)
               ? light
               : dark;
}

// Samples every step-th pixel in both directions. The rect is cut to the target but not to the
// clip or band, so it may read rows this painter does not draw. An empty rect returns the stats as
// they were constructed.
LuminanceStats Painter::Luminance(int x0, int y0, int x1, int y1, int step) const {
    static const LinearTable table;
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, target_.width()), y1 = std::min(y1, target_.height());
    // A step of zero or less would keep the loops from ever advancing.
    step = std::max(1, step);
    LuminanceStats out;
    float sum = 0;
    int n = 0;
    for (int y = y0; y < y1; y += step) {
        const uint8_t* p = target_.Row(y) + x0 * 4;
        for (int x = x0; x < x1; x += step, p += 4 * step) {
            float l = 0.2126f * table.v[p[0]] + 0.7152f * table.v[p[1]] + 0.0722f * table.v[p[2]];
            sum += l;
            out.low = std::min(out.low, l), out.high = std::max(out.high, l);
            ++n;
        }
    }
    if (n) out.mean = sum / static_cast<float>(n);
    return out;
}

Painter::Painter(PixelBuffer& target) : target_(target), band_{0, 0, target.width(), target.height()} {
    ResetClip();
}

// A rect wholly outside the band or target leaves a box whose start is past its end; the drawing
// loops then run zero times, so no separate empty flag is kept.
void Painter::SetClip(int x0, int y0, int x1, int y1) {
    clip_ = {std::max(0, x0), std::max(band_.y0, y0), std::min(target_.width(), x1), std::min(band_.y1, y1)};
}

void Painter::ResetClip() {
    clip_ = {0, band_.y0, target_.width(), band_.y1};
}

void Painter::SetBand(int y0, int y1) {
    band_ = {0, std::max(0, y0), target_.width(), std::min(target_.height(), y1)};
    ResetClip();
}

// Weighs the stored channel values directly, without decoding them to linear light, so this is not
// the measure RelativeLuminance gives.
Color Painter::Gray(const Color& c) {
    float l = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    return {l, l, l, c.a};
}

// The half-open box of pixels the quad may touch, rounded outwards and cut to the clip. It may
// come out inverted when nothing is left, so callers must loop with < and not take its width as
// positive.
Painter::Box Painter::Bounds(const Quad& q) const {
    float x0 = std::min({q.bl.x, q.tl.x, q.tr.x, q.br.x}), x1 = std::max({q.bl.x, q.tl.x, q.tr.x, q.br.x});
    float y0 = std::min({q.bl.y, q.tl.y, q.tr.y, q.br.y}), y1 = std::max({q.bl.y, q.tl.y, q.tr.y, q.br.y});
    Box b{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)), static_cast<int>(std::ceil(x1)),
          static_cast<int>(std::ceil(y1))};
    b.x0 = std::max(b.x0, clip_.x0);
    b.y0 = std::max(b.y0, clip_.y0);
    b.x1 = std::min(b.x1, clip_.x1);
    b.y1 = std::min(b.y1, clip_.y1);
    return b;
}

// Rounds to the nearest; the two weights add up to 255, so the result stays in a byte. 200 over
// 100 at alpha 128 is (25600 + 12700 + 127) / 255 = 150. The target's own alpha byte is left alone
// on both paths.
inline void Painter::Blend(uint8_t* p, int r, int g, int b, int a) const {
    if (a >= 255) {
        p[0] = static_cast<uint8_t>(r);
        p[1] = static_cast<uint8_t>(g);
        p[2] = static_cast<uint8_t>(b);
        return;
    }
    int ia = 255 - a;
    p[0] = static_cast<uint8_t>((r * a + p[0] * ia + 127) / 255);
    p[1] = static_cast<uint8_t>((g * a + p[1] * ia + 127) / 255);
    p[2] = static_cast<uint8_t>((b * a + p[2] * ia + 127) / 255);
}

// What FillRoundedQuad works out once for a quad, and for each row the run of columns between the corners
// that all share the row's coverage (drawn as one constant-colour span).
struct Painter::RoundedFill {
    InverseMap m;
    float w, h, hx, hy, radius, pixel, inv;
    bool axisAligned;

    // Radius is limited to half the shorter side, so opposite corners cannot overlap. For a quad
    // 200 units wide drawn over 400 pixels, pixel is 0.5 and inv is 2.
    RoundedFill(const Quad& q, float r) : m(MapOf(q)) {
        w = q.size.x, h = q.size.y;
        hx = 0.5f * w, hy = 0.5f * h;
        radius = Mathf::Clamp(r, 0.0f, Mathf::Min(hx, hy));
        // One target pixel in local units (the quad may be scaled).
        pixel = Mathf::Max(1e-6f, w / Mathf::Max(1e-6f, m.ex.magnitude()));
        inv = 1.0f / pixel;
        axisAligned = std::fabs(m.ex.y) < 1e-4f && std::fabs(m.ey.x) < 1e-4f;
    }
    // ly is the row's height inside the quad in local units, and middle says that the row clears
    // the corners. The run is half-open, spanFrom up to but not including spanTo.
    struct Row {
        float t, ly;
        bool middle;
        int spanFrom, spanTo, spanAlpha;
    };
    Row At(int row, const Box& box, float alpha) const {
        Row out;
        float py = static_cast<float>(row) + 0.5f;
        float s;
        m.Map(static_cast<float>(box.x0) + 0.5f, py, s, out.t);
        out.ly = out.t * h;
        out.middle = axisAligned && out.ly > radius && out.ly < h - radius;
        // No run is marked by both ends at the box's right edge, so the caller's first edge loop
        // then covers the whole row.
        out.spanFrom = out.spanTo = box.x1;
        out.spanAlpha = 0;
        // A rotated or mirrored quad gets no run and is drawn pixel by pixel.
        if (axisAligned && m.ex.x > 0) {
            // Signed distance to the nearer horizontal edge, negative inside. Coverage is 0.5 on
            // the edge itself and full from half a pixel inside.
            float dv = std::fabs(out.ly - hy) - hy;
            float cover = Mathf::Clamp01(0.5f - dv * inv);
            // Past this inset the side edges and corners no longer affect coverage, so the row's
            // own value holds for the whole run. Beside the corners that means clearing the radius
            // as well as the half pixel.
            float inset = (out.middle ? 0.0f : radius) + 0.5f * pixel;
            float lx0 = (static_cast<float>(box.x0) + 0.5f - m.origin.x) / m.ex.x * w, dl = w / m.ex.x;
            // Finds the first and last column centres within the inset. With a width of 100 units
            // over 100 pixels from 0 and a radius of 10, the inset is 10.5 and lx0 is 0.5:
            // ceil(10) = 10 and floor(89) + 1 = 90, so columns 10 to 89 form the run.
            out.spanFrom = std::max(box.x0, box.x0 + static_cast<int>(std::ceil((inset - lx0) / dl)));
            out.spanTo = std::min(box.x1, box.x0 + static_cast<int>(std::floor((w - inset - lx0) / dl)) + 1);
            if (out.spanTo <= out.spanFrom) out.spanFrom = out.spanTo = box.x1;
            out.spanAlpha = Alpha255(alpha * cover);
        }
        return out;
    }
};

// Whether filling this quad would overwrite every pixel of the clip. It reuses the rows
// FillRoundedQuad draws from, so the two agree. Corners outside the clip do no harm, but a rotated
// quad, an empty clip or a single column outside the run gives false.
bool Painter::FillCoversClip(const Quad& q, float radius, const Color& color) const {
    if (color.a <= 0.0f) return false;
    RoundedFill f(q, radius);
    if (!f.m.Valid()) return false;
    Box box = Bounds(q);
    // Bounds is already cut to the clip, so any difference means that the quad stops short of a
    // clip edge.
    if (box.x0 != clip_.x0 || box.x1 != clip_.x1 || box.y0 != clip_.y0 || box.y1 != clip_.y1 ||
        box.x0 >= box.x1 || box.y0 >= box.y1)
        return false;
    for (int row = box.y0; row < box.y1; ++row) {
        RoundedFill::Row r = f.At(row, box, color.a);
        if (r.spanFrom != box.x0 || r.spanTo != box.x1 || r.spanAlpha < 255) return false;
    }
    return true;
}

void Painter::FillRoundedQuad(const Quad& q, float radius, const Color& color, float shade) {
    if (color.a <= 0.0f) return;
    const RoundedFill f(q, radius);
    const InverseMap& m = f.m;
    if (!m.Valid()) return;
    Box box = Bounds(q);
    const float w = f.w, h = f.h, hx = f.hx, hy = f.hy, pixel = f.pixel, inv = f.inv;
    radius = f.radius;
    (void)pixel;
    const bool axisAligned = f.axisAligned;
    for (int row = box.y0; row < box.y1; ++row) {
        uint8_t* line = target_.Row(row);
        float py = static_cast<float>(row) + 0.5f;
        RoundedFill::Row span = f.At(row, box, color.a);
        float s, t = span.t;
        // A gradient along t: a shade of 0.2 scales the colour by 0.9 at t = 0 and 1.1 at t = 1.
        // Alpha255 caps whatever goes past full.
        float k = 1.0f + shade * (t - 0.5f);
        int r = Alpha255(color.r * k), g = Alpha255(color.g * k), b = Alpha255(color.b * k);
        float ly = span.ly;
        const bool middle = span.middle;
        const int spanFrom = span.spanFrom, spanTo = span.spanTo, spanAlpha = span.spanAlpha;
        // Coverage for one pixel outside the run, from its centre's signed distance to the rounded
        // outline. Rotated quads need both coordinates mapped for each column; aligned ones keep
        // the row's ly.
        auto edgePixel = [&](int col) {
            float px = static_cast<float>(col) + 0.5f;
            float lx;
            if (axisAligned) {
                lx = (px - m.origin.x) / m.ex.x * w;
            } else {
                m.Map(px, py, s, t);
                lx = s * w;
                ly = t * h;
            }
            float d;
            if (middle) {
                // Away from the corners this plain rectangle distance equals the rounded one and
                // saves the square root.
                d = Mathf::Max(std::fabs(lx - hx) - hx, std::fabs(ly - hy) - hy);
            } else {
                float qx = std::fabs(lx - hx) - (hx - radius), qy = std::fabs(ly - hy) - (hy - radius);
                float ox = Mathf::Max(qx, 0.0f), oy = Mathf::Max(qy, 0.0f);
                // The root measures from the corner's arc centre, and the min term supplies the
                // distance inside. In a 100 x 100 quad with radius 10, point (2, 2) has qx = qy =
                // 8, so d is 11.31 - 10 = 1.31: outside, and skipped at one unit a pixel.
                d = std::sqrt(ox * ox + oy * oy) + Mathf::Min(Mathf::Max(qx, qy), 0.0f) - radius;
            }
            float cover = 0.5f - d * inv;
            if (cover <= 0.0f) return;
            int a = Alpha255(color.a * Mathf::Min(cover, 1.0f));
            if (a > 0) Blend(line + col * 4, r, g, b, a);
        };
        for (int col = box.x0; col < spanFrom; ++col) edgePixel(col);
        if (spanFrom < spanTo) BlendSpan(line + spanFrom * 4, spanTo - spanFrom, r, g, b, spanAlpha);
        for (int col = std::max(spanTo, spanFrom); col < box.x1; ++col) edgePixel(col);
    }
}

#ifdef ARCHERY_BLEND_AVX2
namespace {

// Asked at run time, once, since the build itself need not assume these registers. The two
// functions below must not be called unless this is true: their instructions would fault on a
// processor without them.
bool HasAvx2() {
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes;
}

// BlendSpan's blend eight pixels at a time where the processor has the wider registers: the same lanes, sums
// and rounding, twice as many a step. Returns how many pixels it blended (a multiple of eight).
__attribute__((target("avx2"))) int BlendEights(uint8_t* p, int count, __m128i add128, short ia, bool keepAlpha) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i inv = _mm256_set1_epi16(ia);
    const __m256i add = _mm256_broadcastsi128_si256(add128);
    const __m256i colours = _mm256_set1_epi32(0x00FFFFFF);
    const __m256i by257 = _mm256_set1_epi16(257);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i * 4));
        // Unpacking and packing both work within each 128-bit half, so the pixels come back in
        // their original order without a permute.
        __m256i lo = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), inv), add);
        __m256i hi = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), inv), add);
        lo = _mm256_mulhi_epu16(lo, by257);
        hi = _mm256_mulhi_epu16(hi, by257);
        __m256i out = _mm256_packus_epi16(lo, hi);
        if (keepAlpha) out = _mm256_or_si256(_mm256_and_si256(out, colours), _mm256_andnot_si256(colours, d));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i * 4), out);
    }
    return i;
}

// An opaque span's stores, eight pixels at a time. Returns how many pixels it wrote (a multiple of eight).
__attribute__((target("avx2"))) int StoreEights(uint8_t* p, int count, uint32_t pixel) {
    const __m256i eight = _mm256_set1_epi32(static_cast<int>(pixel));
    int i = 0;
    for (; i + 8 <= count; i += 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i * 4), eight);
    return i;
}

}  // namespace
#endif

// Blends one colour over count pixels. Without keepAlpha the alpha byte is blended towards 255 as
// well, so an opaque target stays opaque; with it the byte is put back, matching Blend. Counts or
// alphas of zero or less draw nothing.
void Painter::BlendSpan(uint8_t* p, int count, int r, int g, int b, int a, bool keepAlpha) const {
    if (a <= 0 || count <= 0) return;
    // Two channels a lane: red and blue, green and alpha (alpha stays opaque: source alpha 255).
    const uint32_t src = static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 |
                         static_cast<uint32_t>(b) << 16 | 0xFF000000u;
    // Kept alpha, an opaque source goes through the blend below, which gives it back exactly.
    if (a >= 255 && !keepAlpha) {
        int k = 0;
#ifdef ARCHERY_BLEND_AVX2
        if (count >= 8 && HasAvx2()) k = StoreEights(p, count, src);
#endif
#ifdef __SSE2__
        const __m128i four = _mm_set1_epi32(static_cast<int>(src));
        for (; k + 4 <= count; k += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(p + k * 4), four);
#endif
        for (; k < count; ++k) std::memcpy(p + k * 4, &src, 4);
        return;
    }
    const uint32_t ua = static_cast<uint32_t>(a), ia = 255u - ua;
    // Each product is at most 255 * 255 = 65025, which fits its 16-bit half, so neighbouring
    // channels do not carry into each other. The blended sum has the same limit, and adding 128
    // and the later high-byte term still stays below 65536.
    const uint32_t srcRB = (src & 0x00FF00FFu) * ua, srcGA = ((src >> 8) & 0x00FF00FFu) * ua;
    int i = 0;
#ifdef __SSE2__
    // Four pixels at a time, each channel in a 16-bit lane: the same sums and rounding as below.
    {
        const __m128i zero = _mm_setzero_si128();
        const __m128i inv = _mm_set1_epi16(static_cast<short>(ia));
        const __m128i half = _mm_set1_epi16(0x80);
        const __m128i s16 = _mm_mullo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(src)), zero),
                                            _mm_set1_epi16(static_cast<short>(ua)));
        // The source times alpha, copied for two pixels, with the rounding half already added;
        // each step below then needs one multiply and one add for the target.
        const __m128i add = _mm_add_epi16(_mm_unpacklo_epi64(s16, s16), half);
        const __m128i colours = _mm_set1_epi32(0x00FFFFFF);
        // ((v + (v >> 8)) >> 8) is (v * 257) >> 16 for every v below 65536: one multiply's high half.
        const __m128i by257 = _mm_set1_epi16(257);
#ifdef ARCHERY_BLEND_AVX2
        // The wide loop leaves at most seven pixels; the four-pixel loop and the single-pixel one
        // carry on from i.
        if (count >= 8 && HasAvx2()) i = BlendEights(p, count, add, static_cast<short>(ia), keepAlpha);
#endif
        for (; i + 4 <= count; i += 4) {
            __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i * 4));
            __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), inv), add);
            __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), inv), add);
            lo = _mm_mulhi_epu16(lo, by257);
            hi = _mm_mulhi_epu16(hi, by257);
            __m128i out = _mm_packus_epi16(lo, hi);
            if (keepAlpha) out = _mm_or_si128(_mm_and_si128(out, colours), _mm_andnot_si128(colours, d));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i * 4), out);
        }
    }
#endif
    for (; i < count; ++i) {
        uint32_t d;
        std::memcpy(&d, p + i * 4, 4);
        uint32_t rb = (d & 0x00FF00FFu) * ia + srcRB + 0x00800080u;
        uint32_t ga = ((d >> 8) & 0x00FF00FFu) * ia + srcGA + 0x00800080u;
        // Divides by 255 with rounding, using shifts. 200 over 100 at alpha 128 sums to 38300 +
        // 128 = 38428; adding its high byte, 150, gives 38578, and >> 8 yields 150, as Blend does.
        // The inner mask keeps the upper channel's bits out of the lower one.
        rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
        ga = ((ga + ((ga >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
        const uint32_t was = d;
        d = rb | (ga << 8);
        if (keepAlpha) d = (d & 0x00FFFFFFu) | (was & 0xFF000000u);
        std::memcpy(p + i * 4, &d, 4);
    }
}

// Takes the nearest texel for each pixel centre, with no filtering. A negative uv width or height
// mirrors the picture.
void Painter::DrawTexture(const Quad& q, const Texture2D& tex, const Rect& uv, const Color& tint, bool gray) {
    if (tint.a <= 0.0f || tex.width() <= 0 || tex.height() <= 0) return;
    InverseMap m = MapOf(q);
    if (!m.Valid()) return;
    Box box = Bounds(q);
    const int tw = tex.width(), th = tex.height();
    const uint8_t* texels = tex.pixels().data();
    for (int row = box.y0; row < box.y1; ++row) {
        uint8_t* line = target_.Row(row);
        for (int col = box.x0; col < box.x1; ++col) {
            float s, t;
            m.Map(static_cast<float>(col) + 0.5f, static_cast<float>(row) + 0.5f, s, t);
            // Half-open, so a centre lying exactly on the far edge is not drawn.
            if (s < 0 || s >= 1 || t < 0 || t >= 1) continue;
            float u = uv.x + s * uv.width, v = uv.y + t * uv.height;
            // At u = 1 on a texture 64 wide the index would be 64, and is held at 63. A uv rect
            // reaching outside the texture therefore repeats its border texels.
            int tx = std::clamp(static_cast<int>(std::floor(u * tw)), 0, tw - 1);
            int ty = std::clamp(static_cast<int>(std::floor(v * th)), 0, th - 1);
            const uint8_t* p = texels + (static_cast<size_t>(ty) * tw + tx) * 4;
            Color c(p[0] / 255.0f * tint.r, p[1] / 255.0f * tint.g, p[2] / 255.0f * tint.b,
                    p[3] / 255.0f * tint.a);
            // Grey is taken after the tint, so a coloured tint changes the brightness but leaves
            // no hue.
            if (gray) c = Gray(c);
            int a = Alpha255(c.a);
            if (a > 0) Blend(line + col * 4, Alpha255(c.r), Alpha255(c.g), Alpha255(c.b), a);
        }
    }
}

void Painter::DrawShape(const Quad& q, const ShapeFn& shape) {
    InverseMap m = MapOf(q);
    if (!m.Valid()) return;
    Box box = Bounds(q);
    // Local units per target pixel, measured along the bottom edge and handed to the shape with
    // each point.
    const float pixel = q.size.x / Mathf::Max(1e-6f, m.ex.magnitude());
    for (int row = box.y0; row < box.y1; ++row) {
        uint8_t* line = target_.Row(row);
        for (int col = box.x0; col < box.x1; ++col) {
            float s, t;
            m.Map(static_cast<float>(col) + 0.5f, static_cast<float>(row) + 0.5f, s, t);
            if (s < 0 || s > 1 || t < 0 || t > 1) continue;
            Color c = shape(s * q.size.x, t * q.size.y, pixel);
            int a = Alpha255(c.a);
            if (a > 0) Blend(line + col * 4, Alpha255(c.r), Alpha255(c.g), Alpha255(c.b), a);
        }
    }
}

// Prepares the store for the keeping DrawShape and must run before it. The box is cut to the
// target but not to the clip or band, so one store serves them all. Run it again when the quad or
// the shape changes, because finished rows are not recomputed.
void Painter::KeepShape(const Quad& q, ShapePixels& keep) const {
    const float x0 = std::min({q.bl.x, q.tl.x, q.tr.x, q.br.x}), x1 = std::max({q.bl.x, q.tl.x, q.tr.x, q.br.x});
    const float y0 = std::min({q.bl.y, q.tl.y, q.tr.y, q.br.y}), y1 = std::max({q.bl.y, q.tl.y, q.tr.y, q.br.y});
    keep.x0 = std::max(0, static_cast<int>(std::floor(x0)));
    keep.y0 = std::max(0, static_cast<int>(std::floor(y0)));
    keep.x1 = std::max(keep.x0, std::min(target_.width(), static_cast<int>(std::ceil(x1))));
    keep.y1 = std::max(keep.y0, std::min(target_.height(), static_cast<int>(std::ceil(y1))));
    keep.rgba.reset(new uint32_t[std::max<size_t>(1, keep.pixels())]);
    // The trailing parentheses zero the flags, marking every row as not drawn. The pixel values
    // start uninitialised and mean something only once their row's flag is set.
    keep.ready.reset(new uint8_t[static_cast<size_t>(std::max(1, keep.y1 - keep.y0))]());
}

// Works out a row the first time it is needed and afterwards only blends the stored values. The
// flag is a whole byte per row, so painters on separate bands touch different flags and different
// pixels. The quad must be the one the store was prepared for.
void Painter::DrawShape(const Quad& q, const ShapeFn& shape, ShapePixels& keep, const ShapeFlatFn& flat) {
    InverseMap m = MapOf(q);
    if (!m.Valid()) return;
    Box box = Bounds(q);
    const float pixel = q.size.x / Mathf::Max(1e-6f, m.ex.magnitude());
    const int width = keep.x1 - keep.x0;
    // The row and column offsets below are relative to the store's box, so drawing must stay
    // inside it.
    box.x0 = std::max(box.x0, keep.x0), box.x1 = std::min(box.x1, keep.x1);
    box.y0 = std::max(box.y0, keep.y0), box.y1 = std::min(box.y1, keep.y1);
    for (int row = box.y0; row < box.y1; ++row) {
        uint32_t* kept = keep.rgba.get() + static_cast<size_t>(row - keep.y0) * width;
        uint8_t& ready = keep.ready[static_cast<size_t>(row - keep.y0)];
        if (!ready) {
            const float py = static_cast<float>(row) + 0.5f;
            auto at = [&](int col) {
                float s, t;
                m.Map(static_cast<float>(col) + 0.5f, py, s, t);
                // Zero stands for nothing to draw, whether the centre is outside the quad or the
                // shape is transparent there.
                uint32_t v = 0;
                if (!(s < 0 || s > 1 || t < 0 || t > 1)) {
                    const Color c = shape(s * q.size.x, t * q.size.y, pixel);
                    const int a = Alpha255(c.a);
                    if (a > 0)
                        v = static_cast<uint32_t>(Alpha255(c.r)) | static_cast<uint32_t>(Alpha255(c.g)) << 8 |
                            static_cast<uint32_t>(Alpha255(c.b)) << 16 | static_cast<uint32_t>(a) << 24;
                }
                return v;
            };
            // The whole row, whatever the clip: a later frame may clip it otherwise. A run of pixels well
            // inside the quad that the shape is flat over takes its first pixel's value: runs of 16, or of 4
            // where those are not flat; a flat run is doubled for as long as it stays flat (a plain panel's
            // row is then a few tests), and the next run starts at the length the last one reached.
            constexpr float kIn = 1e-4f;
            // Tests a circle around the run's middle that reaches both end centres, plus a tenth
            // of a pixel. For 16 pixels at 0.5 units each, the ends are 7.5 units apart and reach
            // is 3.75 + 0.05 = 3.8. The mapping is linear, so if both ends lie within the quad
            // everything between does too.
            auto isFlat = [&](int col, int end) {
                if (!flat) return false;
                float s0, t0, s1, t1;
                m.Map(static_cast<float>(col) + 0.5f, py, s0, t0);
                m.Map(static_cast<float>(end) - 0.5f, py, s1, t1);
                const bool within = std::min({s0, t0, s1, t1}) > kIn && std::max({s0, t0, s1, t1}) < 1 - kIn;
                const float x0 = s0 * q.size.x, y0 = t0 * q.size.y, x1 = s1 * q.size.x, y1 = t1 * q.size.y;
                const float reach = 0.5f * std::hypot(x1 - x0, y1 - y0) + 0.1f * pixel;
                return within && flat(0.5f * (x0 + x1), 0.5f * (y0 + y1), pixel, reach);
            };
            auto flatRun = [&](int col, int end) {
                if (!isFlat(col, end)) return false;
                std::fill(kept + (col - keep.x0), kept + (end - keep.x0), at(col));
                return true;
            };
            int reached = 16;
            for (int col = keep.x0; col < keep.x1;) {
                int run = std::min(reached, keep.x1 - col);
                // A length carried over from the last run is tried first, then 16. Zero sends the
                // block to the finer tests, as does a row end with fewer than 16 pixels left.
                if (run >= 16 && !(run > 16 && isFlat(col, col + run))) run = isFlat(col, col + 16) ? 16 : 0;
                if (run >= 16) {
                    // On a fully flat row 100 pixels wide this tests 16, 32, 64 and then 100, so
                    // four tests and one call of the shape fill the row.
                    while (run < keep.x1 - col && isFlat(col, col + std::min(2 * run, keep.x1 - col)))
                        run = std::min(2 * run, keep.x1 - col);
                    std::fill(kept + (col - keep.x0), kept + (col + run - keep.x0), at(col));
                    reached = run;
                    col += run;
                    continue;
                }
                reached = 16;
                const int end = std::min(col + 16, keep.x1);
                for (int part = col; part < end; part += 4) {
                    const int partEnd = std::min(part + 4, end);
                    if (partEnd - part < 4 || !flatRun(part, partEnd))
                        for (int c = part; c < partEnd; ++c) kept[c - keep.x0] = at(c);
                }
                col = end;
            }
            // Set only after the whole row is written, since it lets later calls skip straight to
            // blending.
            ready = 1;
        }
        uint8_t* line = target_.Row(row);
        // Runs of one value (most of a shape) are blended together, exactly as pixel by pixel.
        for (int col = box.x0; col < box.x1;) {
            const uint32_t v = kept[col - keep.x0];
            int end = col + 1;
            while (end < box.x1 && kept[end - keep.x0] == v) ++end;
            if (v >> 24) {
                const int r = static_cast<int>(v & 0xFF), g = static_cast<int>((v >> 8) & 0xFF),
                          b = static_cast<int>((v >> 16) & 0xFF), a = static_cast<int>(v >> 24);
                // Short runs are not worth the span's setup. Keeping alpha makes both branches
                // leave the target's alpha byte alone.
                if (end - col >= 4)
                    BlendSpan(line + col * 4, end - col, r, g, b, a, true);
                else
                    for (int i = col; i < end; ++i) Blend(line + i * 4, r, g, b, a);
            }
            col = end;
        }
    }
}

// Fills the pixels whose centres lie inside or on an edge, with no softening. A triangle with
// almost no area is dropped.
void Painter::FillTriangle(Vector2 a, Vector2 b, Vector2 c, const Color& color) {
    int alpha = Alpha255(color.a);
    if (alpha <= 0) return;
    float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (std::fabs(area) < 1e-6f) return;
    // Swapping two corners makes the winding positive, so that inside means all three edge values
    // are zero or more.
    if (area < 0) std::swap(b, c);
    // Only for Bounds, which looks at the corners' extremes; the repeated corner adds nothing.
    Quad q{a, b, c, c, {}};
    Box box = Bounds(q);
    int r = Alpha255(color.r), g = Alpha255(color.g), bl = Alpha255(color.b);
    auto edge = [](const Vector2& p, const Vector2& q2, float x, float y) {
        return (q2.x - p.x) * (y - p.y) - (q2.y - p.y) * (x - p.x);
    };
    for (int row = box.y0; row < box.y1; ++row) {
        uint8_t* line = target_.Row(row);
        float y = static_cast<float>(row) + 0.5f;
        for (int col = box.x0; col < box.x1; ++col) {
            float x = static_cast<float>(col) + 0.5f;
            if (edge(a, b, x, y) < 0 || edge(b, c, x, y) < 0 || edge(c, a, x, y) < 0) continue;
            Blend(line + col * 4, r, g, bl, alpha);
        }
    }
}

// Copies pixel for pixel, without scaling, with x and y as the image's lowest column and row in
// the target. The image's colours are multiplied by its alpha in Blend, so they must not be
// premultiplied.
void Painter::BlitImage(int x, int y, const PixelBuffer& image, const Color& tint, bool flipX, bool flipY) {
    int ta = Alpha255(tint.a);
    if (ta <= 0) return;
    int tr = Alpha255(tint.r), tg = Alpha255(tint.g), tb = Alpha255(tint.b);
    const int w = image.width(), h = image.height();
    int x0 = std::max(x, clip_.x0), x1 = std::min(x + w, clip_.x1);
    int y0 = std::max(y, clip_.y0), y1 = std::min(y + h, clip_.y1);
    // Leaves before a source pointer is formed from a column outside the image. An empty range of
    // rows needs no test, as the loop does not run.
    if (x0 >= x1) return;
    const bool white = tr == 255 && tg == 255 && tb == 255 && ta == 255;
    for (int row = y0; row < y1; ++row) {
        const int step = flipX ? -4 : 4;
        // Starts at the source pixel for the first visible column. Flipped, with w = 10, x = 5 and
        // a clip from 8, that is 10 - 1 - 3 = 6, and step then walks down from there.
        const uint8_t* p =
            image.Row(flipY ? h - 1 - (row - y) : row - y) + (flipX ? w - 1 - (x0 - x) : x0 - x) * 4;
        uint8_t* line = target_.Row(row);
        if (white) {
            // Untinted, (v * 255 + 127) / 255 is v itself.
            for (int col = x0; col < x1; ++col, p += step)
                if (p[3] != 0) Blend(line + col * 4, p[0], p[1], p[2], p[3]);
            continue;
        }
        for (int col = x0; col < x1; ++col, p += step) {
            if (p[3] == 0) continue;
            Blend(line + col * 4, (p[0] * tr + 127) / 255, (p[1] * tg + 127) / 255, (p[2] * tb + 127) / 255,
                  (p[3] * ta + 127) / 255);
        }
    }
}

// Paints one colour through a map of one coverage byte per pixel, whose rows lie stride bytes
// apart, so w may be narrower than the stored rows. Coverage is scaled by the colour's alpha; a
// product that rounds to 0 leaves the target as it was.
void Painter::BlitMask(int x, int y, int w, int h, const uint8_t* alpha, int stride, const Color& color,
                       bool flipX, bool flipY) {
    int ca = Alpha255(color.a);
    if (ca <= 0) return;
    int r = Alpha255(color.r), g = Alpha255(color.g), b = Alpha255(color.b);
    int x0 = std::max(x, clip_.x0), x1 = std::min(x + w, clip_.x1);
    int y0 = std::max(y, clip_.y0), y1 = std::min(y + h, clip_.y1);
    if (x0 >= x1) return;
    for (int row = y0; row < y1; ++row) {
        const int step = flipX ? -1 : 1;
        const uint8_t* src = alpha + static_cast<size_t>(flipY ? h - 1 - (row - y) : row - y) * stride +
                             (flipX ? w - 1 - (x0 - x) : x0 - x);
        uint8_t* line = target_.Row(row);
        for (int col = x0; col < x1; ++col, src += step) {
            int a = *src;
            if (a == 0) continue;
            Blend(line + col * 4, r, g, b, (a * ca + 127) / 255);
        }
    }
}

}  // namespace engine::render
