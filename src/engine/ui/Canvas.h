#pragma once
#include "engine/SceneVersion.h"
// Canvases, the canvas scaler and canvas groups.
//
// Every canvas is a screen-space overlay: world space is screen pixels, origin at the
// bottom-left. A root canvas's rect is driven: the screen size divided by its scale
// factor (from its CanvasScaler), centred on the screen, scaled by the factor. Nested
// canvases are ordinary parts of their root unless they override sorting, in which case
// they draw (and take hits) as their own layer by sorting order.
#include <vector>

#include "engine/Math.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public UIBehaviour {
public:
    RenderMode renderMode() const { return render_mode_; }
    void SetRenderMode(RenderMode mode) { render_mode_ = mode; }
    int sortingOrder() const { return sorting_order_; }
    void SetSortingOrder(int order) {
        sorting_order_ = order;
        SceneVersion::Bump();
    }
    bool overrideSorting() const { return override_sorting_; }
    void SetOverrideSorting(bool on) {
        override_sorting_ = on;
        SceneVersion::Bump();
    }
    float referencePixelsPerUnit() const { return 100.0f; }

    // The root canvas's factor (UI units to pixels).
    float scaleFactor() const;
    // The factor of a root canvas without an enabled CanvasScaler (default 1).
    void SetScaleFactor(float factor);

    // No enabled canvas above this one.
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // A root canvas, or a nested one that overrides sorting.
    bool isSortingCanvas() const { return isRootCanvas() || override_sorting_; }

    // Enabled, active canvases that sort on their own, bottom (first drawn) first: by
    // sorting order, then hierarchy order.
    static std::vector<Canvas*> SortedCanvases();
    // Root rects follow the screen and their scalers; size fitters run.
    static void ForceUpdateCanvases();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class CanvasScaler;
    void UpdateRootRect();

    RenderMode render_mode_ = RenderMode::ScreenSpaceOverlay;
    int sorting_order_ = 0;
    bool override_sorting_ = false;
    float own_scale_factor_ = 1.0f;
};

class CanvasScaler : public UIBehaviour {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode() const { return mode_; }
    void SetUiScaleMode(ScaleMode mode);
    // The factor in ConstantPixelSize mode.
    float scaleFactor() const { return scale_factor_; }
    void SetScaleFactor(float factor);
    Vector2 referenceResolution() const { return reference_; }
    void SetReferenceResolution(const Vector2& resolution);
    ScreenMatchMode screenMatchMode() const { return match_mode_; }
    void SetScreenMatchMode(ScreenMatchMode mode);
    // 0 matches the width, 1 the height, in between a logarithmic blend.
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float match);
    float referencePixelsPerUnit() const { return 100.0f; }

    // The canvas factor for a screen of that many pixels (1 when either size is not positive).
    float ComputeScaleFactor(float screenWidth, float screenHeight) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    void Refresh();

    ScaleMode mode_ = ScaleMode::ScaleWithScreenSize;
    float scale_factor_ = 1.0f;
    Vector2 reference_{1080.0f, 1920.0f};
    ScreenMatchMode match_mode_ = ScreenMatchMode::MatchWidthOrHeight;
    float match_ = 0.0f;
};

// Alpha, interaction and raycast switches for a subtree. Groups multiply down the
// hierarchy until one that ignores its parents.
class CanvasGroup : public Behaviour {
public:
    float alpha() const { return alpha_; }
    void SetAlpha(float a) {
        float clamped = Mathf::Clamp01(a);
        if (clamped == alpha_) return;
        alpha_ = clamped;
        HierarchyVersion::Bump();
    }
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on) {
        if (on == interactable_) return;
        interactable_ = on;
        HierarchyVersion::Bump();
    }
    bool blocksRaycasts() const { return blocks_raycasts_; }
    void SetBlocksRaycasts(bool on) {
        blocks_raycasts_ = on;
        SceneVersion::Bump();
        HierarchyVersion::Bump();
    }
    bool ignoreParentGroups() const { return ignore_parent_groups_; }
    void SetIgnoreParentGroups(bool on) {
        ignore_parent_groups_ = on;
        SceneVersion::Bump();
        HierarchyVersion::Bump();
    }

    struct State {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    // The combined state of the enabled groups on `go` and above it.
    static State Effective(const GameObject* go);

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocks_raycasts_ = true;
    bool ignore_parent_groups_ = false;
};

}  // namespace engine
