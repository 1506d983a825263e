#pragma once
// The 2D skeletal animation stand-in: skeleton data with named animations and their durations,
// an animation state with tracks (set, queue, time scales, complete/start/end events) and the
// SkeletonAnimation component that advances it in the frame's Tween phase on scaled time.
// Poses are not modelled: the skeleton records which animation and time were applied last.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {
namespace spine {

struct Animation {
    std::string name;
    float duration = 0.0f;
};

class SkeletonData {
public:
    void AddAnimation(const std::string& name, float duration);
    const Animation* FindAnimation(const std::string& name) const;
    const std::vector<Animation>& animations() const { return animations_; }

private:
    std::vector<Animation> animations_;
};

class TrackEntry;

// A list of handlers, added with +=.
class TrackEntryEvent {
public:
    using Handler = std::function<void(TrackEntry*)>;
    TrackEntryEvent& operator+=(Handler handler) {
        handlers_.push_back(std::move(handler));
        return *this;
    }
    void Clear() { handlers_.clear(); }
    void Invoke(TrackEntry* entry) const;

private:
    std::vector<Handler> handlers_;
};

class TrackEntry {
public:
    const Animation* animation() const { return animation_; }
    int trackIndex() const { return track_; }
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    float timeScale() const { return time_scale_; }
    void SetTimeScale(float scale) { time_scale_ = scale; }
    // Seconds this entry has played (scaled by its time scale), from 0.
    float trackTime() const { return static_cast<float>(track_time_); }
    void SetTrackTime(float t) { track_time_ = t; }
    // Seconds of the previous entry's track time left before a queued entry starts.
    float delay() const { return static_cast<float>(delay_); }
    // The animation's time: trackTime wrapped for a loop, held at the end otherwise.
    float animationTime() const;
    // True once the animation played to its end at least once.
    bool IsComplete() const { return track_time_ >= (animation_ ? animation_->duration : 0.0f); }
    TrackEntry* next() const { return next_.get(); }

    TrackEntryEvent Start;
    TrackEntryEvent End;
    TrackEntryEvent Complete;

private:
    friend class AnimationState;
    const Animation* animation_ = nullptr;
    int track_ = 0;
    bool loop_ = false;
    float time_scale_ = 1.0f;
    double track_time_ = 0.0;
    double delay_ = 0.0;
    bool started_ = false;
    long long completions_ = 0;
    std::shared_ptr<TrackEntry> next_;
};

class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data = nullptr) : data_(std::move(data)) {}

    // Replaces what the track plays (and drops its queue). Null when the animation is unknown
    // (an error is logged).
    TrackEntry* SetAnimation(int trackIndex, const std::string& animationName, bool loop);
    // Queues after the last entry of the track. delay <= 0: when that entry completes (its
    // current loop, for a loop) plus delay; delay > 0: that many seconds of its track time after
    // it started. On an empty track it plays at once after `delay` seconds.
    TrackEntry* AddAnimation(int trackIndex, const std::string& animationName, bool loop, float delay);
    TrackEntry* GetCurrent(int trackIndex) const;
    int trackCount() const { return static_cast<int>(tracks_.size()); }
    void ClearTrack(int trackIndex);
    void ClearTracks();

    float timeScale() const { return time_scale_; }
    void SetTimeScale(float scale) { time_scale_ = scale; }

    void Update(float delta);

    TrackEntryEvent Start;
    TrackEntryEvent End;
    TrackEntryEvent Complete;

    const SkeletonData* data() const { return data_.get(); }

private:
    void SetCurrent(int track, std::shared_ptr<TrackEntry> entry);
    void UpdateTrack(int track, double delta);
    std::shared_ptr<TrackEntry> MakeEntry(int track, const std::string& name, bool loop);

    std::shared_ptr<const SkeletonData> data_;
    std::vector<std::shared_ptr<TrackEntry>> tracks_;
    float time_scale_ = 1.0f;
};

class Skeleton {
public:
    void SetToSetupPose() { SetBonesToSetupPose(), SetSlotsToSetupPose(); }
    void SetBonesToSetupPose() { pose_animation_.clear(), pose_time_ = 0.0f; }
    void SetSlotsToSetupPose() {}
    // What was applied last ("" in the set-up pose).
    const std::string& poseAnimation() const { return pose_animation_; }
    float poseTime() const { return pose_time_; }
    void Pose(const std::string& animation, float time) { pose_animation_ = animation, pose_time_ = time; }

private:
    std::string pose_animation_;
    float pose_time_ = 0.0f;
};

}  // namespace spine

class SkeletonAnimation : public Behaviour {
public:
    SkeletonAnimation();
    ~SkeletonAnimation() override;

    // Builds a new animation state and skeleton for the data.
    void SetSkeletonData(std::shared_ptr<const spine::SkeletonData> data);
    const spine::SkeletonData* skeletonData() const { return data_.get(); }

    spine::AnimationState* AnimationState() { return &state_; }
    spine::Skeleton* Skeleton() { return &skeleton_; }

    // Scales the time given to the animation state.
    float timeScale() const { return time_scale_; }
    void SetTimeScale(float scale) { time_scale_ = scale; }

    // Advances the state by delta x timeScale and applies it to the skeleton.
    void Update(float delta);

private:
    std::shared_ptr<const spine::SkeletonData> data_;
    spine::AnimationState state_;
    spine::Skeleton skeleton_;
    float time_scale_ = 1.0f;
};

}  // namespace engine
