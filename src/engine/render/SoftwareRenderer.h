#pragma once
// Draws a frame of the scene into memory, with no display needed: the 3D scene seen through Camera::main()
// over a sky and a ground in the colours of the scene's Backdrop (Backdrop.h) (every active Renderer as its
// primitive shape, lit by one light, depth-tested; skinned meshes from their bones as their mesh parts
// describe them), texts standing in the scene (outside any canvas) at their projected size, then the UI on
// top in the order of UI::BuildScreenDrawList(): pictures from their textures, sprites without one as their
// look from the sprite table (SpriteLook.h: panels, outlines, the renderer's own icons and symbols, outlined
// labels, stripes and shapes), images without a sprite as rounded panels in their colour, texts with real
// glyphs (turned light or dark where they would not stand out from what is under them) after their leading
// picture, clip rects, group alpha and grey materials. A negative scale mirrors what it draws. Each enabled
// camera with a target texture first draws its culling mask's objects into that texture over its
// background colour (RenderTexture::image), which a RawImage of the UI then shows.
//
// The scene keeps its layout at the screen size (engine::Screen) and is scaled to the output size, so a
// 1080 x 1920 screen can be drawn at 540 x 960. Main thread only.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/PixelBuffer.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Image.h"

namespace engine {

class Camera;
class Texture2D;
struct DrawItem;
class Renderer;
class Text;
struct SpriteLook;

namespace render {
struct BackgroundCache;
struct ShapePixels;
struct View;
class GlyphCache;
class IconCache;
class Painter;
struct Quad;
class SceneRaster;
}  // namespace render

class SoftwareRenderer {
public:
    SoftwareRenderer();
    ~SoftwareRenderer();
    SoftwareRenderer(const SoftwareRenderer&) = delete;
    SoftwareRenderer& operator=(const SoftwareRenderer&) = delete;

    // 0 x 0 (the default) follows the screen size.
    void SetOutputSize(int width, int height);
    int outputWidth() const;
    int outputHeight() const;

    // Draws the current frame. The picture stays valid until the next render.
    const PixelBuffer& RenderToImage();
    // The same frame as a texture (rows bottom up).
    std::shared_ptr<Texture2D> RenderToTexture();
    // Renders and writes a PNG; false when it could not be written.
    bool SavePNG(const std::string& path);

    // Whether a Filled image of this method is drawn to its amount (else it is drawn full).
    static bool DrawsFill(Image::FillMethod method);

    struct Stats {
        int renderers = 0;  // 3D renderers drawn
        int triangles = 0;
        int uiItems = 0;  // UI graphics drawn
        int glyphs = 0;
    };
    const Stats& lastStats() const { return stats_; }

private:
    // The main camera's view. Its rasterising may be left waiting in `waiting`, for the UI's bands to draw
    // with what lies over it.
    void DrawScene(std::unique_ptr<render::SceneRaster>& waiting);
    void DrawTargets();
    // The scene through `cam` into `target`: over the sky and ground when `background` is given, else over
    // what the target holds. With `waiting`, what is left to rasterise may be handed back there instead of
    // drawn (when nothing drawn after it needs it down).
    void DrawView(const Camera& cam, PixelBuffer& target, std::vector<float>& depth,
                  render::BackgroundCache* background, std::unique_ptr<render::SceneRaster>* waiting = nullptr);
    void DrawWorldText(Text& text, const render::View& view, PixelBuffer& target,
                       const std::vector<float>& depth);
    // The UI items to draw, in order, their meshes and matrices brought up to date.
    std::vector<const engine::DrawItem*> UIItems();
    // Draws items[from ..], over what `scene` (if any) has waiting.
    void DrawUI(const std::vector<const engine::DrawItem*>& items, size_t from, const render::SceneRaster* scene);
    // A text's glyphs placed once, on the calling thread, for the bands to draw.
    struct PlacedText;
    using RowSpans = std::vector<std::pair<int, int>>;
    // Places a text item's glyphs and adds the rows each reads (and may draw) to `reads`; false when the
    // text draws nothing.
    bool PlaceText(const engine::DrawItem& item, PlacedText& out, RowSpans& reads);
    void DrawPlacedText(render::Painter& painter, const PlacedText& text);
    // Adds the rows that drawing a look over `q` reads to `reads` (its symbols in a contrasting ink).
    void LookReads(const render::Quad& q, const SpriteLook* look, RowSpans& reads) const;
    bool HidesEverythingUnder(const engine::DrawItem& item);
    // Sets the painter's clip for an item; false when the item lies off the screen or outside its clip.
    bool ClipTo(render::Painter& painter, const engine::DrawItem& item) const;
    // Where an item's local rect lands in the frame's pixels.
    render::Quad ItemQuad(const Matrix4x4& localToWorld, const Rect& local) const;
    float Corners(const render::Quad& q, float part) const;
    void DrawItem(render::Painter& painter, const engine::DrawItem& item);
    // A sprite's look over the quad (a plain panel without one), in the image's colour.
    void DrawLook(render::Painter& painter, const render::Quad& q, const std::shared_ptr<const SpriteLook>& look,
                  const Color& color, bool gray);
    // Where the pixels of a look's layer (a group of stripes and shapes, or an outline) drawn over `q` are
    // kept between frames; any band thread may ask.
    struct ShapeStore;
    render::ShapePixels& KeptShape(const render::Painter& painter, const render::Quad& q,
                                   const std::shared_ptr<const SpriteLook>& look, size_t layer, const Color& tint,
                                   bool gray);
    void DrawLabel(render::Painter& painter, const render::Quad& q, const std::string& text,
                   const Color& fill, const Color& outline);

    int width_ = 0, height_ = 0;
    PixelBuffer frame_;
    std::vector<float> depth_;
    // Reused by the cameras that draw into render textures.
    PixelBuffer targetFrame_;
    std::vector<float> targetDepth_;
    std::unique_ptr<render::GlyphCache> glyphs_;
    std::unique_ptr<render::IconCache> icons_;
    std::unique_ptr<render::BackgroundCache> background_;
    std::unique_ptr<ShapeStore> shapes_;
    Stats stats_;
    std::vector<engine::DrawItem> drawList_;  // the frame's UI items (the list UIItems points into)
    // Kept between frames for their room.
    std::vector<PlacedText> texts_;
    std::vector<int> placedOf_;
    RowSpans reads_;
};

}  // namespace engine
