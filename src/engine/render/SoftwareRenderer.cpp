#include "engine/render/SoftwareRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/Utf8.h"

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/SpriteLook.h"
#include "engine/Transform.h"
#include "engine/render/BandPool.h"
#include "engine/render/Backdrop.h"
#include "engine/render/GlyphCache.h"
#include "engine/render/Icons.h"
#include "engine/render/Painter.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/SceneRaster.h"
#include "engine/ui/UI.h"

namespace engine {

using render::Painter;
using render::Quad;

namespace {

// The glyphs the text's mesh has a quad for, in order.
bool DrawsGlyph(char32_t cp) {
    return !(cp < 0x20 || cp == U' ' || cp == U'\t' || cp == 0x3000 || cp == 0xA0);
}

// Whether pixel point `p` lies in the filled part of a radial fill over the quad: the sweep starts at the
// fill origin's side (or corner) and runs clockwise or not over `amount` of its whole turn.
bool InRadialFill(const Quad& q, Vector2 p, const Image& image) {
    const Vector2 ex = q.br - q.bl, ey = q.tl - q.bl, d = p - q.bl;
    const float lx = ex.x * ex.x + ex.y * ex.y, ly = ey.x * ey.x + ey.y * ey.y;
    if (lx <= 0 || ly <= 0) return false;
    const float u = (d.x * ex.x + d.y * ex.y) / lx, v = (d.x * ey.x + d.y * ey.y) / ly;  // v runs up the rect
    const int origin = ((image.fillOrigin() % 4) + 4) % 4;
    float cx = 0.5f, cy = 0.5f, start = 0, turn = 360;
    switch (image.fillMethod()) {
        case Image::FillMethod::Radial360: {
            static const float starts[4] = {-90, 0, 90, 180};  // bottom, right, top, left
            start = starts[origin];
            break;
        }
        case Image::FillMethod::Radial180: {
            static const float cxs[4] = {0.5f, 0, 0.5f, 1}, cys[4] = {0, 0.5f, 1, 0.5f};
            static const float starts[4] = {180, 90, 0, -90};  // bottom, left, top, right
            cx = cxs[origin], cy = cys[origin], start = starts[origin], turn = 180;
            break;
        }
        case Image::FillMethod::Radial90: {
            static const float cxs[4] = {0, 0, 1, 1}, cys[4] = {0, 1, 1, 0};
            static const float starts[4] = {90, 0, -90, 180};  // corners from the bottom left, clockwise
            cx = cxs[origin], cy = cys[origin], start = starts[origin], turn = 90;
            break;
        }
        default:
            return true;
    }
    if (!image.fillClockwise()) start -= turn;
    const float angle = std::atan2(v - cy, u - cx) * 57.29578f;
    float swept = image.fillClockwise() ? start - angle : angle - start;
    swept = std::fmod(std::fmod(swept, 360.0f) + 360.0f, 360.0f);
    if (turn < 360 && swept > 270.0f) swept -= 360.0f;  // just behind the start edge of a partial turn
    return swept >= -0.01f && swept <= image.fillAmount() * turn;
}

bool IsGray(const std::shared_ptr<Material>& m) {
    return m && m->shader() && m->shader()->name() == "UI/Gray" && m->GetFloat("_UseUIGrayScale") >= 0.5f;
}

struct Drawable {
    const render::TriMesh* mesh;
    Matrix4x4 model;
    Color color;
    float depth;  // view depth of the centre, for sorting the see-through ones
};

Color RendererColor(const Renderer* r) {
    auto m = r->sharedMaterial();
    if (m && m->HasProperty("_Color")) return m->color();
    return r->color;
}

Color MaterialColor(const Renderer* r, size_t index) {
    if (index < r->sharedMaterials.size() && r->sharedMaterials[index] &&
        r->sharedMaterials[index]->HasProperty("_Color"))
        return r->sharedMaterials[index]->color();
    return r->color;
}

using AddFn = std::function<void(const render::TriMesh*, const Matrix4x4&, const Color&)>;

void Tube(const AddFn& add, const Vector3& a, const Vector3& b, float radius, const Color& color) {
    Vector3 d = b - a;
    float len = d.magnitude();
    if (len < 1e-4f) return;
    add(render::PrimitiveMesh(PrimitiveType::Cylinder),
        Matrix4x4::TRS((a + b) * 0.5f, Quaternion::FromToRotation(Vector3::up(), d),
                       Vector3(2 * radius, 0.5f * len, 2 * radius)),
        color);
}

void Ball(const AddFn& add, const Vector3& at, const Quaternion& rotation, const Vector3& size,
          const Color& color) {
    add(render::PrimitiveMesh(PrimitiveType::Sphere), Matrix4x4::TRS(at, rotation, size), color);
}

// A bow from its grip and tips: a riser either side of the grip and limbs that sweep back towards the
// string and forward again at the tips. Thicknesses are for a bow of unit scale, times `k`.
void DrawBow(const AddFn& add, const Transform& grip, const Vector3& up, const Vector3& down,
             const Vector3& stringSide, const Color& riserColor, const Color& gripColor, float k) {
    const Vector3 g = grip.position();
    const Vector3 axis = (up - down).normalized();
    const Quaternion turn =
        Quaternion::FromToRotation(grip.rotation() * Vector3::up(), axis) * grip.rotation();
    // The limbs carry the bow's own colour, as its icon shows them; only a little darker than the riser.
    const Color limbColor(riserColor.r * 0.8f + 0.05f, riserColor.g * 0.8f + 0.05f,
                          riserColor.b * 0.8f + 0.05f, riserColor.a);
    for (const Vector3& tip : {up, down}) {
        Vector3 riserEnd = g + (tip - g) * 0.42f;
        float riserLength = (riserEnd - g).magnitude();
        add(render::PrimitiveMesh(PrimitiveType::Cube),
            Matrix4x4::TRS((g + riserEnd) * 0.5f, turn, Vector3(0.018f * k, riserLength, 0.032f * k)),
            riserColor);
        Vector3 bend = riserEnd + (tip - riserEnd) * 0.5f + stringSide * (0.025f * k);
        Tube(add, riserEnd, bend, 0.0065f * k, limbColor);
        Ball(add, bend, turn, Vector3::one() * (0.013f * k), limbColor);
        Tube(add, bend, tip, 0.0045f * k, limbColor);
    }
    add(render::PrimitiveMesh(PrimitiveType::Cube), Matrix4x4::TRS(g, turn, Vector3(0.026f, 0.11f, 0.04f) * k),
        gripColor);
}

// One part of a skinned mesh (Renderer.h), from the renderer's live bones; thicknesses are times `k`.
void DrawPart(const SkinnedMeshRenderer& s, const MeshPart& part, const std::vector<const Transform*>& bones,
              const AddFn& add, float k) {
    std::vector<const Transform*> at;
    for (const std::string& name : part.bones) {
        const Transform* found = nullptr;
        for (const Transform* b : bones)
            if (b->gameObject()->name() == name) {
                found = b;
                break;
            }
        at.push_back(found);
    }
    auto present = [&](size_t count) {
        if (at.size() < count) return false;
        for (size_t i = 0; i < count; ++i)
            if (!at[i]) return false;
        return true;
    };
    const Color color = MaterialColor(&s, static_cast<size_t>(std::max(0, part.subMesh)));
    switch (part.kind) {
        case MeshPart::Kind::Bow: {
            if (!present(3)) return;
            const Transform *grip = at[0], *string = at.size() > 3 ? at[3] : nullptr;
            const Color gripColor = part.accentSubMesh >= 0
                                        ? MaterialColor(&s, static_cast<size_t>(part.accentSubMesh))
                                        : Color(0.25f, 0.18f, 0.12f);
            Vector3 axis = (at[1]->position() - at[2]->position()).normalized();
            Vector3 back = grip->rotation() * Vector3::back();
            if (string) {
                Vector3 toString = string->position() - grip->position();
                toString -= axis * Vector3::Dot(toString, axis);
                if (toString.sqrMagnitude() > 1e-8f) back = toString.normalized();
            }
            DrawBow(add, *grip, at[1]->position(), at[2]->position(), back, color, gripColor, k);
            return;
        }
        case MeshPart::Kind::Chain: {
            if (!present(part.bones.size()) || at.size() < 2) return;
            const float radius = (part.radius > 0 ? part.radius : 0.0012f) * k;
            for (size_t i = 1; i < at.size(); ++i)
                Tube(add, at[i - 1]->position(), at[i]->position(), radius, color);
            return;
        }
        case MeshPart::Kind::Arm: {
            if (!present(part.bones.size()) || at.size() < 2) return;
            for (size_t i = 1; i < at.size(); ++i) {
                Vector3 a = at[0]->position(), b = at[i]->position();
                float len = (b - a).magnitude();
                if (len < 1e-4f) continue;
                float radius = part.radius > 0 ? part.radius * k : Mathf::Clamp(len * 0.05f, 0.014f * k, 0.028f * k);
                Tube(add, a, b, radius, color);
                // A hand at the end of an arm, its knuckles along the arm.
                Ball(add, b, Quaternion::FromToRotation(Vector3::forward(), b - a),
                     Vector3(0.062f, 0.052f, 0.075f) * (k * (0.75f + 0.25f * radius / (0.028f * k))), color);
            }
            return;
        }
    }
}

// A skinned mesh has no vertices here: it is drawn from its bones, part by part as its mesh describes them;
// a mesh that describes none as tubes from the first bone (a spare material is the grip). The parts'
// thicknesses follow the renderer's own scale, so a model shown enlarged keeps its proportions.
void DrawSkinned(const SkinnedMeshRenderer& s, const std::unordered_set<const Transform*>& live,
                 const AddFn& add) {
    const Vector3 scale = s.transform()->lossyScale();
    const float k = (std::fabs(scale.x) + std::fabs(scale.y) + std::fabs(scale.z)) / 3.0f;
    std::vector<const Transform*> bones;
    for (const Transform* b : s.bones)
        if (b && live.count(b)) bones.push_back(b);
    if (s.sharedMesh && !s.sharedMesh->parts.empty()) {
        for (const MeshPart& part : s.sharedMesh->parts) DrawPart(s, part, bones, add, k);
        return;
    }
    if (bones.size() < 2) return;
    const size_t segments = bones.size() - 1;
    for (size_t i = 1; i < bones.size(); ++i) {
        Vector3 a = bones[0]->position(), b = bones[i]->position();
        float len = (b - a).magnitude();
        if (len < 1e-4f) continue;
        Tube(add, a, b, Mathf::Clamp(len * 0.015f, 0.004f * k, 0.012f * k), MaterialColor(&s, i - 1));
    }
    if (s.sharedMaterials.size() > segments)
        add(render::PrimitiveMesh(PrimitiveType::Cube),
            Matrix4x4::TRS(bones[0]->position(), bones[0]->rotation(), Vector3(0.035f, 0.12f, 0.035f) * k),
            MaterialColor(&s, s.sharedMaterials.size() - 1));
}

}  // namespace

void SoftwareRenderer::SetOutputSize(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
}

int SoftwareRenderer::outputWidth() const {
    return width_ > 0 ? width_ : std::max(1, Screen::width());
}
int SoftwareRenderer::outputHeight() const {
    return height_ > 0 ? height_ : std::max(1, Screen::height());
}

const PixelBuffer& SoftwareRenderer::RenderToImage() {
    stats_ = Stats();
    int w = outputWidth(), h = outputHeight();
    if (frame_.width() != w || frame_.height() != h) frame_.Resize(w, h);
    Canvas::ForceUpdateCanvases();
    const std::vector<const engine::DrawItem*> items = UIItems();
    // Under a window's opaque full-screen backdrop neither the scene nor the items before it can show.
    size_t first = items.size();
    while (first > 0 && !HidesEverythingUnder(*items[first - 1])) --first;
    // The cameras that draw into textures go first (the UI shows their pictures); the main view's
    // rasterising is then left to the UI's bands, so the frame is drawn in one hand-off.
    DrawTargets();
    std::unique_ptr<render::SceneRaster> scene;
    if (first > 0)
        --first;
    else
        DrawScene(scene);
    DrawUI(items, first, scene.get());
    if (scene) scene->Drawn();
    return frame_;
}

std::shared_ptr<Texture2D> SoftwareRenderer::RenderToTexture() {
    return RenderToImage().ToTexture("frame");
}

bool SoftwareRenderer::DrawsFill(Image::FillMethod) {
    // Horizontal and vertical fills shrink the image's mesh; radial ones are masked where they are drawn.
    return true;
}

bool SoftwareRenderer::SavePNG(const std::string& path) {
    return RenderToImage().SavePNG(path);
}

// ---------------------------------------------------------------- 3D

void SoftwareRenderer::DrawScene(std::unique_ptr<render::SceneRaster>& waiting) {
    const int w = frame_.width(), h = frame_.height();
    Camera* cam = Camera::main();
    if (!cam) {
        for (int row = 0; row < h; ++row) {
            float t = static_cast<float>(row) / static_cast<float>(h);
            Color32 c(Color(0.10f + 0.06f * t, 0.14f + 0.08f * t, 0.22f + 0.10f * t, 1.0f));
            uint8_t* p = frame_.Row(row);
            for (int x = 0; x < w; ++x, p += 4) p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
        }
        depth_.assign(static_cast<size_t>(w) * h, 0.0f);
        return;
    }
    if (!background_) background_ = std::make_unique<render::BackgroundCache>();
    DrawView(*cam, frame_, depth_, background_.get(), &waiting);
}

// Every camera that draws into a render texture paints its picture, at the texture's size scaled as the
// screen is, over its background colour (no sky): the UI shows it through a RawImage.
void SoftwareRenderer::DrawTargets() {
    const float scale = static_cast<float>(frame_.width()) / static_cast<float>(std::max(1, Screen::width()));
    for (Camera* cam : Camera::allCameras()) {
        const std::shared_ptr<RenderTexture>& target = cam->targetTexture;
        if (!target || target->width() <= 0 || target->height() <= 0) continue;
        const int tw = std::max(1, static_cast<int>(std::lround(target->width() * scale)));
        const int th = std::max(1, static_cast<int>(std::lround(target->height() * scale)));
        targetFrame_.Resize(tw, th, Color32(cam->backgroundColor));
        DrawView(*cam, targetFrame_, targetDepth_, nullptr);
        if (!target->image || target->image->width() != tw || target->image->height() != th)
            target->image = std::make_shared<Texture2D>(tw, th, target->name);
        // The texture's rows run bottom up.
        std::vector<uint8_t>& pixels = target->image->pixels();
        const size_t stride = static_cast<size_t>(tw) * 4;
        for (int row = 0; row < th; ++row)
            std::copy_n(targetFrame_.Row(th - 1 - row), stride, pixels.data() + row * stride);
    }
}

void SoftwareRenderer::DrawView(const Camera& cam, PixelBuffer& target, std::vector<float>& depth,
                                render::BackgroundCache* background,
                                std::unique_ptr<render::SceneRaster>* waiting) {
    const int w = target.width(), h = target.height();
    const Transform* ct = cam.transform();
    render::View view;
    view.position = ct->position();
    Quaternion q = ct->rotation();
    view.right = q * Vector3::right();
    view.up = q * Vector3::up();
    view.forward = q * Vector3::forward();
    view.tanHalfFov = std::tan(cam.fieldOfView() * 0.5f * Mathf::Deg2Rad);
    view.aspect = cam.aspect();
    view.nearClip = std::max(1e-3f, cam.nearClipPlane);
    view.farClip = cam.farClipPlane;
    view.width = w;
    view.height = h;
    if (!background) depth.assign(static_cast<size_t>(w) * h, 0.0f);
    auto kept = std::make_unique<render::SceneRaster>(target, depth, view);
    render::SceneRaster& raster = *kept;

    std::vector<Drawable> opaque, blended;
    std::vector<const SkinnedMeshRenderer*> skinned;
    std::vector<Text*> worldTexts;
    std::unordered_set<const Transform*> live;
    const Backdrop* backdrop = nullptr;
    const int mask = cam.cullingMask;
    auto add = [&](const render::TriMesh* mesh, const Matrix4x4& model, const Color& color) {
        Vector3 centre(model(0, 3), model(1, 3), model(2, 3));
        float d = Vector3::Dot(centre - view.position, view.forward);
        (color.a < 0.999f ? blended : opaque).push_back({mesh, model, color, d});
    };
    std::function<void(GameObject*)> walk = [&](GameObject* go) {
        if (!go->IsAlive() || !go->activeInHierarchy()) return;
        live.insert(go->transform());
        if (mask & (1 << go->layer()))
            for (const auto& c : go->Components()) {
                if (auto* b = dynamic_cast<Backdrop*>(c.get())) {
                    if (!backdrop && b->IsAlive() && b->enabled()) backdrop = b;
                    continue;
                }
                if (auto* text = dynamic_cast<Text*>(c.get())) {
                    if (text->IsAlive() && text->enabled() && !text->canvas()) worldTexts.push_back(text);
                    continue;
                }
                auto* r = dynamic_cast<Renderer*>(c.get());
                if (!r || !r->IsAlive() || !r->isVisible()) continue;
                if (auto* s = dynamic_cast<SkinnedMeshRenderer*>(r)) {
                    skinned.push_back(s);
                } else if (const render::TriMesh* mesh = render::PrimitiveMesh(r->primitive)) {
                    add(mesh, go->transform()->localToWorldMatrix(), RendererColor(r));
                }
            }
        for (int i = 0; i < go->childCount(); ++i) walk(go->child(i));
    };
    for (GameObject* root : Engine::Roots()) walk(root);

    if (background) {
        render::BackgroundColours colours;
        if (backdrop) {
            auto rgb = [](const Color& c) { return render::Rgb{c.r, c.g, c.b}; };
            colours = {rgb(backdrop->horizon), rgb(backdrop->zenith), rgb(backdrop->ground),
                       rgb(backdrop->groundAlt), rgb(backdrop->haze)};
        }
        raster.DrawBackground(background, colours);
    }

    for (const SkinnedMeshRenderer* s : skinned) DrawSkinned(*s, live, add);

    for (const Drawable& d : opaque) stats_.triangles += raster.DrawMesh(*d.mesh, d.model, d.color);
    std::stable_sort(blended.begin(), blended.end(),
                     [](const Drawable& a, const Drawable& b) { return a.depth > b.depth; });
    for (const Drawable& d : blended) stats_.triangles += raster.DrawMesh(*d.mesh, d.model, d.color);
    stats_.renderers += static_cast<int>(opaque.size() + blended.size());
    // A text standing in the scene needs the scene drawn under it first.
    if (waiting && worldTexts.empty()) {
        *waiting = std::move(kept);
        return;
    }
    raster.Flush();
    for (Text* text : worldTexts) DrawWorldText(*text, view, target, depth);
}

// A text standing in the scene (a sign's label): its glyphs at their projected size, hidden where the
// scene is nearer.
void SoftwareRenderer::DrawWorldText(Text& text, const render::View& view, PixelBuffer& target,
                                     const std::vector<float>& depth) {
    if (!glyphs_) glyphs_ = std::make_unique<render::GlyphCache>();
    if (!glyphs_->available()) return;
    std::vector<char32_t> cps;
    for (char32_t cp : DecodeUtf8(text.supportRichText() ? Text::StripRichText(text.text()) : text.text()))
        if (DrawsGlyph(cp)) cps.push_back(cp);
    const auto& verts = text.mesh().vertices();
    if (cps.empty() || verts.empty()) return;
    const float sx = 0.5f * static_cast<float>(view.width) / (view.tanHalfFov * view.aspect);
    const float sy = 0.5f * static_cast<float>(view.height) / view.tanHalfFov;
    const Matrix4x4 m = text.transform()->localToWorldMatrix();
    struct Projected {
        Vector2 pixel;
        float invZ;
    };
    auto project = [&](float x, float y, Projected& out) {
        Vector3 d = m.MultiplyPoint3x4(Vector3(x, y, 0)) - view.position;
        float z = Vector3::Dot(d, view.forward);
        if (z < view.nearClip || z > view.farClip) return false;
        out.invZ = 1.0f / z;
        out.pixel = Vector2(0.5f * view.width + Vector3::Dot(d, view.right) * out.invZ * sx,
                            0.5f * view.height - Vector3::Dot(d, view.up) * out.invZ * sy);
        return true;
    };
    Painter painter(target);
    const Color tint = text.canvasRenderer().GetColor();
    // A mirroring scale (or a sign seen from behind) mirrors the glyphs.
    Projected origin, alongX, alongY;
    bool flipX = false, flipY = false;
    if (project(0, 0, origin) && project(1, 0, alongX) && project(0, 1, alongY)) {
        flipX = alongX.pixel.x < origin.pixel.x;
        flipY = alongY.pixel.y > origin.pixel.y;
    }
    for (size_t quad = 0; quad * 6 + 5 < verts.size(); ++quad) {
        float x0 = verts[quad * 6].position.x, x1 = x0, y0 = verts[quad * 6].position.y, y1 = y0;
        for (size_t i = quad * 6; i < quad * 6 + 6; ++i) {
            x0 = std::min(x0, verts[i].position.x), x1 = std::max(x1, verts[i].position.x);
            y0 = std::min(y0, verts[i].position.y), y1 = std::max(y1, verts[i].position.y);
        }
        Projected top, bottom, centre;
        float cx = 0.5f * (x0 + x1);
        if (!project(cx, y1, top) || !project(cx, y0, bottom) || !project(cx, 0.5f * (y0 + y1), centre))
            continue;
        int cellPx = static_cast<int>(std::lround((top.pixel - bottom.pixel).magnitude()));
        int px = static_cast<int>(centre.pixel.x), py = static_cast<int>(centre.pixel.y);
        if (cellPx < 3 || cellPx > 512 || px < 0 || py < 0 || px >= target.width() || py >= target.height())
            continue;
        if (depth[static_cast<size_t>(py) * target.width() + px] > centre.invZ * 1.01f) continue;
        const render::GlyphImage* glyph = glyphs_->Get(cps[quad % cps.size()], cellPx, false, false);
        if (!glyph || glyph->alpha.empty()) continue;
        Color c = static_cast<Color>(verts[quad * 6].color) * tint;
        painter.BlitMask(px + (flipX ? -glyph->left - glyph->width : glyph->left),
                         py + (flipY ? -glyph->top - glyph->height : glyph->top), glyph->width, glyph->height,
                         glyph->alpha.data(), glyph->width, c, flipX, flipY);
        ++stats_.glyphs;
    }
}

// ---------------------------------------------------------------- UI

std::vector<const engine::DrawItem*> SoftwareRenderer::UIItems() {
    std::vector<const engine::DrawItem*> items;
    drawList_ = UI::BuildScreenDrawList();
    items.reserve(drawList_.size());
    for (const engine::DrawItem& item : drawList_) {
        if (!item.visible || !item.graphic || !item.graphic->IsAlive()) continue;
        // Meshes and transforms are brought up to date here, so the band threads only read them.
        item.graphic->mesh();
        item.graphic->transform()->localToWorldMatrix();
        items.push_back(&item);
    }
    return items;
}

// A text's glyphs, in the order they are drawn: the leading picture, then each glyph (or a block where no
// font draws).
struct SoftwareRenderer::PlacedText {
    struct Op {
        enum class Kind { Leading, Block, Glyph } kind;
        Quad quad;  // Leading, Block
        const render::GlyphImage* glyph;
        int x, y;  // Glyph: its top left
        Color color;
    };
    std::shared_ptr<const SpriteLook> leading;
    bool gray = false, flipX = false, flipY = false;
    std::vector<Op> ops;
};

// Kept shapes by look, layer and where they were drawn. A shape not drawn in the last few frames is
// dropped, and all of them once they hold too many pixels.
struct SoftwareRenderer::ShapeStore {
    struct Key {
        const SpriteLook* look;
        size_t layer;
        float at[16];  // the quad's corners and size, the tint, the target's size
        bool gray;
        bool operator==(const Key& o) const {
            return look == o.look && layer == o.layer && gray == o.gray && std::memcmp(at, o.at, sizeof at) == 0;
        }
    };
    struct Hash {
        size_t operator()(const Key& k) const {
            size_t h = std::hash<const void*>()(k.look) ^ (k.layer * 0x9E3779B97F4A7C15ull) ^ (k.gray ? 1 : 0);
            for (float f : k.at) {
                uint32_t bits;
                std::memcpy(&bits, &f, 4);
                h = (h ^ bits) * 0x100000001B3ull;
            }
            return h;
        }
    };
    struct Kept {
        std::weak_ptr<const SpriteLook> look;  // a look gone, its address may come back for another
        render::ShapePixels pixels;
        unsigned long usedAt = 0;
    };
    static constexpr size_t kMostPixels = 6u << 20;
    static constexpr unsigned long kUnusedFrames = 3;
    std::mutex mutex;
    std::unordered_map<Key, Kept, Hash> kept;
    size_t pixels = 0;
    unsigned long frame = 0;

