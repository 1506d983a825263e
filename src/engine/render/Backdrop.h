#pragma once
// The sky and ground a scene asks the software renderer to draw behind it (a range carries one on its
// root). The first active and enabled one met in the scene wins; without one the renderer draws its
// default meadow under a blue sky, the colours below.
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Backdrop : public MonoBehaviour {
public:
    Color horizon{0.80f, 0.88f, 0.95f};
    Color zenith{0.33f, 0.56f, 0.86f};
    // The ground in lanes 2.5 m wide, one colour every other lane.
    Color ground{0.33f, 0.54f, 0.24f};
    Color groundAlt{0.36f, 0.58f, 0.26f};
    // What the ground fades to far away.
    Color haze{0.72f, 0.80f, 0.78f};
};

}  // namespace engine
