#pragma once
#include "engine/SceneVersion.h"
// Drawable UI elements. A Graphic fills a vertex list for its rect (OnPopulateMesh);
// the mesh modifiers on its object (outline, shadow, gradients) then edit it. The mesh
// is rebuilt on demand when something changed, so it is always computable even though
// the headless build draws nothing.
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/ui/Material.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class Canvas;

struct UIVertex {
    Vector3 position;
    Color32 color{255, 255, 255, 255};
    Vector2 uv0;
};

// Vertices plus triangle indices, as the mesh modifiers see them.
class VertexHelper {
public:
    int currentVertCount() const { return static_cast<int>(verts_.size()); }
    int currentIndexCount() const { return static_cast<int>(indices_.size()); }
    void Clear() {
        verts_.clear();
        indices_.clear();
    }
    void PopulateUIVertex(UIVertex& vertex, int i) const { vertex = verts_.at(i); }
    void SetUIVertex(const UIVertex& vertex, int i) { verts_.at(i) = vertex; }
    void AddVert(const Vector3& position, const Color32& color, const Vector2& uv0) {
        verts_.push_back({position, color, uv0});
    }
    void AddVert(const UIVertex& v) { verts_.push_back(v); }
    void AddTriangle(int a, int b, int c) { indices_.insert(indices_.end(), {a, b, c}); }
    // Four corners, in order around the quad; two triangles (0, 1, 2) and (2, 3, 0).
    void AddUIVertexQuad(const UIVertex* quad);
    // Every three vertices are a triangle.
    void AddUIVertexTriangleStream(const std::vector<UIVertex>& stream);
    // One vertex per index: three per triangle.
    void GetUIVertexStream(std::vector<UIVertex>& stream) const;
    std::vector<UIVertex> GetUIVertexStream() const;

    const std::vector<UIVertex>& vertices() const { return verts_; }
    const std::vector<int>& indices() const { return indices_; }

private:
    std::vector<UIVertex> verts_;
    std::vector<int> indices_;
};

// The per-element render state the UI sets apart from the graphic's own colour
// (selection tints, toggle check marks).
class CanvasRenderer {
public:
    Color GetColor() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    float GetAlpha() const { return color_.a; }
    void SetAlpha(float a) { color_.a = a; }
    bool cull() const { return cull_; }
    void SetCull(bool cull) {
        cull_ = cull;
        SceneVersion::Bump();
    }

private:
    Color color_ = Color::white();
    bool cull_ = false;
};

class Graphic : public UIBehaviour {
public:
    Color color() const { return color_; }
    virtual void SetColor(const Color& c);
    bool raycastTarget() const { return raycast_target_; }
    void SetRaycastTarget(bool on) {
        raycast_target_ = on;
        SceneVersion::Bump();
    }
    // Null means the default UI material.
    const std::shared_ptr<Material>& material() const { return material_; }
    void SetMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }
    CanvasRenderer& canvasRenderer() { return renderer_; }
    const CanvasRenderer& canvasRenderer() const { return renderer_; }
    // The nearest enabled canvas at or above this object.
    Canvas* canvas() const;

    virtual void SetNativeSize() {}

    void SetVerticesDirty() { dirty_ = true; }
    void SetAllDirty() { dirty_ = true; }
    // The mesh in the rect's local space, rebuilt when marked dirty or when the rect changed.
    const VertexHelper& mesh();
    void Rebuild();

    void OnEnable() override { SetVerticesDirty(); }
    void OnDisable() override { SetVerticesDirty(); }

protected:
    Graphic() = default;
    // Default: one quad over the rect in the graphic's colour.
    virtual void OnPopulateMesh(VertexHelper& vh);

    Color color_ = Color::white();

private:
    bool raycast_target_ = true;
    std::shared_ptr<Material> material_;
    CanvasRenderer renderer_;
    VertexHelper mesh_;
    Rect built_rect_;
    bool dirty_ = true;
};

// Components that edit the mesh of the graphic on their object, in component order.
class IMeshModifier {
public:
    virtual ~IMeshModifier() = default;
    virtual void ModifyMesh(VertexHelper& vh) = 0;
};

class BaseMeshEffect : public UIBehaviour, public IMeshModifier {
public:
    Graphic* graphic() const { return GetComponent<Graphic>(); }
    void OnEnable() override;
    void OnDisable() override;
};

class Shadow : public BaseMeshEffect {
public:
    Color effectColor() const { return effect_color_; }
    void SetEffectColor(const Color& c);
    Vector2 effectDistance() const { return effect_distance_; }
    void SetEffectDistance(const Vector2& d);
    bool useGraphicAlpha() const { return use_graphic_alpha_; }
    void SetUseGraphicAlpha(bool on);

    void ModifyMesh(VertexHelper& vh) override;

protected:
    // Copies verts[start, end) ahead of the originals, offset and recoloured.
    void ApplyShadow(std::vector<UIVertex>& verts, size_t start, size_t end, float x, float y) const;

private:
    Color effect_color_{0.0f, 0.0f, 0.0f, 0.5f};
    Vector2 effect_distance_{1.0f, -1.0f};
    bool use_graphic_alpha_ = true;
};

// Four shadows, one towards each corner.
class Outline : public Shadow {
public:
    void ModifyMesh(VertexHelper& vh) override;
};

}  // namespace engine
