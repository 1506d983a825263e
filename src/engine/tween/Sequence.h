#pragma once
// A timeline of tweens and callbacks, played as one tween. Tweens put into a sequence are
// driven by it from then on (their own delay shifts them on the timeline; infinite loops
// become one loop). The ease of a sequence applies to its whole timeline and is Linear
// unless set.
#include "engine/tween/Tween.h"

namespace engine {

class Sequence : public TweenOf<Sequence> {
public:
    Sequence();
    ~Sequence() override;

    // At the end of the timeline.
    std::shared_ptr<Sequence> Append(const std::shared_ptr<Tween>& tween);
    // At the start of the tween appended or inserted last.
    std::shared_ptr<Sequence> Join(const std::shared_ptr<Tween>& tween);
    std::shared_ptr<Sequence> Insert(float atPosition, const std::shared_ptr<Tween>& tween);
    std::shared_ptr<Sequence> AppendInterval(float interval);
    // Moves everything later by `interval`.
    std::shared_ptr<Sequence> PrependInterval(float interval);
    std::shared_ptr<Sequence> AppendCallback(TweenCallback callback);
    std::shared_ptr<Sequence> InsertCallback(float atPosition, TweenCallback callback);

protected:
    void ApplyElapsed(double elapsed, bool internalCallbacks) override;
    void ResetToStart() override;
    bool TargetsDead() const override;
    void OnKilled() override;

private:
    struct Item {
        double start = 0.0;
        std::shared_ptr<Tween> tween;  // or a callback
        TweenCallback callback;
    };
    bool Adopt(const std::shared_ptr<Tween>& tween);
    void Place(Item item);
    // Moves along the timeline of one loop from `from` to `to` (from < 0: before the start).
    void Traverse(double from, double to, bool callbacks);
    void RewindItems(bool resetStarts);
    double MapPosition(long long loop, double position) const;

    std::vector<Item> items_;
    double last_insert_ = 0.0;
    long long last_loop_ = 0;
    double last_pos_ = -1.0;
};

}  // namespace engine
