/*
 * Plays named animations on numbered tracks by their clocks alone and fires start, complete and
 * end handlers. Each component enters a shared list when built; the registered system walks that
 * list and updates the active ones, which advances their tracks and then records animation and
 * time on the skeleton. A track holds its current entry, and queued entries hang off it as a next_
 * chain. Handlers run in the middle of an update and may change the tracks, so the code holds
 * shared pointers and looks at the track again after calling them.
 */
#include "engine/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/tween/Tween.h"

namespace engine {

namespace {

// Seconds of slack: summed frame times can end just short of a duration, and completion would then
// come a frame late.
constexpr double kTimeEpsilon = 1e-5;

// Raw pointers, valid because the constructor adds and the destructor removes each one.
std::vector<SkeletonAnimation*>& Skeletons() {
    static auto* list = new std::vector<SkeletonAnimation*>();  // never destroyed, see Animator.cpp
    return *list;
}

void UpdateSkeletons() {
    // Works on a copy, since a handler may create or destroy components and change the list during
    // the loop. Each handle is resolved again just before use.
    std::vector<Handle<SkeletonAnimation>> live;
    for (auto* s : Skeletons()) live.emplace_back(s);
    float dt = Time::deltaTime();
    for (auto& h : live) {
        SkeletonAnimation* s = h.Get();
        if (s && s->isActiveAndEnabled()) Engine::Guard("SkeletonAnimation", [&] { s->Update(dt); });
    }
}

void EnsureSkeletonSystem() {
    // Without this flag each new component would add the system again, and all skeletons would
    // advance several times a frame.
    static bool registered = false;
    if (registered) return;
    registered = true;
    detail::EnsureTweenSystem();
    Engine::AddSystem(SystemPhase::Tween, UpdateSkeletons);
}

}  // namespace

namespace spine {

// A known name gets its new duration in place. Entries keep plain pointers into animations_, and
// push_back can move its elements, so add all animations before playing one.
void SkeletonData::AddAnimation(const std::string& name, float duration) {
    for (auto& a : animations_)
        if (a.name == name) {
            a.duration = std::max(0.0f, duration);
            return;
        }
    animations_.push_back({name, std::max(0.0f, duration)});
}

const Animation* SkeletonData::FindAnimation(const std::string& name) const {
    for (const auto& a : animations_)
        if (a.name == name) return &a;
    return nullptr;
}

void TrackEntryEvent::Invoke(TrackEntry* entry) const {
    auto handlers = handlers_;  // a handler may add handlers or end the entry
    for (auto& h : handlers)
        if (h) Engine::Guard("TrackEntry event", [&] { h(entry); });
}

float TrackEntry::animationTime() const {
    float duration = animation_ ? animation_->duration : 0.0f;
    if (duration <= 0.0f) return 0.0f;
    // At track time 2.5 with a duration of 1, a loop gives 0.5 and a one-shot stays at 1.
    if (loop_) return static_cast<float>(std::fmod(track_time_, static_cast<double>(duration)));
    return static_cast<float>(std::min(track_time_, static_cast<double>(duration)));
}

std::shared_ptr<TrackEntry> AnimationState::MakeEntry(int track, const std::string& name, bool loop) {
    const Animation* a = data_ ? data_->FindAnimation(name) : nullptr;
    if (!a || track < 0) {
        Debug::LogError("Animation not found: " + name);
        return nullptr;
    }
    auto e = std::make_shared<TrackEntry>();
    e->animation_ = a;
    e->track_ = track;
    e->loop_ = loop;
    // Callers may index tracks_ with this track once they have an entry, because the list is grown
    // here.
    if (static_cast<size_t>(track) >= tracks_.size()) tracks_.resize(static_cast<size_t>(track) + 1);
    return e;
}

// The new entry is in place before any handler runs, so a handler asking for the current entry
// sees it. The old entry's End comes before the new one's Start, and an entry's own handlers
// before the state's.
void AnimationState::SetCurrent(int track, std::shared_ptr<TrackEntry> entry) {
    std::shared_ptr<TrackEntry> old = tracks_[static_cast<size_t>(track)];
    tracks_[static_cast<size_t>(track)] = entry;
    if (old) {
        // Drops the queue when the new entry is unrelated. When the new entry is the queued one,
        // it carries the rest of the chain in its own next_.
        old->next_.reset();
        old->End.Invoke(old.get());
        End.Invoke(old.get());
    }
    if (entry) {
        entry->started_ = true;
        entry->Start.Invoke(entry.get());
        Start.Invoke(entry.get());
    }
}

TrackEntry* AnimationState::SetAnimation(int trackIndex, const std::string& animationName, bool loop) {
    auto entry = MakeEntry(trackIndex, animationName, loop);
    if (!entry) return nullptr;
    SetCurrent(trackIndex, entry);
    // Not an owning pointer: the entry lives only as long as a track, a queue or a running update
    // holds it.
    return entry.get();
}

TrackEntry* AnimationState::AddAnimation(int trackIndex, const std::string& animationName, bool loop,
                                         float delay) {
    auto entry = MakeEntry(trackIndex, animationName, loop);
    if (!entry) return nullptr;
    std::shared_ptr<TrackEntry> last = tracks_[static_cast<size_t>(trackIndex)];
    if (!last) {
        // The entry becomes current, and Start fires, right away; UpdateTrack then holds its clock
        // until the delay has run out.
        entry->delay_ = std::max(0.0f, delay);
        SetCurrent(trackIndex, entry);
        return entry.get();
    }
    while (last->next_) last = last->next_;
    last->next_ = entry;
    double d = delay;
    // Turns a delay of 0 or less into a point on the last entry's track time. For a 2 s loop at
    // time 5, floor(5 / 2) is 2, so the running loop ends at 2 * (1 + 2) = 6, and a delay of -0.5
    // gives 5.5. A one-shot already past its end counts from its present time.
    if (d <= 0.0) {
        double duration = last->animation_->duration;
        if (duration > 0.0) {
            if (last->loop_)
                d += duration * (1.0 + std::floor(last->track_time_ / duration));
            else
                d += std::max(duration, last->track_time_);
        } else {
            d = last->track_time_;
        }
    }
    entry->delay_ = std::max(0.0, d);
    return entry.get();
}

TrackEntry* AnimationState::GetCurrent(int trackIndex) const {
    if (trackIndex < 0 || static_cast<size_t>(trackIndex) >= tracks_.size()) return nullptr;
    return tracks_[static_cast<size_t>(trackIndex)].get();
}

void AnimationState::ClearTrack(int trackIndex) {
    if (trackIndex < 0 || static_cast<size_t>(trackIndex) >= tracks_.size()) return;
    // The slot stays, empty, so trackCount does not shrink.
    if (tracks_[static_cast<size_t>(trackIndex)]) SetCurrent(trackIndex, nullptr);
}

void AnimationState::ClearTracks() {
    for (size_t i = 0; i < tracks_.size(); ++i) ClearTrack(static_cast<int>(i));
}

void AnimationState::Update(float delta) {
    double d = static_cast<double>(delta) * time_scale_;
    for (size_t i = 0; i < tracks_.size(); ++i) UpdateTrack(static_cast<int>(i), d);
}

void AnimationState::UpdateTrack(int track, double delta) {
    // Keeps the entry alive if a handler replaces it.
    std::shared_ptr<TrackEntry> cur = tracks_[static_cast<size_t>(track)];
    if (!cur) return;
    double step = delta * cur->time_scale_;
    if (cur->delay_ > 0.0) {
        cur->delay_ -= step;
        if (cur->delay_ > kTimeEpsilon) return;
        // The overshoot is played: a delay of 0.1 and a step of 0.25 leave 0.15 s.
        step = -cur->delay_;
        cur->delay_ = 0.0;
    }
    // Track time does not run backwards here; a negative scale adds nothing.
    cur->track_time_ += std::max(0.0, step);

    double duration = cur->animation_->duration;
    auto fireComplete = [&] {
        ++cur->completions_;
        cur->Complete.Invoke(cur.get());
        Complete.Invoke(cur.get());
    };
    // A loop without length takes the one-shot branch, which avoids dividing by zero and completes
    // once.
    if (cur->loop_ && duration > 0.0) {
        // Loops finished in total. A 1 s loop going from 0.8 to 3.1 has 3 done and none reported,
        // so Complete fires three times.
        auto done = static_cast<long long>(std::floor((cur->track_time_ + kTimeEpsilon) / duration));
        // At most 100 completions fire per update; older ones are counted without an event, which
        // bounds the work after a huge step.
        if (done - cur->completions_ > 100) cur->completions_ = done - 100;
        while (cur->completions_ < done && tracks_[static_cast<size_t>(track)] == cur) fireComplete();
    } else if (cur->completions_ == 0 && cur->track_time_ + kTimeEpsilon >= duration) {
        fireComplete();
    }
    // A handler replaced or cleared the entry, so its queue must not start.
    if (tracks_[static_cast<size_t>(track)] != cur) return;

    std::shared_ptr<TrackEntry> next = cur->next_;
    if (next && cur->track_time_ + kTimeEpsilon >= next->delay_) {
        // Time past the switch point goes to the next entry, converted between their scales: 0.3 s
        // over at scale 2 is 0.15 s unscaled, times the next entry's scale. One entry at most is
        // switched in per update.
        double leftover = std::max(0.0, cur->track_time_ - next->delay_);
        next->delay_ = 0.0;
        if (cur->time_scale_ != 0.0f) next->track_time_ += leftover / cur->time_scale_ * next->time_scale_;
        SetCurrent(track, next);
    }
}

}  // namespace spine

SkeletonAnimation::SkeletonAnimation() {
    EnsureSkeletonSystem();
    Skeletons().push_back(this);
}

SkeletonAnimation::~SkeletonAnimation() {
    std::erase(Skeletons(), this);
}

// The fresh state also loses its tracks, handlers and own time scale, without End events; entry
// pointers taken earlier must not be used. The component's time scale stays.
void SkeletonAnimation::SetSkeletonData(std::shared_ptr<const spine::SkeletonData> data) {
    data_ = std::move(data);
    state_ = spine::AnimationState(data_);
    skeleton_ = spine::Skeleton();
}

void SkeletonAnimation::Update(float delta) {
    state_.Update(delta * time_scale_);
    // The skeleton keeps a single pose, so the highest track that holds an entry wins.
    for (int i = 0; i < state_.trackCount(); ++i)
        if (spine::TrackEntry* e = state_.GetCurrent(i))
            skeleton_.Pose(e->animation()->name, e->animationTime());
}

}  // namespace engine