    // Once a frame, before any band runs.
    void NextFrame() {
        ++frame;
        for (auto it = kept.begin(); it != kept.end();) {
            if (it->second.look.expired() || frame - it->second.usedAt > kUnusedFrames) {
                pixels -= it->second.pixels.pixels();
                it = kept.erase(it);
            } else {
                ++it;
            }
        }
        if (pixels > kMostPixels) {
            kept.clear();
            pixels = 0;
        }
    }
};

// Made here, where the kept texts and shapes are complete types.
SoftwareRenderer::SoftwareRenderer() = default;
SoftwareRenderer::~SoftwareRenderer() = default;

void SoftwareRenderer::DrawUI(const std::vector<const engine::DrawItem*>& items, size_t first,
                              const render::SceneRaster* scene) {
    if (!glyphs_) glyphs_ = std::make_unique<render::GlyphCache>();
    if (!icons_) icons_ = std::make_unique<render::IconCache>();
    if (!shapes_) shapes_ = std::make_unique<ShapeStore>();
    shapes_->NextFrame();
    // Every item is drawn in bands, each band over its own rows in the list's order. An item that reads what
    // lies under it (a glyph turned readable, a symbol in a contrasting ink) reads only rows no band edge
    // splits, so the band that draws it has drawn everything before it there: it reads the same pixels
    // whatever the bands. Texts are laid out here, once, which also tells the rows their glyphs read.
    const float sx = static_cast<float>(frame_.width()) / static_cast<float>(std::max(1, Screen::width()));
    const float sy = static_cast<float>(frame_.height()) / static_cast<float>(std::max(1, Screen::height()));
    // About how many pixels each item covers, so a frame of small items is not spread over every thread.
    auto pixelsOf = [&](const engine::DrawItem& item) {
        Rect r = item.screenRect;
        float x0 = std::max(r.xMin(), 0.0f), x1 = std::min(r.xMax(), static_cast<float>(Screen::width()));
        float y0 = std::max(r.yMin(), 0.0f), y1 = std::min(r.yMax(), static_cast<float>(Screen::height()));
        if (item.hasClip) {
            x0 = std::max(x0, item.clipRect.xMin()), x1 = std::min(x1, item.clipRect.xMax());
            y0 = std::max(y0, item.clipRect.yMin()), y1 = std::min(y1, item.clipRect.yMax());
        }
        if (x1 <= x0 || y1 <= y0) return 0LL;
        return static_cast<long long>((x1 - x0) * sx * (y1 - y0) * sy);
    };
    reads_.clear();
    placedOf_.assign(items.size(), -1);
    size_t texts = 0;
    long long pixels = scene ? scene->WaitingPixels() : 0;
    for (size_t i = first; i < items.size(); ++i) {
        const engine::DrawItem& item = *items[i];
        pixels += pixelsOf(item);
        if (dynamic_cast<Text*>(item.graphic)) {
            if (texts == texts_.size()) texts_.emplace_back();
            placedOf_[i] = PlaceText(item, texts_[texts], reads_) ? static_cast<int>(texts++) : -2;
            continue;
        }
        auto* image = dynamic_cast<Image*>(item.graphic);
        if (!image || !image->sprite() || !image->sprite()->look() || image->sprite()->texture()) continue;
        const auto& verts = image->mesh().vertices();
        if (verts.empty()) continue;
        float x0 = verts[0].position.x, x1 = x0, y0 = verts[0].position.y, y1 = y0;
        for (const UIVertex& v : verts) {
            x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
            y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
        }
        LookReads(ItemQuad(image->transform()->localToWorldMatrix(), Rect::MinMaxRect(x0, y0, x1, y1)),
                  image->sprite()->look().get(), reads_);
    }
    render::BandPool::Shared().Rows(
        frame_.height(),
        [&](int y0, int y1) {
            if (scene) scene->DrawRows(y0, y1);
            Painter band(frame_);
            band.SetBand(y0, y1);
            for (size_t i = first; i < items.size(); ++i) {
                const int placed = placedOf_[i];
                if (placed == -1)
                    DrawItem(band, *items[i]);
                else if (placed >= 0 && ClipTo(band, *items[i]))
                    DrawPlacedText(band, texts_[static_cast<size_t>(placed)]);
            }
        },
        pixels, reads_);
}

bool SoftwareRenderer::PlaceText(const engine::DrawItem& item, PlacedText& out, RowSpans& reads) {
    using Op = PlacedText::Op;
    out.ops.clear();
    Painter whole(frame_);
    if (!ClipTo(whole, item)) return false;
    const float sx = static_cast<float>(frame_.width()) / static_cast<float>(std::max(1, Screen::width()));
    const float sy = static_cast<float>(frame_.height()) / static_cast<float>(std::max(1, Screen::height()));
    const float screenH = static_cast<float>(Screen::height());
    auto* text = static_cast<Text*>(item.graphic);
    const Matrix4x4 m = text->transform()->localToWorldMatrix();
    auto localToPixel = [&](float x, float y) {
        const Vector3 p = m.MultiplyPoint3x4(Vector3(x, y, 0));
        return Vector2(p.x * sx, (screenH - p.y) * sy);
    };
    const auto& verts = text->mesh().vertices();
    if (verts.empty()) return false;
    ++stats_.uiItems;
    std::vector<char32_t> cps;
    for (char32_t cp : DecodeUtf8(text->supportRichText() ? Text::StripRichText(text->text()) : text->text()))
        if (DrawsGlyph(cp)) cps.push_back(cp);
    if (cps.empty()) return false;
    out.gray = IsGray(item.material);
    // A mirroring scale mirrors the glyphs too (screen rows run down, so an upright text's y axis points up
    // the screen).
    const Vector2 origin = localToPixel(0, 0), alongX = localToPixel(1, 0), alongY = localToPixel(0, 1);
    out.flipX = alongX.x < origin.x;
    out.flipY = alongY.y > origin.y;
    const bool bold = text->fontStyle() == FontStyle::Bold || text->fontStyle() == FontStyle::BoldAndItalic;
    const bool italic =
        text->fontStyle() == FontStyle::Italic || text->fontStyle() == FontStyle::BoldAndItalic;
    Color rendererColor = text->canvasRenderer().GetColor();
    rendererColor.a *= item.groupAlpha;
    const Sprite* leading = text->leadingSprite().get();
    out.leading = leading ? leading->look() : nullptr;
    for (size_t quad = 0; quad * 6 + 5 < verts.size(); ++quad) {
        float x0 = verts[quad * 6].position.x, x1 = x0, y0 = verts[quad * 6].position.y, y1 = y0;
        for (size_t i = quad * 6; i < quad * 6 + 6; ++i) {
            x0 = std::min(x0, verts[i].position.x), x1 = std::max(x1, verts[i].position.x);
            y0 = std::min(y0, verts[i].position.y), y1 = std::max(y1, verts[i].position.y);
        }
        const Rect cell = Rect::MinMaxRect(x0, y0, x1, y1);
        Color c = static_cast<Color>(verts[quad * 6].color) * rendererColor;
        if (out.gray) c = Painter::Gray(c);
        if (c.a <= 0.0f) continue;
        Vector2 top = localToPixel(cell.center().x, cell.yMax()), bottom = localToPixel(cell.center().x, cell.yMin());
        Vector2 centre = (top + bottom) * 0.5f;
        int cellPx = static_cast<int>(std::lround((top - bottom).magnitude()));
        if (leading) {
            // Left of the first glyph, on its side of the text, a little taller than the line.
            const Vector2 left = localToPixel(cell.xMin(), cell.center().y);
            const float side = std::max(1.0f, std::round(cellPx * 1.1f));
            if (side <= 1024) {
                const float lx = std::round(left.x + (out.flipX ? side * 0.15f : -side * 1.15f));
                const float ly = std::round(left.y - side * 0.5f);
                Quad sq{{lx, ly + side}, {lx, ly}, {lx + side, ly}, {lx + side, ly + side}, {side, side}};
                if (out.flipX) std::swap(sq.bl, sq.br), std::swap(sq.tl, sq.tr);
                out.ops.push_back({Op::Kind::Leading, sq, nullptr, 0, 0, Color(1, 1, 1, c.a)});
                LookReads(sq, out.leading.get(), reads);
            }
            leading = nullptr;
        }
        if (!glyphs_->available()) {
            const Rect inner =
                Rect::MinMaxRect(cell.xMin() + cell.width * 0.15f, cell.yMin() + cell.height * 0.2f,
                                 cell.xMax() - cell.width * 0.15f, cell.yMax() - cell.height * 0.2f);
            out.ops.push_back({Op::Kind::Block, ItemQuad(m, inner), nullptr, 0, 0, c});
            ++stats_.glyphs;
            continue;
        }
        const render::GlyphImage* glyph = glyphs_->Get(cps[quad % cps.size()], cellPx, bold, italic);
        if (!glyph || glyph->alpha.empty()) continue;
        // The glyph's offsets are from its cell's centre; mirrored, they are mirrored too.
        const int x = static_cast<int>(std::lround(centre.x)) +
                      (out.flipX ? -glyph->left - glyph->width : glyph->left),
                  y = static_cast<int>(std::lround(centre.y)) +
                      (out.flipY ? -glyph->top - glyph->height : glyph->top);
        out.ops.push_back({Op::Kind::Glyph, {}, glyph, x, y, c});
        // What the glyph reads, and the outline a row beyond it.
        reads.emplace_back(y - 1, y + glyph->height + 1);
        ++stats_.glyphs;
    }
    return !out.ops.empty();
}

void SoftwareRenderer::DrawPlacedText(Painter& painter, const PlacedText& text) {
    using Op = PlacedText::Op;
    for (const Op& op : text.ops) {
        switch (op.kind) {
            case Op::Kind::Leading:
                DrawLook(painter, op.quad, text.leading, op.color, text.gray);
                break;
            case Op::Kind::Block:
                painter.FillRoundedQuad(op.quad, 0, op.color, 0);
                break;
            case Op::Kind::Glyph: {
                const render::GlyphImage& glyph = *op.glyph;
                // A band that draws none of the glyph's rows need not read under it (another band does).
                if (!painter.DrawsRows(op.y - 1, op.y + glyph.height + 1)) break;
                // Text that would not stand out from what lies under it is drawn light or dark instead; over
                // a busy picture (the range) it also gets a thin outline of the other kind.
                const render::LuminanceStats under =
                    painter.Luminance(op.x, op.y, op.x + glyph.width, op.y + glyph.height, 3);
                const Color c = render::ReadableOn(op.color, under.mean);
                if (under.high - under.low > 0.35f) {
                    const float own = render::RelativeLuminance(c);
                    const Color edge =
                        own > 0.4f ? Color(0.05f, 0.05f, 0.08f, c.a * 0.7f) : Color(1, 1, 1, c.a * 0.7f);
                    for (auto [dx, dy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}})
                        painter.BlitMask(op.x + dx, op.y + dy, glyph.width, glyph.height, glyph.alpha.data(),
                                         glyph.width, edge, text.flipX, text.flipY);
                }
                painter.BlitMask(op.x, op.y, glyph.width, glyph.height, glyph.alpha.data(), glyph.width, c,
                                 text.flipX, text.flipY);
                break;
            }
        }
    }
}

