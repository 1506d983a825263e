#pragma once
// Moves the fill of the image on its object to a target (0..1) over a time, on scaled time, ending
// exactly on the target. A duration of zero or less jumps to the target on the next frame.
#include <functional>

#include "engine/Component.h"
#include "engine/ui/Image.h"

class ProgressChange : public engine::MonoBehaviour {
public:
    bool begin = false;
    // Fill per second, signed.
    float speed = 0.0f;
    float time = 0.0f;
    float startNum = 0.0f;
    float endNum = 0.0f;
    float curNum = 0.0f;
    int bijiao = 0;
    engine::Image* progress = nullptr;
    std::function<void()> OnComplete;

    // From the current fill. Equal start and target call the callback at once.
    void Change(float target, float seconds, std::function<void()> callback);
    void Change(float start, float target, float seconds, std::function<void()> callback);

    void Start() override;
    void Update() override;

private:
    engine::Image* Image();
    bool jump_ = false;
};
