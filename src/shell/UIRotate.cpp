/*
 * Caches the transform at Start; Update does nothing until it is set.
 */
#include "shell/UIRotate.h"

#include "engine/Transform.h"

void UIRotate::Start() {
    myTransform = transform();
}

void UIRotate::Update() {
    if (myTransform) myTransform->Rotate(engine::Vector3::forward(), -speed, engine::Space::Self);
}