namespace {
// The rows a look's symbol in a contrasting ink reads and draws over `q`.
std::pair<int, int> SymbolRows(const Quad& q, const LookLayer& l) {
    const float shorter = std::min(q.size.x, q.size.y);
    const float half = shorter * l.scale * 0.5f;
    const Vector2 mid = (q.bl + q.tr) * 0.5f;
    // Turned, its icon's corners reach out to the half diagonal.
    const float reach = half * 1.5f;
    return {static_cast<int>(std::floor(mid.y - reach)) - 2, static_cast<int>(std::ceil(mid.y + reach)) + 2};
}
}  // namespace

void SoftwareRenderer::LookReads(const Quad& q, const SpriteLook* look, RowSpans& reads) const {
    if (!look) return;
    for (const LookLayer& l : look->layers)
        if (l.kind == LookLayer::Kind::Symbol && l.contrast) reads.push_back(SymbolRows(q, l));
}

bool SoftwareRenderer::ClipTo(Painter& painter, const engine::DrawItem& item) const {
    const float sx = static_cast<float>(frame_.width()) / static_cast<float>(std::max(1, Screen::width()));
    const float sy = static_cast<float>(frame_.height()) / static_cast<float>(std::max(1, Screen::height()));
    const float screenH = static_cast<float>(Screen::height());
    // Cheap rejection of what lies off the screen or outside its clip.
    Rect bounds = item.screenRect;
    if (item.hasClip) {
        float x0 = std::max(bounds.xMin(), item.clipRect.xMin()),
              x1 = std::min(bounds.xMax(), item.clipRect.xMax());
        float y0 = std::max(bounds.yMin(), item.clipRect.yMin()),
              y1 = std::min(bounds.yMax(), item.clipRect.yMax());
        if (x1 <= x0 || y1 <= y0) return false;
        painter.SetClip(static_cast<int>(std::lround(item.clipRect.xMin() * sx)),
                        static_cast<int>(std::lround((screenH - item.clipRect.yMax()) * sy)),
                        static_cast<int>(std::lround(item.clipRect.xMax() * sx)),
                        static_cast<int>(std::lround((screenH - item.clipRect.yMin()) * sy)));
    } else {
        painter.ResetClip();
    }
    return !(bounds.xMax() < 0 || bounds.yMax() < 0 || bounds.xMin() > Screen::width() ||
             bounds.yMin() > screenH);
}

