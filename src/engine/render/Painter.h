#pragma once
// The software renderer's drawing primitives: unit meshes of the primitive shapes, a depth-tested triangle
// rasteriser for the 3D scene and a 2D painter for the UI. Pixel coordinates here run from the top left of
// the target (x right, y down), pixel centres at +0.5.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Math.h"
#include "engine/Renderer.h"
#include "engine/render/PixelBuffer.h"

namespace engine {

class Texture2D;

namespace render {

struct TriMesh {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<uint16_t> indices;  // three a triangle, counter-clockwise seen from outside
    bool twoSided = false;          // flat shapes are seen from both faces
};

// The unit shape of a primitive: a 1 m cube, a 1 m sphere, cylinder and capsule 1 m across and 2 m tall
// along y, a 10 m plane on x-z facing up, a 1 m quad and a 1 m disc on x-y facing -z. Null for None and Mesh.
const TriMesh* PrimitiveMesh(PrimitiveType type);

// A pinhole view with the camera's conventions: looks along `forward`, screen y up.
struct View {
    Vector3 position;
    Vector3 right, up, forward;
    float tanHalfFov = 0.577f;
    float aspect = 1.0f;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    int width = 0, height = 0;  // of the target
    bool SameAs(const View& other) const;
};

struct Rgb {
    float r, g, b;
    bool operator==(const Rgb&) const = default;
};

// The colours of the sky and the ground (see Backdrop.h); the defaults are the meadow.
struct BackgroundColours {
    Rgb horizon{0.80f, 0.88f, 0.95f}, zenith{0.33f, 0.56f, 0.86f};
    Rgb ground{0.33f, 0.54f, 0.24f}, groundAlt{0.36f, 0.58f, 0.26f};
    Rgb haze{0.72f, 0.80f, 0.78f};
    bool operator==(const BackgroundColours&) const = default;
};

// The last background drawn, reused while the view and the colours stay the same.
struct BackgroundCache {
    View view;
    BackgroundColours colours;
    bool valid = false;
    PixelBuffer colour;
    std::vector<float> depth;
};

// Draws lit triangles into a colour target with a depth buffer (1/z, 0 = nothing drawn).
class SceneRaster {
public:
    SceneRaster(PixelBuffer& target, std::vector<float>& depth, const View& view);

    // The sky, the ground with its lanes and haze; the ground writes depth.
    void DrawBackground(BackgroundCache* cache = nullptr, const BackgroundColours& colours = {});
    // A mesh under `model`, lit by the one light; alpha below 1 blends without writing depth.
    // Returns the number of triangles drawn.
    int DrawMesh(const TriMesh& mesh, const Matrix4x4& model, const Color& color);

private:
    struct Vert {
        float x, y;   // target pixels
        float invZ;   // 1 / view depth
        float light;  // 0..1
    };
    struct ViewVert {
        Vector3 p;  // view space
        float light;
    };
    void DrawClipped(const ViewVert* in, int count, const Rgb& color, float alpha);
    void Rasterise(const Vert& a, const Vert& b, const Vert& c, const Rgb& color, float alpha);

    PixelBuffer& target_;
    std::vector<float>& depth_;
    View view_;
    float sx_, sy_;  // view-plane units to pixels
};

// A 2D quad in target pixels: the corners bottom-left, top-left, top-right, bottom-right of a rect whose
// local size is `size` (pixels). Local coordinates run from the bottom-left corner, y up.
struct Quad {
    Vector2 bl, tl, tr, br;
    Vector2 size;
};

// Colour plus coverage returned by a shape: premultiplied by nothing, alpha = coverage x opacity.
using ShapeFn = std::function<Color(float localX, float localY, float pixel)>;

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

class Painter {
public:
    explicit Painter(PixelBuffer& target);

    // Pixels outside [x0, x1) x [y0, y1) stay untouched.
    void SetClip(int x0, int y0, int x1, int y1);
    void ResetClip();

    // A rect with rounded corners (radius in local pixels), a slight top-light shade and soft edges.
    void FillRoundedQuad(const Quad& q, float radius, const Color& color, float shade);
    // A picture over the quad, the uv rect of the texture (0..1, v up) tinted and optionally grey.
    void DrawTexture(const Quad& q, const Texture2D& texture, const Rect& uv, const Color& tint, bool gray);
    // Any shape, evaluated per pixel in local coordinates; `pixel` is the size of one target pixel there.
    void DrawShape(const Quad& q, const ShapeFn& shape);
    // A flat triangle (vertex colours averaged by the caller).
    void FillTriangle(Vector2 a, Vector2 b, Vector2 c, const Color& color);
    // An 8-bit coverage mask at a target position.
    void BlitMask(int x, int y, int w, int h, const uint8_t* alpha, int stride, const Color& color);

    // A picture (alpha = coverage) at a target position, its colours times `tint`.
    void BlitImage(int x, int y, const PixelBuffer& image, const Color& tint);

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
    Box Bounds(const Quad& q) const;
    void Blend(uint8_t* p, int r, int g, int b, int a) const;
    void BlendSpan(uint8_t* p, int count, int r, int g, int b, int a) const;

    PixelBuffer& target_;
    Box clip_;
};

}  // namespace render
}  // namespace engine
