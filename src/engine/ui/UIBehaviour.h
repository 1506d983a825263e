#pragma once
// Base of the UI components: a MonoBehaviour that lives on a RectTransform.
#include "engine/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class UIBehaviour : public MonoBehaviour {
public:
    // Null when the object has a plain Transform.
    RectTransform* rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }
    bool IsActive() const { return IsAlive() && isActiveAndEnabled(); }
};

}  // namespace engine