Quad SoftwareRenderer::ItemQuad(const Matrix4x4& m, const Rect& r) const {
    const float sx = static_cast<float>(frame_.width()) / static_cast<float>(std::max(1, Screen::width()));
    const float sy = static_cast<float>(frame_.height()) / static_cast<float>(std::max(1, Screen::height()));
    const float screenH = static_cast<float>(Screen::height());
    auto localToPixel = [&](float x, float y) {
        const Vector3 p = m.MultiplyPoint3x4(Vector3(x, y, 0));
        return Vector2(p.x * sx, (screenH - p.y) * sy);
    };
    Quad q{localToPixel(r.xMin(), r.yMin()),
           localToPixel(r.xMin(), r.yMax()),
           localToPixel(r.xMax(), r.yMax()),
           localToPixel(r.xMax(), r.yMin()),
           {}};
    q.size = Vector2((q.br - q.bl).magnitude(), (q.tl - q.bl).magnitude());
    return q;
}

// A panel's corner radius: `part` of the shorter side, or by default rounded unless tiny or spanning the
// screen.
float SoftwareRenderer::Corners(const Quad& q, float part) const {
    const float sx = static_cast<float>(frame_.width()) / static_cast<float>(std::max(1, Screen::width()));
    const float shorter = std::min(q.size.x, q.size.y);
    if (part >= 0) return part * shorter;
    if (q.size.x >= 0.95f * frame_.width() || shorter < 6.0f) return 0.0f;
    return std::min(shorter * 0.16f, 18.0f * sx);
}

