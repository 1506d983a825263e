/*
 * Fits root canvases to the screen, orders canvases for drawing and combines canvas groups.
 * Canvases enter a shared registry when enabled, and SortedCanvases and ForceUpdateCanvases walk
 * it. A root's scale factor comes from its CanvasScaler or its own setting, and scaler changes
 * flow back through Refresh into UpdateRootRect. ForceUpdateCanvases and CanvasGroup::Effective
 * compare version counters to skip repeated work, so changes that matter to them must bump a
 * counter.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/SceneVersion.h"
#include "engine/Screen.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UISystems.h"

namespace engine {

namespace {
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

// Sibling indices from the top of the hierarchy down to the object. Compared as vectors they put
// parents first: {0} comes before {0, 2}, which comes before {1}.
std::vector<int> HierarchyPath(const GameObject* go) {
    std::vector<int> path;
    for (const GameObject* g = go; g; g = g->parent()) path.push_back(g->transform()->GetSiblingIndex());
    std::reverse(path.begin(), path.end());
    return path;
}
}  // namespace

// ---------------------------------------------------------------- Canvas

void Canvas::OnEnable() {
    detail::EnsureUISystems();
    auto& r = Registry();
    // Keeps one entry per canvas even if it is enabled twice.
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
    UpdateRootRect();
}

void Canvas::OnDisable() {
    std::erase(Registry(), this);
}

bool Canvas::isRootCanvas() const {
    for (const GameObject* g = gameObject()->parent(); g; g = g->parent())
        if (auto* c = g->GetComponent<Canvas>(); c && c->enabled()) return false;
    return true;
}

// Overwrites root while climbing, so the topmost enabled canvas wins; with none above, the canvas
// is its own root.
Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    for (const GameObject* g = gameObject()->parent(); g; g = g->parent())
        if (auto* c = g->GetComponent<Canvas>(); c && c->enabled()) root = c;
    return const_cast<Canvas*>(root);
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    // Goes one level deep at most, since the root's rootCanvas is itself.
    if (root != this) return root->scaleFactor();
    if (auto* s = GetComponent<CanvasScaler>(); s && s->enabled())
        return s->ComputeScaleFactor(static_cast<float>(Screen::width()),
                                     static_cast<float>(Screen::height()));
    return own_scale_factor_;
}

void Canvas::SetScaleFactor(float factor) {
    own_scale_factor_ = factor > 0.0f ? factor : 1.0f;
    UpdateRootRect();
}

// On a 2160x1920 screen with a factor of 2 the rect is 1080x960 units, scaled by 2 and centred at
// (1080, 960). The setters and ComputeScaleFactor fall back to 1 for factors that are not
// positive, which keeps the division valid.
void Canvas::UpdateRootRect() {
    if (!IsAlive() || !isRootCanvas()) return;
    RectTransform* rt = rectTransform();
    if (!rt) return;
    float f = scaleFactor();
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    rt->DriveAsRootCanvas({w / f, h / f}, f, {w * 0.5f, h * 0.5f});
}

std::vector<Canvas*> Canvas::SortedCanvases() {
    std::vector<std::pair<Canvas*, std::vector<int>>> list;
    // Paths are built once here rather than at each comparison.
    for (Canvas* c : Registry())
        if (c->IsActive() && c->isSortingCanvas()) list.push_back({c, HierarchyPath(c->gameObject())});
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        if (a.first->sortingOrder() != b.first->sortingOrder())
            return a.first->sortingOrder() < b.first->sortingOrder();
        return a.second < b.second;
    });
    std::vector<Canvas*> out;
    for (auto& e : list) out.push_back(e.first);
    return out;
}

void Canvas::ForceUpdateCanvases() {
    // Twice a frame: the root canvases are driven again only when a pose, a rect, the hierarchy or the
    // screen (which bumps the scene version) moved since they were last driven.
    static uint64_t drivenScene = 0, drivenHierarchy = 0, drivenLayout = 0;
    static size_t drivenCount = 0;
    static int drivenWidth = 0, drivenHeight = 0;
    if (drivenScene != SceneVersion::value || drivenHierarchy != HierarchyVersion::value ||
        drivenLayout != RectTransform::LayoutVersion() || drivenCount != Registry().size() ||
        drivenWidth != Screen::width() || drivenHeight != Screen::height()) {
        // A copy, so the loop stays valid if driving a rect changes the registry.
        auto canvases = Registry();
        for (Canvas* c : canvases)
            if (c->IsActive()) c->UpdateRootRect();
        // Recorded after the loop, so version bumps caused by the driving itself do not set off
        // another round.
        drivenScene = SceneVersion::value;
        drivenHierarchy = HierarchyVersion::value;
        drivenLayout = RectTransform::LayoutVersion();
        drivenCount = Registry().size();
        drivenWidth = Screen::width();
        drivenHeight = Screen::height();
    }
    LayoutRebuilder::RebuildAll();
}

// ---------------------------------------------------------------- CanvasScaler

float CanvasScaler::ComputeScaleFactor(float sw, float sh) const {
    if (mode_ == ScaleMode::ConstantPixelSize) return scale_factor_ > 0.0f ? scale_factor_ : 1.0f;
    if (sw <= 0.0f || sh <= 0.0f || reference_.x <= 0.0f || reference_.y <= 0.0f) return 1.0f;
    // A 2160x1920 screen with a 1080x1920 reference gives ratios 2 and 1. Expand takes 1, so the
    // canvas is at least as large as the reference on both axes; Shrink takes 2, so it is at most
    // that large.
    float rw = sw / reference_.x, rh = sh / reference_.y;
    switch (match_mode_) {
        case ScreenMatchMode::MatchWidthOrHeight: {
            // Blends in log space so that doubling and halving cancel out: ratios 2 and 0.5 at
            // match 0.5 give 1, where a plain average would give 1.25.
            float logW = std::log2(rw), logH = std::log2(rh);
            return std::pow(2.0f, Mathf::Lerp(logW, logH, match_));
        }
        case ScreenMatchMode::Expand:
            return Mathf::Min(rw, rh);
        case ScreenMatchMode::Shrink:
            return Mathf::Max(rw, rh);
    }
    return 1.0f;
}

void CanvasScaler::Refresh() {
    if (auto* c = GetComponent<Canvas>()) c->UpdateRootRect();
}

void CanvasScaler::SetUiScaleMode(ScaleMode mode) {
    mode_ = mode;
    Refresh();
}
void CanvasScaler::SetScaleFactor(float factor) {
    scale_factor_ = factor;
    Refresh();
}
void CanvasScaler::SetReferenceResolution(const Vector2& resolution) {
    reference_ = resolution;
    Refresh();
}
void CanvasScaler::SetScreenMatchMode(ScreenMatchMode mode) {
    match_mode_ = mode;
    Refresh();
}
void CanvasScaler::SetMatchWidthOrHeight(float match) {
    match_ = Mathf::Clamp01(match);
    Refresh();
}
// Enabling or disabling the scaler changes which factor Canvas::scaleFactor picks, so both drive
// the rect again.
void CanvasScaler::OnEnable() {
    Refresh();
}
void CanvasScaler::OnDisable() {
    Refresh();
}

// ---------------------------------------------------------------- CanvasGroup

CanvasGroup::State CanvasGroup::Effective(const GameObject* go) {
    if (!go) return {};
    // The result is cached on the object until HierarchyVersion moves, which is why the group
    // setters bump it.
    if (go->group_version_ == HierarchyVersion::value)
        return {go->group_alpha_, go->group_interactable_, go->group_blocks_};
    State s;
    bool stop = false;
    // Live, enabled groups on the same object combine; one that ignores its parents stops the
    // climb but not its neighbours here.
    for (auto& c : go->Components()) {
        auto* group = detail::CastComponent<CanvasGroup>(c.get());
        if (!group || !c->IsAlive() || !group->enabled()) continue;
        s.alpha *= group->alpha_;
        s.interactable = s.interactable && group->interactable_;
        s.blocksRaycasts = s.blocksRaycasts && group->blocks_raycasts_;
        if (group->ignore_parent_groups_) stop = true;
    }
    // Alpha 0.5 under a parent group of 0.5 gives 0.25, or stays 0.5 when the lower group ignores
    // its parents. The recursion also fills the ancestors' caches, so siblings asked next stop at
    // the parent.
    if (!stop && go->parent()) {
        State up = Effective(go->parent());
        s.alpha *= up.alpha;
        s.interactable = s.interactable && up.interactable;
        s.blocksRaycasts = s.blocksRaycasts && up.blocksRaycasts;
    }
    go->group_version_ = HierarchyVersion::value;
    go->group_alpha_ = s.alpha;
    go->group_interactable_ = s.interactable;
    go->group_blocks_ = s.blocksRaycasts;
    return s;
}

}  // namespace engine
