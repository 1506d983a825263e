#pragma once
// Drawn icons for sprites whose name says what they show: a coin, a chest, a flag, a head (an avatar), a
// star or a lock. Anything else has none and is drawn as a plain panel.
#include <map>
#include <string>
#include <utility>

#include "engine/render/Raster.h"

namespace engine::render {

enum class Icon { None, Coin, Chest, Flag, Head, Star, Lock };

// The icon a sprite name suggests (case does not matter).
Icon IconForName(const std::string& name);
// The icon as a shape over a square of `side` local units, tinted.
ShapeFn IconShape(Icon icon, float side, const Color& tint);

// Icons drawn once per size (white, coverage in alpha), to be tinted when blitted.
class IconCache {
public:
    const PixelBuffer& Get(Icon icon, int side);

private:
    std::map<std::pair<int, int>, PixelBuffer> icons_;
};

}  // namespace engine::render