// Whether drawing the item leaves nothing of what lay under it: an image without pixels whose first (or
// only) panel fills the whole frame opaque. Whatever comes before it need not be drawn.
bool SoftwareRenderer::HidesEverythingUnder(const engine::DrawItem& item) {
    auto* image = dynamic_cast<Image*>(item.graphic);
    if (!image || image->type() == Image::Type::Filled) return false;
    const auto& sprite = image->sprite();
    if (sprite && sprite->texture()) return false;
    const SpriteLook* look = sprite ? sprite->look().get() : nullptr;
    const bool gray = IsGray(item.material);
    const Color tint = gray ? Painter::Gray(item.color) : item.color;
    Color colour = tint;
    float part = -1.0f;
    if (look) {
        if (look->layers.empty() || look->layers[0].kind != LookLayer::Kind::Panel) return false;
        const LookLayer& l = look->layers[0];
        colour = (gray ? Painter::Gray(l.colour) : l.colour) * tint;
        part = l.radius;
    }
    Painter whole(frame_);
    if (!ClipTo(whole, item)) return false;
    const auto& verts = image->mesh().vertices();
    if (verts.empty()) return false;
    float x0 = verts[0].position.x, x1 = x0, y0 = verts[0].position.y, y1 = y0;
    for (const UIVertex& v : verts) {
        x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
    }
    const Quad q = ItemQuad(image->transform()->localToWorldMatrix(), Rect::MinMaxRect(x0, y0, x1, y1));
    return whole.ClipIsTarget() && whole.FillCoversClip(q, Corners(q, part), colour);
}

