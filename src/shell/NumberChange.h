#pragma once
// Counts a number label up or down to a target over a time, in whole units: as many units per frame as the
// scaled frame time allows, the last write exactly the target ("{0:N0}" then the tail). A duration of zero
// or less (or a label that cannot be read) jumps to the target on the next frame.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/ui/Text.h"

class NumberChange : public engine::MonoBehaviour {
public:
    std::string strTail;
    bool begin = false;
    // Seconds per unit, and the time gathered towards the next unit.
    float speed = 0.0f;
    float count = 0.0f;
    int add = 0;
    double time = 0.0;
    int64_t startNum = 0;
    int64_t endNum = 0;
    int64_t curNum = 0;
    // 1 up, -1 down, 0 none.
    int bijiao = 0;
    engine::Text* txt = nullptr;
    std::function<void()> OnComplete;

    // Equal start and end call the callback at once and leave the label alone. A new change replaces a
    // running one without calling its callback.
    void Change(int64_t start, int64_t end, double seconds, const std::string& tail,
                std::function<void()> callback);
    // Counts from the number the label shows (group separators allowed).
    void Change(int64_t end, double seconds, const std::string& tail, std::function<void()> callback);

    void Awake() override;
    void Update() override;

private:
    engine::Text* Label();
    void WriteLabel();
    // The next frame lands on the target.
    bool jump_ = false;
};
