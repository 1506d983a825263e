/*
 * Plays a list of tweens and callbacks, kept sorted by start, as one timeline. Adding a tween
 * passes through Adopt, which binds it to this sequence, and Place, which finds its slot. During
 * play ApplyElapsed turns elapsed time into a loop and a position, and Traverse moves from
 * last_pos_ to there, stepping children through GotoInternal. last_loop_ and last_pos_ carry the
 * state between steps, so they have to be reset whenever the items are rewound.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>

#include "engine/Log.h"

namespace engine {

namespace {
// Positions closer than this count as equal, so frame steps that sum to a callback's time
// with float noise reach it in either direction.
constexpr double kEps = 1e-5;
}  // namespace

Sequence::Sequence() {
    // With Linear, MapPosition returns the position untouched.
    ease_.ease = Ease::Linear;
}

Sequence::~Sequence() = default;

// All refusals come before the first change, so a refused tween keeps its state.
bool Sequence::Adopt(const std::shared_ptr<Tween>& tween) {
    if (!tween || tween.get() == this) {
        Debug::LogWarning("Sequence: a null tween or the sequence itself can't be added");
        return false;
    }
    // Walks up the parents: if A holds B, B.Append(A) finds A here. Accepting it would make
    // stepping recurse without end.
    for (const Sequence* p = this; p; p = p->parent_)
        if (p == tween.get()) {
            Debug::LogWarning("Sequence: a sequence can't contain a sequence it is part of");
            return false;
        }
    if (!tween->active_ || tween->parent_) {
        Debug::LogWarning("Sequence: the tween was killed or is already inside a sequence; it was not added");
        return false;
    }
    // An endless child would make duration_ infinite and leave no position for a later Append.
    if (tween->loops_ < 0) {
        Debug::LogWarning(
            "Infinite loops aren't allowed inside a Sequence (only on the Sequence itself) and will be "
            "changed to 1");
        tween->loops_ = 1;
    }
    // From here on the tween ignores Kill, Pause and Complete from outside, and the item's pointer
    // keeps it alive once the registry drops it.
    tween->parent_ = this;
    tween->auto_kill_ = false;
    tween->playing_ = true;
    return true;
}

// upper_bound places an equal start after the existing ones, so items at one position run in the
// order they were added.
void Sequence::Place(Item item) {
    auto pos = std::upper_bound(items_.begin(), items_.end(), item.start,
                                [](double s, const Item& i) { return s < i.start; });
    items_.insert(pos, std::move(item));
}

std::shared_ptr<Sequence> Sequence::Insert(float atPosition, const std::shared_ptr<Tween>& tween) {
    if (!Adopt(tween)) return Chain(shared_from_this());
    double at = std::max(0.0f, atPosition);
    // The delay moves into the start and is then cleared, or it would count twice. Insert(1) with
    // delay 0.5 and length 2 starts at 1.5 and extends the timeline to 3.5.
    double start = at + tween->delay_;
    tween->delay_ = 0.0f;
    tween->delay_complete_ = true;
    Place({start, tween, nullptr});
    // Kept without the delay, so Join lines up with the requested position.
    last_insert_ = at;
    duration_ = static_cast<float>(std::max<double>(duration_, start + tween->FullDuration()));
    return Chain(shared_from_this());
}

std::shared_ptr<Sequence> Sequence::Append(const std::shared_ptr<Tween>& tween) {
    return Insert(duration_, tween);
}

std::shared_ptr<Sequence> Sequence::Join(const std::shared_ptr<Tween>& tween) {
    return Insert(static_cast<float>(last_insert_), tween);
}

std::shared_ptr<Sequence> Sequence::AppendInterval(float interval) {
    // No item is stored; the longer duration_ alone moves the next Append.
    duration_ += std::max(0.0f, interval);
    return Chain(shared_from_this());
}

std::shared_ptr<Sequence> Sequence::PrependInterval(float interval) {
    interval = std::max(0.0f, interval);
    // An equal shift keeps the list sorted.
    for (auto& item : items_) item.start += interval;
    last_insert_ += interval;
    duration_ += interval;
    return Chain(shared_from_this());
}

std::shared_ptr<Sequence> Sequence::AppendCallback(TweenCallback callback) {
    return InsertCallback(duration_, std::move(callback));
}

std::shared_ptr<Sequence> Sequence::InsertCallback(float atPosition, TweenCallback callback) {
    if (!callback) return Chain(shared_from_this());
    double at = std::max(0.0f, atPosition);
    Place({at, nullptr, std::move(callback)});
    duration_ = static_cast<float>(std::max<double>(duration_, at));
    return Chain(shared_from_this());
}

double Sequence::MapPosition(long long loop, double position) const {
    double t = IsBackwardLoop(loop) ? duration_ - position : position;
    if (ease_.ease == Ease::Linear && !ease_.curve && !ease_.function) return t;
    // Back and Elastic eases can leave 0 to 1, hence the clamp to the timeline.
    double eased = static_cast<double>(ease_.Evaluate(static_cast<float>(t), duration_)) * duration_;
    return std::clamp(eased, 0.0, static_cast<double>(duration_));
}

void Sequence::ApplyElapsed(double elapsed, bool internalCallbacks) {
    auto keep = shared_from_this();
    if (duration_ <= 0.0f) {
        // On an empty length everything sits at 0 and runs once; last_pos_ then blocks repeats
        // until a reset.
        if (last_pos_ < 0.0) {
            Traverse(-1.0, 0.0, internalCallbacks);
            last_pos_ = 0.0;
        }
        return;
    }
    auto [loop, pos] = Locate(elapsed);
    if (loop < last_loop_) ResetToStart();
    // A huge step over a short looping timeline: only the last loops matter.
    if (loop - last_loop_ > 1000) {
        // Going from loop 0 to 5000 resumes at 4999; callbacks of the skipped loops don't run.
        RewindItems(false);
        last_loop_ = loop - 1;
        last_pos_ = -1.0;
    }
    // Finishes each pending loop first, so a long step still reaches the items near a loop's end.
    while (last_loop_ < loop) {
        double end = IsBackwardLoop(last_loop_) ? 0.0 : static_cast<double>(duration_);
        Traverse(last_pos_, end, internalCallbacks);
        if (!active_) return;
        ++last_loop_;
        if (loop_type_ == LoopType::Yoyo) {
            last_pos_ = end;
        } else {
            // Passing false keeps start_fired_, so a child's OnStart isn't repeated on each loop.
            // The position -1 lets callbacks at 0 fire again.
            RewindItems(false);
            last_pos_ = -1.0;
        }
    }
    double target = MapPosition(loop, pos);
    Traverse(last_pos_, target, internalCallbacks);
    last_pos_ = target;
}

void Sequence::Traverse(double from, double to, bool callbacks) {
    if (from >= 0.0 && from == to) return;
    if (to >= from) {
        for (size_t i = 0; i < items_.size() && active_; ++i) {
            Item item = items_[i];  // callbacks may add items
            if (item.tween) {
                double len = item.tween->FullDuration();
                double s = item.start, e = s + len;
                if (to + kEps < s || from > e || (from >= e - kEps && item.tween->complete_)) continue;
                // The clamp finishes a tween that was jumped over: for one spanning 1 to 3, a step
                // to 5 gives 2, its full length.
                item.tween->GotoInternal(std::clamp(to - s, 0.0, len), callbacks);
            } else if (callbacks && from + kEps < item.start && item.start <= to + kEps) {
                Fire(item.callback);
            }
        }
    } else {
        for (size_t i = items_.size(); i-- > 0 && active_;) {
            if (i >= items_.size()) continue;
            Item item = items_[i];
            if (item.tween) {
                double len = item.tween->FullDuration();
                double s = item.start, e = s + len;
                if (from + kEps < s || to - kEps > e) continue;
                item.tween->GotoInternal(std::clamp(to - s, 0.0, len), callbacks);
            } else if (callbacks && to - kEps <= item.start && item.start < from - kEps) {
                Fire(item.callback);
            }
        }
    }
}

void Sequence::RewindItems(bool resetStarts) {
    // Goes backward so that, where several tweens write one value, the earliest writes last and
    // its start value remains.
    for (size_t i = items_.size(); i-- > 0;) {
        Tween* t = items_[i].tween.get();
        if (!t || !t->startup_done_) continue;
        t->ResetToStart();
        t->elapsed_ = 0.0;
        t->complete_ = false;
        if (resetStarts) t->start_fired_ = false;
    }
}

void Sequence::ResetToStart() {
    RewindItems(true);
    last_loop_ = 0;
    last_pos_ = -1.0;
}

// One dead target, even in a nested sequence, ends the whole sequence.
bool Sequence::TargetsDead() const {
    if (Tween::TargetsDead()) return true;
    for (const auto& item : items_)
        if (item.tween && item.tween->TargetsDead()) return true;
    return false;
}

void Sequence::OnKilled() {
    // Children die without their OnKill. The items stay in the list, as Traverse may be walking it
    // when a callback kills the sequence.
    for (auto& item : items_) {
        if (item.tween) item.tween->KillInternal(false);
        item.callback = nullptr;
    }
}

}  // namespace engine
