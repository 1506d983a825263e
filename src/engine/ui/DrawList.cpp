/*
 * Flattens canvas hierarchies into draw items, parents before children and earlier siblings first.
 * Visit walks down the tree with a State passed by value, so group settings and clipping gathered
 * on one branch do not leak into its siblings. Enabled graphics that should not show stay in the
 * list with visible set to false, so readers of the list have to check that flag.
 */
#include "engine/ui/DrawList.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"

namespace engine {

namespace {

// The axis-aligned box around the corners, so a rotated rect yields a box larger than itself, both
// for screenRect and for clipping.
Rect CornerBounds(const std::array<Vector3, 4>& c) {
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
        x0 = Mathf::Min(x0, p.x);
        x1 = Mathf::Max(x1, p.x);
        y0 = Mathf::Min(y0, p.y);
        y1 = Mathf::Max(y1, p.y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

// Rects that do not meet give one of zero size instead of a negative one: x ranges 0..10 and
// 20..30 yield 20..20.
Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = Mathf::Max(a.xMin(), b.xMin()), y0 = Mathf::Max(a.yMin(), b.yMin());
    float x1 = Mathf::Min(a.xMax(), b.xMax()), y1 = Mathf::Min(a.yMax(), b.yMax());
    return Rect::MinMaxRect(x0, y0, Mathf::Max(x0, x1), Mathf::Max(y0, y1));
}

// What an object inherits from above. hasClip tells the lack of a clip apart from a clip of zero
// size.
struct State {
    CanvasGroup::State group;
    bool hasClip = false;
    Rect clip;
};

void Visit(const GameObject* go, State state, const Canvas* canvas, std::vector<DrawItem>& out) {
    if (!go->IsAlive() || !go->activeInHierarchy()) return;
    // One pass over the object's components finds the first of each kind the walk reads (the hit test
    // builds this list on every frame the screen moves under a finger, over thousands of objects).
    Canvas* nested = nullptr;
    Mask* mask = nullptr;
    Graphic* graphic = nullptr;
    RectMask2D* rectMask = nullptr;
    bool groups = false;
    for (const auto& owned : go->Components()) {
        Component* c = owned.get();
        if (!c->IsAlive()) continue;
        if (!nested) nested = detail::CastComponent<Canvas>(c);
        if (!mask) mask = detail::CastComponent<Mask>(c);
        if (!graphic) graphic = detail::CastComponent<Graphic>(c);
        if (!rectMask) rectMask = detail::CastComponent<RectMask2D>(c);
        if (!groups) groups = detail::CastComponent<CanvasGroup>(c) != nullptr;
    }
    // Such a canvas is listed by SortedCanvases and gets its own list, so walking it here would
    // add its subtree twice. The first test lets a walk start at a canvas that overrides sorting
    // itself.
    if (go != canvas->gameObject() && nested && nested->enabled() && nested->overrideSorting()) return;
    if (groups) {
        // The reset has to come before any multiplying, or it would wipe out groups already
        // counted on the same object; hence the separate passes.
        bool ignoreParents = false;
        for (const auto& owned : go->Components())
            if (auto* g = detail::CastComponent<CanvasGroup>(owned.get()); g && g->IsAlive() && g->enabled() &&
                                                                          g->ignoreParentGroups())
                ignoreParents = true;
        if (ignoreParents) state.group = CanvasGroup::State();
        for (const auto& owned : go->Components()) {
            auto* g = detail::CastComponent<CanvasGroup>(owned.get());
            if (!g || !g->IsAlive() || !g->enabled()) continue;
            state.group.alpha *= g->alpha();
            state.group.interactable = state.group.interactable && g->interactable();
            state.group.blocksRaycasts = state.group.blocksRaycasts && g->blocksRaycasts();
        }
    }

    auto* rt = detail::CastComponent<RectTransform>(go->transform());
    bool masking = mask && mask->MaskEnabled();
    if (graphic && graphic->enabled() && rt) {
        DrawItem item;
        item.graphic = graphic;
        item.gameObject = const_cast<GameObject*>(go);
        item.canvas = const_cast<Canvas*>(canvas);
        rt->GetWorldCorners(item.corners.data());
        item.screenRect = CornerBounds(item.corners);
        item.groupAlpha = state.group.alpha;
        item.color = graphic->color() * graphic->canvasRenderer().GetColor();
        item.color.a *= state.group.alpha;
        // A mask that hides its own graphic still clips its children below.
        item.visible = state.group.alpha > 0.0f && !graphic->canvasRenderer().cull() &&
                       !(masking && !mask->showMaskGraphic());
        // This is the ancestors' clip; the object's own mask is applied further down, for its
        // children alone.
        item.hasClip = state.hasClip;
        item.clipRect = state.clip;
        item.raycastTarget = graphic->raycastTarget();
        item.blocksRaycasts = state.group.blocksRaycasts;
        item.material = graphic->material();
        // The index within this canvas's list, so it starts again at 0 for the next canvas.
        item.depth = static_cast<int>(out.size());
        out.push_back(item);
    }
    bool clips = masking;
    if (rectMask && rectMask->enabled()) clips = true;
    if (clips && rt) {
        Rect r = CornerBounds(rt->GetWorldCorners());
        // Intersecting means a nested mask can narrow the inherited clip but not widen it.
        state.clip = state.hasClip ? Intersect(state.clip, r) : r;
        state.hasClip = true;
    }
    for (int i = 0; i < go->childCount(); ++i) Visit(go->child(i), state, canvas, out);
}

}  // namespace

Rect RectMask2D::canvasRect() const {
    RectTransform* rt = rectTransform();
    return rt ? CornerBounds(rt->GetWorldCorners()) : Rect();
}

std::vector<DrawItem> UI::BuildDrawList(const Canvas* canvas) {
    std::vector<DrawItem> out;
    if (!canvas || !canvas->IsActive()) return out;
    State state;
    // Starts above the canvas because Visit multiplies in the canvas's own groups; starting at the
    // canvas would turn its alpha of 0.5 into 0.25. A canvas without a parent gets the default
    // state.
    state.group = CanvasGroup::Effective(canvas->gameObject()->parent());
    Visit(canvas->gameObject(), state, canvas, out);
    return out;
}

std::vector<DrawItem> UI::BuildScreenDrawList() {
    std::vector<DrawItem> out;
    // Lists are joined bottom canvas first, so later items belong on top.
    for (Canvas* c : Canvas::SortedCanvases()) {
        auto list = BuildDrawList(c);
        out.insert(out.end(), list.begin(), list.end());
    }
    return out;
}

}  // namespace engine
