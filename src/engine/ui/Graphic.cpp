/*
 * Builds a UI element's mesh on demand and caches it until something changes. Setters and enable
 * or disable calls only raise a dirty flag; the work happens when mesh() is read, which fills the
 * vertex list and then hands it to each active modifier on the same object in turn. Shadow and
 * outline expand the indexed mesh into a flat triangle list, add tinted copies and write the list
 * back, so a later modifier also sees, and duplicates, what an earlier one added.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/Canvas.h"

namespace engine {

// ---------------------------------------------------------------- VertexHelper

void VertexHelper::AddUIVertexQuad(const UIVertex* quad) {
    // Indices are absolute, so the offset is taken before the corners go in. With 4 vertices
    // already present, the new triangles are (4, 5, 6) and (6, 7, 4).
    int start = currentVertCount();
    for (int i = 0; i < 4; ++i) verts_.push_back(quad[i]);
    AddTriangle(start, start + 1, start + 2);
    AddTriangle(start + 2, start + 3, start);
}

void VertexHelper::AddUIVertexTriangleStream(const std::vector<UIVertex>& stream) {
    int start = currentVertCount();
    verts_.insert(verts_.end(), stream.begin(), stream.end());
    // One or two leftover vertices at the end of the stream are stored but get no triangle.
    for (size_t i = 0; i + 2 < stream.size(); i += 3) {
        int a = start + static_cast<int>(i);
        AddTriangle(a, a + 1, a + 2);
    }
}

void VertexHelper::GetUIVertexStream(std::vector<UIVertex>& stream) const {
    stream.clear();
    stream.reserve(indices_.size());
    // Shared corners are written once per use, so a quad of 4 vertices and 6 indices becomes 6
    // vertices. An index past the vertex list throws from at().
    for (int i : indices_) stream.push_back(verts_.at(i));
}

std::vector<UIVertex> VertexHelper::GetUIVertexStream() const {
    std::vector<UIVertex> s;
    GetUIVertexStream(s);
    return s;
}

// ---------------------------------------------------------------- Graphic

void Graphic::SetColor(const Color& c) {
    if (c == color_) return;
    color_ = c;
    SetVerticesDirty();
}

Canvas* Graphic::canvas() const {
    for (const GameObject* g = gameObject(); g; g = g->parent())
        if (auto* c = g->GetComponent<Canvas>(); c && c->enabled()) return c;
    return nullptr;
}

const VertexHelper& Graphic::mesh() {
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect();
    // Comparing the rect catches a resize that marked nothing dirty.
    if (dirty_ || r != built_rect_) Rebuild();
    return mesh_;
}

void Graphic::Rebuild() {
    RectTransform* rt = rectTransform();
    // Recorded before OnPopulateMesh, since the default implementation takes its corners from
    // built_rect_.
    built_rect_ = rt ? rt->rect() : Rect();
    dirty_ = false;
    mesh_.Clear();
    OnPopulateMesh(mesh_);
    for (auto* m : GetComponents<IMeshModifier>()) {
        auto* b = dynamic_cast<Behaviour*>(m);
        // A modifier that is not a Behaviour has no enabled state and runs every time.
        if (b && !b->isActiveAndEnabled()) continue;
        m->ModifyMesh(mesh_);
    }
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
    Rect r = built_rect_;
    Color32 c(color_);
    UIVertex quad[4] = {
        {{r.xMin(), r.yMin(), 0}, c, {0, 0}},
        {{r.xMin(), r.yMax(), 0}, c, {0, 1}},
        {{r.xMax(), r.yMax(), 0}, c, {1, 1}},
        {{r.xMax(), r.yMin(), 0}, c, {1, 0}},
    };
    vh.AddUIVertexQuad(quad);
}

// ---------------------------------------------------------------- mesh effects

void BaseMeshEffect::OnEnable() {
    if (auto* g = graphic()) g->SetVerticesDirty();
}

void BaseMeshEffect::OnDisable() {
    if (auto* g = graphic()) g->SetVerticesDirty();
}

void Shadow::SetEffectColor(const Color& c) {
    effect_color_ = c;
    if (auto* g = graphic()) g->SetVerticesDirty();
}

void Shadow::SetEffectDistance(const Vector2& d) {
    effect_distance_ = d;
    if (auto* g = graphic()) g->SetVerticesDirty();
}

void Shadow::SetUseGraphicAlpha(bool on) {
    use_graphic_alpha_ = on;
    if (auto* g = graphic()) g->SetVerticesDirty();
}

// Works in place: each slot in [start, end) becomes the shadow, and its original is appended at
// the back. Originals therefore end up after their shadows in index order. The range must not grow
// with the vector, or the loop would chase its own appended vertices.
void Shadow::ApplyShadow(std::vector<UIVertex>& verts, size_t start, size_t end, float x, float y) const {
    Color32 shadow(effect_color_);
    for (size_t i = start; i < end; ++i) {
        // A copy, because push_back may reallocate and leave a reference dangling.
        UIVertex v = verts[i];
        verts.push_back(v);
        v.position.x += x;
        v.position.y += y;
        Color32 c = shadow;
        // verts[i] still holds the original here, so this scales by the graphic's own alpha: 128
        // over a vertex alpha of 51 gives 128 * 51 / 255 = 25.
        if (use_graphic_alpha_) c.a = static_cast<uint8_t>((c.a * verts[i].color.a) / 255);
        v.color = c;
        verts[i] = v;
    }
}

void Shadow::ModifyMesh(VertexHelper& vh) {
    if (!IsActive()) return;
    std::vector<UIVertex> verts;
    vh.GetUIVertexStream(verts);
    ApplyShadow(verts, 0, verts.size(), effect_distance_.x, effect_distance_.y);
    vh.Clear();
    vh.AddUIVertexTriangleStream(verts);
}

void Outline::ModifyMesh(VertexHelper& vh) {
    if (!IsActive()) return;
    std::vector<UIVertex> verts;
    vh.GetUIVertexStream(verts);
    Vector2 d = effectDistance();
    // Each pass must cover just the originals, which the previous pass moved to the back. For 6
    // vertices the ranges are [0, 6), [6, 12), [12, 18) and [18, 24), giving 30 in total; a range
    // starting at 0 again would shadow the shadows.
    size_t start = 0, end = verts.size();
    ApplyShadow(verts, start, verts.size(), d.x, d.y);
    start = end;
    end = verts.size();
    ApplyShadow(verts, start, verts.size(), d.x, -d.y);
    start = end;
    end = verts.size();
    ApplyShadow(verts, start, verts.size(), -d.x, d.y);
    start = end;
    end = verts.size();
    ApplyShadow(verts, start, verts.size(), -d.x, -d.y);
    vh.Clear();
    vh.AddUIVertexTriangleStream(verts);
}

}  // namespace engine
