#pragma once
// The modal mask under the newest pop window: a full-screen image among the pop windows, moved between
// them by sibling index.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

class UIMaskManager : public engine::MonoBehaviour {
public:
    static UIMaskManager* Instance() { return _instance.Get(); }

    void SetMaskTransform(engine::RectTransform* mask) { _maskTransform = mask; }
    engine::RectTransform* MaskTransform() const { return _maskTransform; }
    engine::Image* MaskImage() const { return _maskImg; }

    void SetMaskActive(bool active);
    void SetMaskSiblingIndex(int index);

    void Awake() override;

private:
    engine::RectTransform* _maskTransform = nullptr;
    engine::Image* _maskImg = nullptr;
    static inline engine::Handle<UIMaskManager> _instance;
};
