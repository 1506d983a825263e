#pragma once
// The software renderer's 2D painter for the UI: rounded panels, pictures, shapes evaluated per pixel,
// triangles and coverage masks, clipped to a rect, and the luminance helpers that keep text readable. Pixel
// coordinates run from the top left of the target (x right, y down), pixel centres at +0.5.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/render/PixelBuffer.h"

namespace engine {

class Texture2D;

namespace render {

// A 2D quad in target pixels: the corners bottom-left, top-left, top-right, bottom-right of a rect whose
// local size is `size` (pixels). Local coordinates run from the bottom-left corner, y up.
struct Quad {
    Vector2 bl, tl, tr, br;
    Vector2 size;
};

// Colour plus coverage returned by a shape: premultiplied by nothing, alpha = coverage x opacity.
using ShapeFn = std::function<Color(float localX, float localY, float pixel)>;
// Whether the shape is sure to give every point within `reach` of (localX, localY) exactly the colour it gives
// there (every part of it either wholly covers or wholly misses them); false when it cannot tell.
using ShapeFlatFn = std::function<bool(float localX, float localY, float pixel, float reach)>;
// How far from zero a distance that moves no faster than the point must be at a point for every point within
// `reach` to be wholly in or out: beyond the half pixel where cover is exactly 0 or 1, with a quarter pixel
// and a little of the reach to spare for rounding (far more than a float's error over a picture).
inline float FlatClearance(float reach, float pixel) {
    return 1.02f * reach + 0.75f * pixel;
}

// Relative luminance of an sRGB colour, 0 (black) .. 1 (white).
float RelativeLuminance(const Color& c);
// How far apart two luminances are: 1 (the same) .. 21 (black on white).
float ContrastRatio(float luminanceA, float luminanceB);
// Text at least this far from what is under it reads well.
constexpr float kReadableContrast = 3.0f;
// `text` itself when it stands out enough from a background of luminance `background`, else a light or a
// dark colour, whichever stands out more (same alpha).
Color ReadableOn(const Color& text, float background);

struct LuminanceStats {
    float mean = -1.0f, low = 1.0f, high = 0.0f;
};

// A shape's pixels over one quad of one target, kept between frames: each row is worked out the first time
// a painter draws any of it, whole, and reused after, so a shape that stays where it is costs only its
// blend. Within a frame each row belongs to one band, so bands fill their own rows side by side.
struct ShapePixels {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the quad's box on the target
    std::unique_ptr<uint32_t[]> rgba;    // per pixel of the box: r, g, b, a bytes (a = 0: nothing drawn)
    std::unique_ptr<uint8_t[]> ready;    // per row of the box
    size_t pixels() const { return static_cast<size_t>(x1 - x0) * static_cast<size_t>(y1 - y0); }
};

class Painter {
public:
    explicit Painter(PixelBuffer& target);

    // Pixels outside [x0, x1) x [y0, y1) stay untouched.
    void SetClip(int x0, int y0, int x1, int y1);
    void ResetClip();
    // Only rows y0 .. y1 - 1 are ever drawn (every clip is cut to them): one band of a frame.
    void SetBand(int y0, int y1);
    // Whether the clip is the whole target.
    bool ClipIsTarget() const {
        return clip_.x0 == 0 && clip_.y0 == 0 && clip_.x1 == target_.width() && clip_.y1 == target_.height();
    }
    // The clip: pixels [x0, x1) x [y0, y1) may be drawn.
    void Clip(int& x0, int& y0, int& x1, int& y1) const { x0 = clip_.x0, y0 = clip_.y0, x1 = clip_.x1, y1 = clip_.y1; }
    // Whether any of rows [y0, y1) lies in the painter's band.
    bool DrawsRows(int y0, int y1) const { return y0 < band_.y1 && band_.y0 < y1; }
    // Whether this painter draws the frame's top band (or the whole frame): counts are taken there once.
    bool topBand() const { return band_.y0 == 0; }

    // A rect with rounded corners (radius in local pixels), a slight top-light shade and soft edges.
    void FillRoundedQuad(const Quad& q, float radius, const Color& color, float shade);
    // Whether FillRoundedQuad(q, radius, color, any shade) writes every pixel of the clip opaque, so that
    // nothing drawn there before can show.
    bool FillCoversClip(const Quad& q, float radius, const Color& color) const;
    // A picture over the quad, the uv rect of the texture (0..1, v up) tinted and optionally grey.
    void DrawTexture(const Quad& q, const Texture2D& texture, const Rect& uv, const Color& tint, bool gray);
    // Any shape, evaluated per pixel in local coordinates; `pixel` is the size of one target pixel there.
    void DrawShape(const Quad& q, const ShapeFn& shape);
    // The same, its pixels kept in `keep` (made ready for this quad and target by KeepShape). With `flat`, a
    // run of pixels the shape is flat over is worked out once.
    void DrawShape(const Quad& q, const ShapeFn& shape, ShapePixels& keep, const ShapeFlatFn& flat = {});
    // Sizes `keep` for the shape over `q` on this painter's target, no row ready.
    void KeepShape(const Quad& q, ShapePixels& keep) const;
    // A flat triangle (vertex colours averaged by the caller).
    void FillTriangle(Vector2 a, Vector2 b, Vector2 c, const Color& color);
    // An 8-bit coverage mask at a target position, mirrored left to right or top to bottom when asked.
    void BlitMask(int x, int y, int w, int h, const uint8_t* alpha, int stride, const Color& color,
                  bool flipX = false, bool flipY = false);

    // A picture (alpha = coverage) at a target position, its colours times `tint`, mirrored when asked.
    void BlitImage(int x, int y, const PixelBuffer& image, const Color& tint, bool flipX = false,
                   bool flipY = false);

    static Color Gray(const Color& c);

    // The relative luminance (0 black .. 1 white) of the target over [x0, x1) x [y0, y1), sampled every
    // `step` pixels; the mean is -1 when the box is empty.
    LuminanceStats Luminance(int x0, int y0, int x1, int y1, int step = 2) const;
    float MeanLuminance(int x0, int y0, int x1, int y1, int step = 2) const {
        return Luminance(x0, y0, x1, y1, step).mean;
    }

private:
    struct Box {
        int x0, y0, x1, y1;
    };
    struct RoundedFill;
    Box Bounds(const Quad& q) const;
    void Blend(uint8_t* p, int r, int g, int b, int a) const;
    // Blend over `count` pixels; with `keepAlpha` the target's alpha stays as it was (as Blend leaves it).
    void BlendSpan(uint8_t* p, int count, int r, int g, int b, int a, bool keepAlpha = false) const;

    PixelBuffer& target_;
    Box clip_;
    Box band_;
};

}  // namespace render
}  // namespace engine
