/*
 * Measures UI elements and resizes rects to match. LayoutProperty picks one value from the layout
 * elements on an object, the utility functions combine minimum and preferred sizes, and a fitter
 * applies the result to its own rect, one axis at a time. Enabled fitters register themselves in a
 * shared list that RebuildAll walks, while a forced rebuild searches a subtree instead. Both
 * finish every width before starting on heights.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <vector>

#include "engine/ui/UISystems.h"

namespace engine {

namespace {
// Raw pointers, not owned: OnDisable must take a fitter out before it is destroyed.
std::vector<ContentSizeFitter*>& Fitters() {
    static std::vector<ContentSizeFitter*> fitters;
    return fitters;
}

float LayoutProperty(const RectTransform* rect, const std::function<float(const ILayoutElement&)>& property) {
    if (!rect) return 0.0f;
    float value = 0.0f;
    int maxPriority = INT_MIN;
    for (auto* e : rect->gameObject()->GetComponents<ILayoutElement>()) {
        if (auto* b = dynamic_cast<const Behaviour*>(e); b && !b->isActiveAndEnabled()) continue;
        int priority = e->layoutPriority();
        if (priority < maxPriority) continue;
        float v = property(*e);
        // Skipped before maxPriority is raised, so an unset value does not hide a lower priority.
        // With 80 at priority 0 and -1 at priority 1 the result is 80; with 120 at priority 1 it
        // is 120.
        if (v < 0.0f) continue;
        if (priority > maxPriority) {
            value = v;
            maxPriority = priority;
        } else if (v > value) {
            value = v;
        }
    }
    return value;
}
}  // namespace

float LayoutUtility::GetMinWidth(const RectTransform* rect) {
    return LayoutProperty(rect, [](const ILayoutElement& e) { return e.minWidth(); });
}
float LayoutUtility::GetPreferredWidth(const RectTransform* rect) {
    // The minimum wins over a smaller preference: minimum 100 and preferred 60 give 100.
    return std::max(GetMinWidth(rect),
                    LayoutProperty(rect, [](const ILayoutElement& e) { return e.preferredWidth(); }));
}
float LayoutUtility::GetMinHeight(const RectTransform* rect) {
    return LayoutProperty(rect, [](const ILayoutElement& e) { return e.minHeight(); });
}
float LayoutUtility::GetPreferredHeight(const RectTransform* rect) {
    return std::max(GetMinHeight(rect),
                    LayoutProperty(rect, [](const ILayoutElement& e) { return e.preferredHeight(); }));
}
float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
    return axis == 0 ? GetMinWidth(rect) : GetMinHeight(rect);
}
float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
    return axis == 0 ? GetPreferredWidth(rect) : GetPreferredHeight(rect);
}

void ContentSizeFitter::Fit(int axis, FitMode mode) {
    RectTransform* rt = rectTransform();
    if (!rt || mode == FitMode::Unconstrained) return;
    float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis)
                                          : LayoutUtility::GetPreferredSize(rt, axis);
    // Leaves the rect untouched when it already has the exact size. The axis number serves as
    // vector index and as RectTransform::Axis, so 0 must mean horizontal in both.
    if (rt->rect().size()[axis] == size) return;
    rt->SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), size);
}

void ContentSizeFitter::SetLayoutHorizontal() {
    Fit(0, horizontal_);
}
void ContentSizeFitter::SetLayoutVertical() {
    Fit(1, vertical_);
}

void ContentSizeFitter::OnEnable() {
    detail::EnsureUISystems();
    auto& f = Fitters();
    // Enabling twice must not list the fitter twice, or it would run twice per pass.
    if (std::find(f.begin(), f.end(), this) == f.end()) f.push_back(this);
}

void ContentSizeFitter::OnDisable() {
    std::erase(Fitters(), this);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
    if (!rect) return;
    auto fitters = rect->gameObject()->GetComponentsInChildren<ContentSizeFitter>();
    for (auto* f : fitters)
        if (f->IsActive()) f->SetLayoutHorizontal();
    // Heights are measured after all widths are set, because an element's height may depend on its
    // width.
    for (auto* f : fitters)
        if (f->IsActive()) f->SetLayoutVertical();
}

void LayoutRebuilder::RebuildAll() {
    // Loops over a copy, since a resize that enables or disables a fitter would change the shared
    // list and invalidate the iteration. A fitter added meanwhile waits for the next run.
    auto fitters = Fitters();
    for (auto* f : fitters)
        if (f->IsActive()) f->SetLayoutHorizontal();
    for (auto* f : fitters)
        if (f->IsActive()) f->SetLayoutVertical();
}

}  // namespace engine
