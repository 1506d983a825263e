#pragma once
// The software renderer's 3D pass: a depth-tested, lit triangle rasteriser over a sky and a ground. Pixel
// coordinates run from the top left of the target (x right, y down), pixel centres at +0.5.
#include <functional>
#include <vector>

#include "engine/Math.h"
#include "engine/render/PixelBuffer.h"
#include "engine/render/PrimitiveMesh.h"

namespace engine::render {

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

// The last background drawn, reused while the view and the colours stay the same. It is stored on the
// second frame of a view, so a moving camera does not pay for a store it never reuses.
struct BackgroundCache {
    View last;
    BackgroundColours lastColours;
    bool lastValid = false;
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

    // The sky, the ground with its lanes and haze; the ground writes depth. Drawn under the meshes at the
    // next Flush.
    void DrawBackground(BackgroundCache* cache = nullptr, const BackgroundColours& colours = {});
    // A mesh under `model`, lit by the one light; alpha below 1 blends without writing depth.
    // Returns the number of triangles drawn. The triangles reach the target at the next Flush.
    int DrawMesh(const TriMesh& mesh, const Matrix4x4& model, const Color& color);
    // Draws what waits (the background, then the meshes drawn since the last flush, in order) across the
    // band threads.
    void Flush();
    ~SceneRaster() { Flush(); }

    // What waits can instead be drawn in a caller's own band job, with what it draws over it: DrawRows
    // draws rows from .. to - 1 of it (one band a call, any thread), and Drawn forgets it once every row is.
    void DrawRows(int from, int to) const;
    // About how many pixels what waits touches (see BandPool::Rows).
    long long WaitingPixels() const;
    void Drawn();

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
    // Only rows rowFrom .. rowTo - 1 of the triangle.
    void Rasterise(const Vert& a, const Vert& b, const Vert& c, const Rgb& color, float alpha, int rowFrom,
                   int rowTo) const;
    struct Pending {
        Vert a, b, c;
        Rgb color;
        float alpha;
    };

    PixelBuffer& target_;
    std::vector<float>& depth_;
    View view_;
    float sx_, sy_;  // view-plane units to pixels
    std::vector<Pending> pending_;
    std::function<void(int, int)> background_;  // the background's rows, while they wait
    long long backgroundPixels_ = 0;
};
}  // namespace engine::render
