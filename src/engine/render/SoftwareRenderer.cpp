#include "engine/render/SoftwareRenderer.h"

#include "engine/Utf8.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/render/GlyphCache.h"
#include "engine/render/Icons.h"
#include "engine/render/Raster.h"
#include "engine/ui/UI.h"

namespace engine {

using render::Painter;
using render::Quad;

namespace {

// The glyphs the text's mesh has a quad for, in order.
bool DrawsGlyph(char32_t cp) {
    return !(cp < 0x20 || cp == U' ' || cp == U'\t' || cp == 0x3000 || cp == 0xA0);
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

bool Contains(const std::string& s, const char* word) {
    std::string lower;
    for (char c : s) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find(word) != std::string::npos;
}

}  // namespace

SoftwareRenderer::SoftwareRenderer() = default;
SoftwareRenderer::~SoftwareRenderer() = default;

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
    DrawScene();
    DrawUI();
    return frame_;
}

std::shared_ptr<Texture2D> SoftwareRenderer::RenderToTexture() {
    return RenderToImage().ToTexture("frame");
}

bool SoftwareRenderer::SavePNG(const std::string& path) {
    return RenderToImage().SavePNG(path);
}

// ---------------------------------------------------------------- 3D

void SoftwareRenderer::DrawScene() {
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
    const Transform* ct = cam->transform();
    render::View view;
    view.position = ct->position();
    Quaternion q = ct->rotation();
    view.right = q * Vector3::right();
    view.up = q * Vector3::up();
    view.forward = q * Vector3::forward();
    view.tanHalfFov = std::tan(cam->fieldOfView() * 0.5f * Mathf::Deg2Rad);
    view.aspect = cam->aspect();
    view.nearClip = std::max(1e-3f, cam->nearClipPlane);
    view.farClip = cam->farClipPlane;
    view.width = w;
    view.height = h;
    render::SceneRaster raster(frame_, depth_, view);
    if (!background_) background_ = std::make_unique<render::BackgroundCache>();
    raster.DrawBackground(background_.get());

    std::vector<Drawable> opaque, blended;
    std::vector<const SkinnedMeshRenderer*> skinned;
    std::unordered_set<const Transform*> live;
    const int mask = cam->cullingMask;
    auto add = [&](const render::TriMesh* mesh, const Matrix4x4& model, const Color& color) {
        Vector3 centre(model(0, 3), model(1, 3), model(2, 3));
        float depth = Vector3::Dot(centre - view.position, view.forward);
        (color.a < 0.999f ? blended : opaque).push_back({mesh, model, color, depth});
    };
    std::function<void(GameObject*)> walk = [&](GameObject* go) {
        if (!go->IsAlive() || !go->activeInHierarchy()) return;
        live.insert(go->transform());
        if (mask & (1 << go->layer()))
            for (const auto& c : go->Components()) {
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

    // A skinned mesh has no vertices here: its bones are drawn as tubes from the first bone to each of the
    // others (arms end in hands, a spare material is the grip), or as one line through them for strings.
    for (const SkinnedMeshRenderer* s : skinned) {
        std::vector<Vector3> bones;
        for (const Transform* b : s->bones)
            if (b && live.count(b)) bones.push_back(b->position());
        if (bones.size() < 2) continue;
        const std::string& name = s->sharedMesh ? s->sharedMesh->name : s->meshName;
        bool chain = Contains(name, "string");
        bool arms = Contains(name, "arm") || Contains(name, "hand");
        size_t segments = bones.size() - 1;
        for (size_t i = 1; i < bones.size(); ++i) {
            Vector3 a = chain ? bones[i - 1] : bones[0], b = bones[i];
            Vector3 d = b - a;
            float len = d.magnitude();
            if (len < 1e-4f) continue;
            float radius = chain  ? 0.0025f
                           : arms ? Mathf::Clamp(len * 0.04f, 0.01f, 0.03f)
                                  : Mathf::Clamp(len * 0.015f, 0.004f, 0.012f);
            Color color = MaterialColor(s, chain ? 0 : i - 1);
            add(render::PrimitiveMesh(PrimitiveType::Cylinder),
                Matrix4x4::TRS((a + b) * 0.5f, Quaternion::FromToRotation(Vector3::up(), d),
                               Vector3(2 * radius, 0.5f * len, 2 * radius)),
                color);
            // A hand at the end of an arm.
            if (arms)
                add(render::PrimitiveMesh(PrimitiveType::Sphere),
                    Matrix4x4::TRS(b, Quaternion::identity(), Vector3::one() * 2.4f * radius), color);
        }
        if (!chain && s->sharedMaterials.size() > segments) {
            const Transform* first = nullptr;
            for (const Transform* b : s->bones)
                if (b && live.count(b)) {
                    first = b;
                    break;
                }
            add(render::PrimitiveMesh(PrimitiveType::Cube),
                Matrix4x4::TRS(first->position(), first->rotation(), Vector3(0.035f, 0.12f, 0.035f)),
                MaterialColor(s, s->sharedMaterials.size() - 1));
        }
    }

    for (const Drawable& d : opaque) stats_.triangles += raster.DrawMesh(*d.mesh, d.model, d.color);
    std::stable_sort(blended.begin(), blended.end(),
                     [](const Drawable& a, const Drawable& b) { return a.depth > b.depth; });
    for (const Drawable& d : blended) stats_.triangles += raster.DrawMesh(*d.mesh, d.model, d.color);
    stats_.renderers = static_cast<int>(opaque.size() + blended.size());
}

// ---------------------------------------------------------------- UI

void SoftwareRenderer::DrawUI() {
    if (!glyphs_) glyphs_ = std::make_unique<render::GlyphCache>();
    if (!icons_) icons_ = std::make_unique<render::IconCache>();
    Painter painter(frame_);
    for (const engine::DrawItem& item : UI::BuildScreenDrawList()) {
        if (!item.visible || !item.graphic || !item.graphic->IsAlive()) continue;
        DrawItem(painter, item);
    }
}

void SoftwareRenderer::DrawItem(Painter& painter, const engine::DrawItem& item) {
    const float sx = static_cast<float>(frame_.width()) / static_cast<float>(std::max(1, Screen::width()));
    const float sy = static_cast<float>(frame_.height()) / static_cast<float>(std::max(1, Screen::height()));
    const float screenH = static_cast<float>(Screen::height());
    auto toPixel = [&](const Vector3& p) { return Vector2(p.x * sx, (screenH - p.y) * sy); };

    // Cheap rejection of what lies off the screen or outside its clip.
    Rect bounds = item.screenRect;
    if (item.hasClip) {
        float x0 = std::max(bounds.xMin(), item.clipRect.xMin()),
              x1 = std::min(bounds.xMax(), item.clipRect.xMax());
        float y0 = std::max(bounds.yMin(), item.clipRect.yMin()),
              y1 = std::min(bounds.yMax(), item.clipRect.yMax());
        if (x1 <= x0 || y1 <= y0) return;
        painter.SetClip(static_cast<int>(std::lround(item.clipRect.xMin() * sx)),
                        static_cast<int>(std::lround((screenH - item.clipRect.yMax()) * sy)),
                        static_cast<int>(std::lround(item.clipRect.xMax() * sx)),
                        static_cast<int>(std::lround((screenH - item.clipRect.yMin()) * sy)));
    } else {
        painter.ResetClip();
    }
    if (bounds.xMax() < 0 || bounds.yMax() < 0 || bounds.xMin() > Screen::width() || bounds.yMin() > screenH)
        return;

    Graphic* g = item.graphic;
    const bool gray = IsGray(item.material);
    const Matrix4x4 m = g->transform()->localToWorldMatrix();
    auto localToPixel = [&](float x, float y) { return toPixel(m.MultiplyPoint3x4(Vector3(x, y, 0))); };
    auto quadOf = [&](const Rect& r) {
        Quad q{localToPixel(r.xMin(), r.yMin()),
               localToPixel(r.xMin(), r.yMax()),
               localToPixel(r.xMax(), r.yMax()),
               localToPixel(r.xMax(), r.yMin()),
               {}};
        q.size = Vector2((q.br - q.bl).magnitude(), (q.tl - q.bl).magnitude());
        return q;
    };
    const VertexHelper& mesh = g->mesh();
    const auto& verts = mesh.vertices();
    if (verts.empty()) return;
    ++stats_.uiItems;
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

    if (auto* text = dynamic_cast<Text*>(g)) {
        std::vector<char32_t> cps;
        for (char32_t cp :
             DecodeUtf8(text->supportRichText() ? Text::StripRichText(text->text()) : text->text()))
            if (DrawsGlyph(cp)) cps.push_back(cp);
        if (cps.empty()) return;
        const bool bold =
            text->fontStyle() == FontStyle::Bold || text->fontStyle() == FontStyle::BoldAndItalic;
        const bool italic =
            text->fontStyle() == FontStyle::Italic || text->fontStyle() == FontStyle::BoldAndItalic;
        Color rendererColor = g->canvasRenderer().GetColor();
        rendererColor.a *= item.groupAlpha;
        for (size_t quad = 0; quad * 6 + 5 < verts.size(); ++quad) {
            Vector2 uvMin, uvMax;
            Rect cell = meshBounds(quad * 6, quad * 6 + 6, uvMin, uvMax);
            Color c = static_cast<Color>(verts[quad * 6].color) * rendererColor;
            if (gray) c = Painter::Gray(c);
            if (c.a <= 0.0f) continue;
            Vector2 top = localToPixel(cell.center().x, cell.yMax()),
                    bottom = localToPixel(cell.center().x, cell.yMin());
            Vector2 centre = (top + bottom) * 0.5f;
            int cellPx = static_cast<int>(std::lround((top - bottom).magnitude()));
            char32_t cp = cps[quad % cps.size()];
            if (!glyphs_->available()) {
                Quad q = quadOf(
                    Rect::MinMaxRect(cell.xMin() + cell.width * 0.15f, cell.yMin() + cell.height * 0.2f,
                                     cell.xMax() - cell.width * 0.15f, cell.yMax() - cell.height * 0.2f));
                painter.FillRoundedQuad(q, 0, c, 0);
                ++stats_.glyphs;
                continue;
            }
            const render::GlyphImage* glyph = glyphs_->Get(cp, cellPx, bold, italic);
            if (!glyph || glyph->alpha.empty()) continue;
            painter.BlitMask(static_cast<int>(std::lround(centre.x)) + glyph->left,
                             static_cast<int>(std::lround(centre.y)) + glyph->top, glyph->width,
                             glyph->height, glyph->alpha.data(), glyph->width, c);
            ++stats_.glyphs;
        }
        return;
    }

    if (auto* raw = dynamic_cast<RawImage*>(g)) {
        Vector2 uvMin, uvMax;
        Rect r = meshBounds(0, verts.size(), uvMin, uvMax);
        Quad q = quadOf(r);
        if (raw->texture())
            painter.DrawTexture(q, *raw->texture(), Rect::MinMaxRect(uvMin.x, uvMin.y, uvMax.x, uvMax.y),
                                item.color, gray);
        else
            painter.FillRoundedQuad(q, 0, tint, 0);
        return;
    }

    if (auto* image = dynamic_cast<Image*>(g)) {
        Vector2 uvMin, uvMax;
        Rect r = meshBounds(0, verts.size(), uvMin, uvMax);
        Quad q = quadOf(r);
        const auto& sprite = image->sprite();
        if (sprite && sprite->texture() && sprite->texture()->width() > 0 &&
            sprite->texture()->height() > 0) {
            const Texture2D& tex = *sprite->texture();
            const Rect& sr = sprite->rect();
            float tw = static_cast<float>(tex.width()), th = static_cast<float>(tex.height());
            Rect uv = Rect::MinMaxRect((sr.x + uvMin.x * sr.width) / tw, (sr.y + uvMin.y * sr.height) / th,
                                       (sr.x + uvMax.x * sr.width) / tw, (sr.y + uvMax.y * sr.height) / th);
            painter.DrawTexture(q, tex, uv, item.color, gray);
            return;
        }
        render::Icon icon = sprite ? render::IconForName(sprite->name()) : render::Icon::None;
        if (sprite && icon == render::Icon::None) icon = render::IconForName(sprite->textureName());
        if (icon != render::Icon::None) {
            // The icon keeps its shape: a square in the middle of the rect.
            float side = std::min(r.width, r.height);
            Rect square(r.center().x - side * 0.5f, r.center().y - side * 0.5f, side, side);
            Quad sq = quadOf(square);
            bool axisAligned = std::fabs(sq.br.y - sq.bl.y) < 0.01f && std::fabs(sq.tl.x - sq.bl.x) < 0.01f;
            int sidePx = static_cast<int>(std::lround(sq.size.x));
            if (axisAligned && sidePx > 0 && sidePx <= 1024) {
                painter.BlitImage(static_cast<int>(std::lround(std::min(sq.bl.x, sq.br.x))),
                                  static_cast<int>(std::lround(std::min(sq.tl.y, sq.bl.y))),
                                  icons_->Get(icon, sidePx), tint);
            } else {
                painter.DrawShape(sq, render::IconShape(icon, sq.size.x, tint));
            }
            return;
        }
        // A panel: rounded unless it is tiny or covers the screen.
        float radius = std::min({q.size.x, q.size.y}) * 0.16f;
        radius = std::min(radius, 18.0f * sx);
        bool covers = q.size.x >= 0.95f * frame_.width() && q.size.y >= 0.9f * frame_.height();
        if (covers || std::min(q.size.x, q.size.y) < 6.0f) radius = 0;
        painter.FillRoundedQuad(q, radius, tint, covers ? 0.0f : 0.08f);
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

}  // namespace engine