void SoftwareRenderer::DrawItem(Painter& painter, const engine::DrawItem& item) {
    const float sx = static_cast<float>(frame_.width()) / static_cast<float>(std::max(1, Screen::width()));
    const float sy = static_cast<float>(frame_.height()) / static_cast<float>(std::max(1, Screen::height()));
    const float screenH = static_cast<float>(Screen::height());
    auto toPixel = [&](const Vector3& p) { return Vector2(p.x * sx, (screenH - p.y) * sy); };

    if (!ClipTo(painter, item)) return;

    Graphic* g = item.graphic;
    const bool gray = IsGray(item.material);
    const Matrix4x4 m = g->transform()->localToWorldMatrix();
    auto localToPixel = [&](float x, float y) { return toPixel(m.MultiplyPoint3x4(Vector3(x, y, 0))); };
    auto quadOf = [&](const Rect& r) { return ItemQuad(m, r); };
    const VertexHelper& mesh = g->mesh();
    const auto& verts = mesh.vertices();
    if (verts.empty()) return;
    if (painter.topBand()) ++stats_.uiItems;
    auto meshBounds = [&](size_t from, size_t to, Vector2& uvMin, Vector2& uvMax) {
        float x0 = verts[from].position.x, x1 = x0, y0 = verts[from].position.y, y1 = y0;
        uvMin = uvMax = verts[from].uv0;
        for (size_t i = from; i < to; ++i) {
            const UIVertex& v = verts[i];
            x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
            y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
            uvMin = Vector2(std::min(uvMin.x, v.uv0.x), std::min(uvMin.y, v.uv0.y));
            uvMax = Vector2(std::max(uvMax.x, v.uv0.x), std::max(uvMax.y, v.uv0.y));
        }
        return Rect::MinMaxRect(x0, y0, x1, y1);
    };
    Color tint = gray ? Painter::Gray(item.color) : item.color;

    // Texts are placed before the bands run (PlaceText) and drawn from there.
    if (dynamic_cast<Text*>(g)) return;

    if (auto* raw = dynamic_cast<RawImage*>(g)) {
        Vector2 uvMin, uvMax;
        Rect r = meshBounds(0, verts.size(), uvMin, uvMax);
        Quad q = quadOf(r);
        const Texture2D* picture = raw->texture().get();
        if (!picture && raw->renderTexture()) picture = raw->renderTexture()->image.get();
        if (picture)
            painter.DrawTexture(q, *picture, Rect::MinMaxRect(uvMin.x, uvMin.y, uvMax.x, uvMax.y), item.color,
                                gray);
        else if (raw->renderTexture())
            return;  // the camera has not drawn yet: nothing to show
        else
            painter.FillRoundedQuad(q, 0, tint, 0);
        return;
    }

    if (auto* image = dynamic_cast<Image*>(g)) {
        Vector2 uvMin, uvMax;
        Rect r = meshBounds(0, verts.size(), uvMin, uvMax);
        Quad q = quadOf(r);
        const auto& sprite = image->sprite();
        // A radial fill draws the whole picture, then gives back what lay under its unfilled part.
        const bool radial = image->type() == Image::Type::Filled && image->fillAmount() < 1.0f &&
                            image->fillMethod() != Image::FillMethod::Horizontal &&
                            image->fillMethod() != Image::FillMethod::Vertical;
        int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
        std::vector<uint8_t> under;
        if (radial) {
            // Only inside the painter's clip (its band's rows): nothing outside it changes, and another band
            // may be drawing there.
            int cx0, cy0, cx1, cy1;
            painter.Clip(cx0, cy0, cx1, cy1);
            x0 = std::max(cx0, static_cast<int>(std::floor(std::min({q.bl.x, q.tl.x, q.tr.x, q.br.x}))));
            x1 = std::min(cx1 - 1, static_cast<int>(std::ceil(std::max({q.bl.x, q.tl.x, q.tr.x, q.br.x}))));
            y0 = std::max(cy0, static_cast<int>(std::floor(std::min({q.bl.y, q.tl.y, q.tr.y, q.br.y}))));
            y1 = std::min(cy1 - 1, static_cast<int>(std::ceil(std::max({q.bl.y, q.tl.y, q.tr.y, q.br.y}))));
            if (x1 < x0) y1 = y0 - 1;  // nothing of it to keep
            for (int y = y0; y <= y1; ++y)
                under.insert(under.end(), frame_.Row(y) + x0 * 4, frame_.Row(y) + (x1 + 1) * 4);
        }
        auto restoreUnfilled = [&] {
            if (!radial) return;
            const size_t stride = static_cast<size_t>(x1 - x0 + 1) * 4;
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                    if (!InRadialFill(q, Vector2(x + 0.5f, y + 0.5f), *image))
                        std::memcpy(frame_.Row(y) + x * 4, under.data() + (y - y0) * stride + (x - x0) * 4, 4);
        };
        if (sprite && sprite->texture() && sprite->texture()->width() > 0 &&
            sprite->texture()->height() > 0) {
            const Texture2D& tex = *sprite->texture();
            const Rect& sr = sprite->rect();
            float tw = static_cast<float>(tex.width()), th = static_cast<float>(tex.height());
            Rect uv = Rect::MinMaxRect((sr.x + uvMin.x * sr.width) / tw, (sr.y + uvMin.y * sr.height) / th,
                                       (sr.x + uvMax.x * sr.width) / tw, (sr.y + uvMax.y * sr.height) / th);
            painter.DrawTexture(q, tex, uv, item.color, gray);
            restoreUnfilled();
            return;
        }
        DrawLook(painter, q, sprite ? sprite->look() : nullptr, item.color, gray);
        restoreUnfilled();
        return;
    }

    // Any other graphic: its triangles, flat in their vertex colours.
    const auto& idx = mesh.indices();
    Color rendererColor = g->canvasRenderer().GetColor();
    rendererColor.a *= item.groupAlpha;
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        const UIVertex &a = verts.at(static_cast<size_t>(idx[i])),
                       &b = verts.at(static_cast<size_t>(idx[i + 1])),
                       &c = verts.at(static_cast<size_t>(idx[i + 2]));
        Color mean =
            (static_cast<Color>(a.color) + static_cast<Color>(b.color) + static_cast<Color>(c.color)) / 3.0f;
        mean = mean * rendererColor;
        if (gray) mean = Painter::Gray(mean);
        painter.FillTriangle(localToPixel(a.position.x, a.position.y),
                             localToPixel(b.position.x, b.position.y),
                             localToPixel(c.position.x, c.position.y), mean);
    }
}

