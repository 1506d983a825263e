#pragma once
// A marker component that templates carry; it has no behaviour.
#include "engine/Component.h"

class CoverToggle : public engine::MonoBehaviour {};
