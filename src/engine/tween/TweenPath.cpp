/*
 * Turns waypoints into a line or spline that can be followed at constant speed. The constructor
 * walks the curve once and stores the running length next to the raw percentage of each sample.
 * GetPoint uses that table to turn a share of the distance into a raw percentage, which RawPoint
 * evaluates. The control points must be set before the walk, because RawPoint reads them.
 */
#include "engine/tween/TweenPath.h"

#include <algorithm>
#include <cmath>

namespace engine {

TweenPath::TweenPath(PathType type, std::vector<Vector3> waypoints, int resolution)
    : type_(type), wps_(std::move(waypoints)) {
    // Keeps at least one point, so the reads of the first and last waypoint stay valid.
    if (wps_.empty()) wps_.push_back(Vector3::zero());
    size_t n = wps_.size();
    if (n >= 2) {
        // Open-path control points: the second waypoint before the start, the last segment
        // extended past the end.
        control_start_ = wps_[1];
        // Last waypoints at 4 and 10 on an axis put this point at 16.
        control_end_ = wps_[n - 1] + (wps_[n - 1] - wps_[n - 2]);
    }
    int segments = static_cast<int>(n) - 1;
    if (segments <= 0) {
        times_ = {0.0f};
        lengths_ = {0.0f};
        return;
    }
    // Sampled finer than the resolution asks: the table is read linearly between samples,
    // and the speed along a spline changes within a subdivision.
    int perSegment = type_ == PathType::Linear ? 1 : std::max(1, resolution) * 8;
    int samples = segments * perSegment;
    times_.resize(static_cast<size_t>(samples) + 1);
    lengths_.resize(static_cast<size_t>(samples) + 1);
    Vector3 prev = wps_[0];
    times_[0] = 0.0f;
    lengths_[0] = 0.0f;
    double total = 0.0;
    for (int i = 1; i <= samples; ++i) {
        float perc = static_cast<float>(i) / static_cast<float>(samples);
        // Takes the stored waypoint at segment ends, so rounding in perc cannot shift it.
        Vector3 p = i % perSegment == 0 ? wps_[static_cast<size_t>(i / perSegment)] : RawPoint(perc);
        total += Vector3::Distance(prev, p);
        times_[static_cast<size_t>(i)] = perc;
        lengths_[static_cast<size_t>(i)] = static_cast<float>(total);
        prev = p;
    }
    length_ = static_cast<float>(total);
}

Vector3 TweenPath::RawPoint(float perc) const {
    size_t n = wps_.size();
    if (n == 1) return wps_[0];
    perc = std::clamp(perc, 0.0f, 1.0f);
    int sections = static_cast<int>(n) - 1;
    // The min keeps perc 1 in the last section with u = 1, instead of reading past the final
    // waypoint.
    int section = std::min(static_cast<int>(std::floor(perc * static_cast<float>(sections))), sections - 1);
    float u = perc * static_cast<float>(sections) - static_cast<float>(section);
    const Vector3& b = wps_[static_cast<size_t>(section)];
    const Vector3& c = wps_[static_cast<size_t>(section) + 1];
    if (type_ == PathType::Linear) return Vector3::LerpUnclamped(b, c, u);
    const Vector3& a = section == 0 ? control_start_ : wps_[static_cast<size_t>(section) - 1];
    const Vector3& d =
        static_cast<size_t>(section) + 2 >= n ? control_end_ : wps_[static_cast<size_t>(section) + 2];
    float u2 = u * u, u3 = u2 * u;
    // Catmull-Rom: u = 0 gives b and u = 1 gives c, so the curve passes through the waypoints.
    return 0.5f * ((-a + 3.0f * b - 3.0f * c + d) * u3 + (2.0f * a - 5.0f * b + 4.0f * c - d) * u2 +
                   (-a + c) * u + 2.0f * b);
}

float TweenPath::ConvertToConstantPathPerc(float perc) const {
    if (length_ <= 0.0f) return perc;
    if (perc <= 0.0f) return 0.0f;
    if (perc >= 1.0f) return 1.0f;
    float target = perc * length_;
    // Finds the first sample beyond the target length. For a linear path through 0, 1 and 4, perc
    // 0.5 means length 2, a third of the way from 1 to 4, which gives about 0.667.
    auto it = std::upper_bound(lengths_.begin(), lengths_.end(), target);
    if (it == lengths_.end()) return 1.0f;
    size_t i = static_cast<size_t>(it - lengths_.begin());
    if (i == 0) return 0.0f;
    float l0 = lengths_[i - 1], l1 = lengths_[i];
    float f = l1 > l0 ? (target - l0) / (l1 - l0) : 0.0f;
    return times_[i - 1] + (times_[i] - times_[i - 1]) * f;
}

Vector3 TweenPath::GetPoint(float perc, bool convertToConstantPerc) const {
    if (convertToConstantPerc) perc = ConvertToConstantPathPerc(perc);
    // Ends exactly on the last waypoint, without spline rounding.
    if (perc >= 1.0f) return wps_.back();
    return RawPoint(perc);
}

}  // namespace engine