render::ShapePixels& SoftwareRenderer::KeptShape(const Painter& painter, const Quad& q,
                                                 const std::shared_ptr<const SpriteLook>& look, size_t layer,
                                                 const Color& tint, bool gray) {
    ShapeStore::Key key{look.get(), layer, {q.bl.x, q.bl.y, q.tl.x, q.tl.y, q.tr.x, q.tr.y, q.br.x, q.br.y, q.size.x,
                                            q.size.y, tint.r, tint.g, tint.b, tint.a,
                                            static_cast<float>(frame_.width()), static_cast<float>(frame_.height())},
                        gray};
    ShapeStore& store = *shapes_;
    std::lock_guard lock(store.mutex);
    auto [it, made] = store.kept.try_emplace(key);
    ShapeStore::Kept& kept = it->second;
    if (made || kept.look.expired()) {
        kept.look = look;
        store.pixels -= kept.pixels.pixels();
        painter.KeepShape(q, kept.pixels);
        store.pixels += kept.pixels.pixels();
    }
    kept.usedAt = store.frame;
    return kept.pixels;
}

void SoftwareRenderer::DrawLook(Painter& painter, const Quad& q, const std::shared_ptr<const SpriteLook>& lookPtr,
                                const Color& color, bool gray) {
    const SpriteLook* look = lookPtr.get();
    const Color tint = gray ? Painter::Gray(color) : color;
    if (tint.a <= 0.0f) return;
    // A band none of whose rows the look reaches has nothing to draw (a label's glyphs may stand out of the
    // rect by up to its longer side). The top band still goes through every look: it keeps the counts and
    // marks the kept shapes used.
    if (!painter.topBand()) {
        const float top = std::min({q.bl.y, q.tl.y, q.tr.y, q.br.y}),
                    bottom = std::max({q.bl.y, q.tl.y, q.tr.y, q.br.y});
        const float grow = std::max(q.size.x, q.size.y);
        if (!painter.DrawsRows(static_cast<int>(std::floor(top - grow)) - 2,
                               static_cast<int>(std::ceil(bottom + grow)) + 2))
            return;
    }
    const float shorter = std::min(q.size.x, q.size.y);
    const bool flipX = q.br.x < q.bl.x;
    const bool flipY = q.tl.y > q.bl.y;
    auto paint = [gray](const Color& c) { return gray ? Painter::Gray(c) : c; };
    // Rounded unless tiny or spanning the screen.
    auto corners = [&](float part) { return Corners(q, part); };
    auto panel = [&](const Color& c, float part) {
        const bool covers = q.size.x >= 0.95f * frame_.width() && q.size.y >= 0.9f * frame_.height();
        painter.FillRoundedQuad(q, corners(part), c, covers ? 0.0f : 0.08f);
    };
    if (!look) {
        panel(tint, -1.0f);
        return;
    }
    // An icon keeps its shape: a square in the middle of the rect, along the rect's own axes.
    auto icon = [&](render::Icon which, float scale, const Color& c) {
        if (which == render::Icon::None || c.a <= 0.0f) return;
        const float side = shorter * scale;
        const Vector2 centre = (q.bl + q.tr) * 0.5f;
        const Vector2 ux = (q.br - q.bl) / std::max(1e-6f, q.size.x),
                      uy = (q.tl - q.bl) / std::max(1e-6f, q.size.y);
        const Vector2 hx = ux * (side * 0.5f), hy = uy * (side * 0.5f);
        Quad sq{centre - hx - hy, centre - hx + hy, centre + hx + hy, centre + hx - hy, {side, side}};
        const bool axisAligned = std::fabs(sq.br.y - sq.bl.y) < 0.01f && std::fabs(sq.tl.x - sq.bl.x) < 0.01f;
        const int sidePx = static_cast<int>(std::lround(side));
        if (axisAligned && sidePx > 0 && sidePx <= 1024) {
            painter.BlitImage(static_cast<int>(std::lround(std::min(sq.bl.x, sq.br.x))),
                              static_cast<int>(std::lround(std::min(sq.tl.y, sq.bl.y))),
                              icons_->Get(which, sidePx, gray), c, flipX, flipY);
        } else {
            render::ShapeFn shape = render::IconShape(which, side, c);
            if (gray)
                shape = [shape](float x, float y, float pixel) { return Painter::Gray(shape(x, y, pixel)); };
            painter.DrawShape(sq, shape);
        }
    };
    const auto& layers = look->layers;
    for (size_t i = 0; i < layers.size(); ++i) {
        const LookLayer& l = layers[i];
        switch (l.kind) {
            case LookLayer::Kind::Panel:
                panel(paint(l.colour) * tint, l.radius);
                break;
            case LookLayer::Kind::Outline: {
                const float width = std::max(2.0f, shorter * l.width), radius = corners(l.radius);
                const Color c = paint(l.colour) * tint;
                const Vector2 size = q.size;
                // How far from the band's edges, in local units (moving no faster than the point).
                auto band = [size, width, radius](float x, float y) {
                    float hx = size.x * 0.5f, hy = size.y * 0.5f;
                    float dx = std::fabs(x - hx) - (hx - radius), dy = std::fabs(y - hy) - (hy - radius);
                    float d = std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f)) +
                              std::min(std::max(dx, dy), 0.0f) - radius;
                    return std::fabs(d + width * 0.5f) - width * 0.5f;
                };
                painter.DrawShape(
                    q,
                    [band, c](float x, float y, float pixel) {
                        float cover = Mathf::Clamp01(0.5f - band(x, y) / pixel);
                        return Color(c.r, c.g, c.b, c.a * cover);
                    },
                    KeptShape(painter, q, lookPtr, i, tint, gray),
                    // Well inside or outside the band, every pixel near is wholly in or out of it.
                    [band](float x, float y, float pixel, float reach) {
                        return std::fabs(band(x, y)) >= render::FlatClearance(reach, pixel);
                    });
                break;
            }
            case LookLayer::Kind::Icon:
                icon(render::IconNamed(l.name), l.scale,
                     l.tinted ? paint(l.colour) * tint : Color(1, 1, 1, l.colour.a * tint.a));
                break;
            case LookLayer::Kind::Symbol: {
                Color ink = paint(l.colour) * tint;
                if (l.contrast) {
                    // A band that draws none of the symbol need not read under it (another band does).
                    const auto [rowFrom, rowTo] = SymbolRows(q, l);
                    if (!painter.DrawsRows(rowFrom, rowTo)) break;
                    // Dark ink or white, whichever stands out from what lies under the symbol.
                    const float half = shorter * l.scale * 0.5f;
                    const Vector2 mid = (q.bl + q.tr) * 0.5f;
                    const float lum = painter.MeanLuminance(
                        static_cast<int>(mid.x - half), static_cast<int>(mid.y - half),
                        static_cast<int>(mid.x + half), static_cast<int>(mid.y + half), 3);
                    ink = lum > 0.35f ? Color(0.13f, 0.18f, 0.28f, tint.a) : Color(1.0f, 1.0f, 1.0f, tint.a);
                    ink = paint(ink);
                }
                icon(render::IconNamed(l.name), l.scale, ink);
                break;
            }
            case LookLayer::Kind::Label:
                DrawLabel(painter, q, l.name, paint(l.colour) * tint, paint(l.outline) * tint);
                break;
            case LookLayer::Kind::Stripes:
            case LookLayer::Kind::Shape: {
                // Neighbouring stripes and shapes are composed together, then painted at once.
                const size_t groupAt = i;
                std::vector<const LookLayer*> group;
                for (; i < layers.size() && (layers[i].kind == LookLayer::Kind::Stripes ||
                                             layers[i].kind == LookLayer::Kind::Shape);
                     ++i)
                    group.push_back(&layers[i]);
                --i;
                render::ShapeFlatFn flat = render::LookShapesFlat(group, q.size.x, q.size.y);
                render::ShapeFn shape = render::LookShapes(std::move(group), q.size.x, q.size.y, tint);
                if (shape && gray)
                    shape = [shape](float x, float y, float pixel) {
                        return Painter::Gray(shape(x, y, pixel));
                    };
                if (shape) painter.DrawShape(q, shape, KeptShape(painter, q, lookPtr, groupAt, tint, gray), flat);
                break;
            }
        }
    }
}

