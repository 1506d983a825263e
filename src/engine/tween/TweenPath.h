#pragma once
// A path through waypoints for path tweens: straight segments or a Catmull-Rom spline that
// passes through every waypoint. Path tweens move at constant speed: the tween's eased
// fraction is a fraction of the path's length, mapped to the curve parameter through a table
// sampled `resolution` times per segment.
#include <vector>

#include "engine/Math.h"

namespace engine {

enum class PathType { Linear, CatmullRom };
// How a path tween orients its target; only Full3D paths are used and no tween orients yet.
enum class PathMode { Ignore, Full3D, TopDown2D, Sidescroller2D };

class TweenPath {
public:
    TweenPath() = default;
    // `waypoints` include the start point.
    TweenPath(PathType type, std::vector<Vector3> waypoints, int resolution = 10);

    // perc in [0, 1]. Raw: every segment takes an equal share; constant: a share of the length.
    Vector3 GetPoint(float perc, bool convertToConstantPerc = false) const;
    float ConvertToConstantPathPerc(float perc) const;
    float length() const { return length_; }
    const std::vector<Vector3>& waypoints() const { return wps_; }
    PathType type() const { return type_; }

private:
    Vector3 RawPoint(float perc) const;

    PathType type_ = PathType::Linear;
    std::vector<Vector3> wps_;
    Vector3 control_start_;
    Vector3 control_end_;
    std::vector<float> times_;    // raw parameter of each sample
    std::vector<float> lengths_;  // length from the start to each sample
    float length_ = 0.0f;
};

}  // namespace engine
