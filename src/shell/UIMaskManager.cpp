/*
 * Switches the modal mask on and off and moves it among its siblings, doing nothing while no mask
 * transform is set.
 */
#include "shell/UIMaskManager.h"

#include "engine/GameObject.h"

void UIMaskManager::Awake() {
    _instance = this;
    if (_maskTransform) _maskImg = _maskTransform->gameObject()->GetComponent<engine::Image>();
}

void UIMaskManager::SetMaskActive(bool active) {
    if (_maskTransform) _maskTransform->gameObject()->SetActive(active);
}

void UIMaskManager::SetMaskSiblingIndex(int index) {
    if (_maskTransform) _maskTransform->SetSiblingIndex(index);
}
