#pragma once
// What a renderer needs to draw the UI, in draw order: the hierarchy depth first, each
// object's graphic before its children. Inactive objects and disabled graphics are left
// out; graphics faded out by canvas groups stay in, marked invisible.
#include <array>
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/ui/Material.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;

struct DrawItem {
    Graphic* graphic = nullptr;  // valid until the end of the frame
    GameObject* gameObject = nullptr;
    Canvas* canvas = nullptr;  // the sorting canvas drawing it
    std::array<Vector3, 4>
        corners;      // world (= screen) corners: bottom-left, top-left, top-right, bottom-right
    Rect screenRect;  // bounds of the corners
    Color color;      // graphic colour x renderer colour, alpha x group alpha
    float groupAlpha = 1.0f;
    bool visible = true;  // false: group alpha 0, culled, or a hidden mask graphic
    bool hasClip = false;
    Rect clipRect;  // screen space, when hasClip
    bool raycastTarget = true;
    bool blocksRaycasts = true;  // from the canvas groups
    std::shared_ptr<Material> material;
    int depth = 0;  // index in its canvas's list
};

namespace UI {
// One sorting canvas (a root canvas or a nested one overriding sorting): its objects,
// without nested sorting canvases.
std::vector<DrawItem> BuildDrawList(const Canvas* canvas);
// Every sorting canvas, bottom first (see Canvas::SortedCanvases).
std::vector<DrawItem> BuildScreenDrawList();
}  // namespace UI

}  // namespace engine