// The label is laid out in one coverage mask, widened for the outline; both are blitted in their colours
// (mirrored with the rect). The glyphs fill most of the rect's height, or its width for the longer labels.
void SoftwareRenderer::DrawLabel(Painter& painter, const Quad& q, const std::string& text, const Color& fill,
                                 const Color& outline) {
    if (fill.a <= 0.0f || q.size.x < 2.0f || q.size.y < 2.0f) return;
    const std::vector<char32_t> label = DecodeUtf8(text);
    if (label.empty()) return;
    const bool flipX = q.br.x < q.bl.x;
    const bool flipY = q.tl.y > q.bl.y;
    const Vector2 centre = (q.bl + q.tr) * 0.5f;
    const float n = static_cast<float>(label.size());
    // A cell advances half its height; digits stand about 0.6 of it.
    const int cell = static_cast<int>(std::min(q.size.y * 1.4f, q.size.x * 0.92f / (0.5f * n)));
    if (cell < 3) return;
    if (!glyphs_->available() || cell > 1024) {
        painter.FillRoundedQuad(q, std::min(q.size.x, q.size.y) * 0.2f, fill, 0);
        return;
    }
    struct Placed {
        const render::GlyphImage* glyph;
        int x, y;
    };
    std::vector<Placed> placed;
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -(1 << 30), y1 = -(1 << 30);
    for (size_t i = 0; i < label.size(); ++i) {
        const render::GlyphImage* glyph = glyphs_->Get(label[i], cell, true, false);
        if (!glyph || glyph->alpha.empty()) continue;
        float cx = centre.x + (static_cast<float>(i) - (n - 1.0f) * 0.5f) * 0.5f * static_cast<float>(cell);
        int x = static_cast<int>(std::lround(cx)) + glyph->left;
        int y = static_cast<int>(std::lround(centre.y)) + glyph->top;
        placed.push_back({glyph, x, y});
        x0 = std::min(x0, x), y0 = std::min(y0, y);
        x1 = std::max(x1, x + glyph->width), y1 = std::max(y1, y + glyph->height);
    }
    if (placed.empty()) return;
    // Centred on the drawn pixels rather than on the pen boxes.
    const int shiftX = static_cast<int>(std::lround(centre.x - 0.5f * static_cast<float>(x0 + x1)));
    const int shiftY = static_cast<int>(std::lround(centre.y - 0.5f * static_cast<float>(y0 + y1)));
    const int pad = std::max(1, static_cast<int>(std::lround(cell * 0.045f)));
    const int mw = x1 - x0 + 2 * pad, mh = y1 - y0 + 2 * pad;
    std::vector<uint8_t> mask(static_cast<size_t>(mw) * mh, 0), wide(mask.size(), 0);
    for (const Placed& p : placed)
        for (int y = 0; y < p.glyph->height; ++y)
            for (int x = 0; x < p.glyph->width; ++x) {
                uint8_t& m = mask[static_cast<size_t>(p.y - y0 + pad + y) * mw + (p.x - x0 + pad + x)];
                m = std::max(m, p.glyph->alpha[static_cast<size_t>(y) * p.glyph->width + x]);
            }
    // The outline: the mask grown by a disc of `pad` pixels.
    std::vector<std::pair<int, int>> disc;
    for (int dy = -pad; dy <= pad; ++dy)
        for (int dx = -pad; dx <= pad; ++dx)
            if (dx * dx + dy * dy <= pad * pad) disc.emplace_back(dx, dy);
    for (int y = 0; y < mh; ++y)
        for (int x = 0; x < mw; ++x) {
            uint8_t a = mask[static_cast<size_t>(y) * mw + x];
            if (a == 0) continue;
            for (auto [dx, dy] : disc) {
                int xx = x + dx, yy = y + dy;
                if (xx < 0 || yy < 0 || xx >= mw || yy >= mh) continue;
                uint8_t& w = wide[static_cast<size_t>(yy) * mw + xx];
                w = std::max(w, a);
            }
        }
    const int left = x0 - pad + shiftX, top = y0 - pad + shiftY;
    painter.BlitMask(left, top, mw, mh, wide.data(), mw, outline, flipX, flipY);
    painter.BlitMask(left, top, mw, mh, mask.data(), mw, fill, flipX, flipY);
    if (painter.topBand()) stats_.glyphs += static_cast<int>(placed.size());
}

}  // namespace engine
