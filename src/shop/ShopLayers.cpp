// The layers of the shop's item previews, which the preview cameras draw apart from the range.
#include "engine/GameObject.h"

namespace {

[[maybe_unused]] const bool kShopLayers = [] {
    engine::LayerMask::Define(9, "shop1");
    engine::LayerMask::Define(10, "shop2");
    return true;
}();

}  // namespace
