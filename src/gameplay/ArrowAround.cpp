/*
 * Update applies the turn without delta time, so the speed follows the frame rate.
 */
#include "gameplay/ArrowAround.h"

#include "engine/Transform.h"

void ArrowAround::Update() {
    transform()->Rotate(engine::Vector3::forward(), 1.0f, engine::Space::Self);
}
