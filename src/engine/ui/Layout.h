#pragma once
// Minimal layout: elements report min/preferred/flexible sizes, a ContentSizeFitter sets
// its rect to them. Fitters run when canvases update (the Input and Tween phases of a
// frame, so before end-of-frame routines) and on ForceRebuildLayoutImmediate.
#include "engine/ui/UIBehaviour.h"

namespace engine {

// A negative value means "not set" (ignored by LayoutUtility).
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual float minWidth() const { return 0.0f; }
    virtual float preferredWidth() const { return 0.0f; }
    virtual float flexibleWidth() const { return -1.0f; }
    virtual float minHeight() const { return 0.0f; }
    virtual float preferredHeight() const { return 0.0f; }
    virtual float flexibleHeight() const { return -1.0f; }
    virtual int layoutPriority() const { return 0; }
};

// Overrides the sizes other elements on the object report (priority 1).
class LayoutElement : public UIBehaviour, public ILayoutElement {
public:
    bool ignoreLayout() const { return ignore_layout_; }
    void SetIgnoreLayout(bool on) { ignore_layout_ = on; }
    float minWidth() const override { return min_width_; }
    void SetMinWidth(float v) { min_width_ = v; }
    float preferredWidth() const override { return preferred_width_; }
    void SetPreferredWidth(float v) { preferred_width_ = v; }
    float flexibleWidth() const override { return flexible_width_; }
    void SetFlexibleWidth(float v) { flexible_width_ = v; }
    float minHeight() const override { return min_height_; }
    void SetMinHeight(float v) { min_height_ = v; }
    float preferredHeight() const override { return preferred_height_; }
    void SetPreferredHeight(float v) { preferred_height_ = v; }
    float flexibleHeight() const override { return flexible_height_; }
    void SetFlexibleHeight(float v) { flexible_height_ = v; }
    int layoutPriority() const override { return priority_; }
    void SetLayoutPriority(int p) { priority_ = p; }

private:
    bool ignore_layout_ = false;
    float min_width_ = -1, preferred_width_ = -1, flexible_width_ = -1;
    float min_height_ = -1, preferred_height_ = -1, flexible_height_ = -1;
    int priority_ = 1;
};

class LayoutUtility {
public:
    // Of the enabled layout elements on the rect's object, the highest priority's value
    // (the largest among equals); negative values are skipped. 0 when none.
    static float GetMinWidth(const RectTransform* rect);
    static float GetPreferredWidth(const RectTransform* rect);  // at least the min width
    static float GetMinHeight(const RectTransform* rect);
    static float GetPreferredHeight(const RectTransform* rect);
    static float GetMinSize(const RectTransform* rect, int axis);
    static float GetPreferredSize(const RectTransform* rect, int axis);
};

class ContentSizeFitter : public UIBehaviour {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode horizontalFit() const { return horizontal_; }
    void SetHorizontalFit(FitMode mode) { horizontal_ = mode; }
    FitMode verticalFit() const { return vertical_; }
    void SetVerticalFit(FitMode mode) { vertical_ = mode; }

    void SetLayoutHorizontal();
    void SetLayoutVertical();

    void OnEnable() override;
    void OnDisable() override;

private:
    void Fit(int axis, FitMode mode);
    FitMode horizontal_ = FitMode::Unconstrained;
    FitMode vertical_ = FitMode::Unconstrained;
};

class LayoutRebuilder {
public:
    // Runs the size fitters in the rect's subtree now: widths first, then heights.
    static void ForceRebuildLayoutImmediate(RectTransform* rect);
    // Every enabled fitter (what a canvas update does).
    static void RebuildAll();
    static void MarkLayoutForRebuild(RectTransform*) {}
};

}  // namespace engine
