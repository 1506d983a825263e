#pragma once
// The software renderer's own pictures, which a sprite's look (SpriteLook.h) names: pictures in their own
// colours (a coin, a chest, a flag, a head, a star, a lock, cash, a pointing hand, a reticle, an arrow) and
// one-colour symbols (pause, back, play, retry, menu, settings, mail, bow, target, cart, trophy, close,
// video, exit); and the look's stripes and shapes as a shape to paint.
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/SpriteLook.h"
#include "engine/render/Painter.h"

namespace engine::render {

enum class Icon {
    None,
    Coin,
    Chest,
    Flag,
    Head,
    Star,
    Lock,
    Cash,
    Hand,
    Reticle,
    Arrow,
    Pause,
    Back,
    Play,
    Retry,
    Menu,
    Settings,
    Mail,
    Bow,
    Target,
    Cart,
    Trophy,
    Close,
    Video,
    Exit,
};

// The picture a look's icon or symbol layer names ("coin", "pause"); None for a name it does not know.
Icon IconNamed(const std::string& name);

// The icon as a shape over a square of `side` local units, tinted.
ShapeFn IconShape(Icon icon, float side, const Color& tint);

// The stripes and shapes of a look (SpriteLook.h) over a `width` x `height` rect, composed in order and
// tinted. Layers of other kinds are skipped.
ShapeFn LookShapes(std::vector<const LookLayer*> layers, float width, float height, const Color& tint);
// Where those layers are flat (ShapeFlatFn), whatever the tint.
ShapeFlatFn LookShapesFlat(const std::vector<const LookLayer*>& layers, float width, float height);

// Icons drawn once per size (coverage in alpha), in their colours or grey, to be tinted when blitted. The
// band threads share it: Get may be called from any of them, and what it returns stays in place.
class IconCache {
public:
    const PixelBuffer& Get(Icon icon, int side, bool gray = false);

private:
    std::mutex mutex_;
    std::map<std::tuple<int, int, bool>, PixelBuffer> icons_;
};

}  // namespace engine::render
