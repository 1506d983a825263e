/*
 * Turns each frame's touches or mouse state into handler calls on UI objects. Process keeps one
 * Pointer per finger id, or one for the mouse, across frames; for each it updates position and
 * delta, hit-tests through Raycast, then runs the press, move and drag steps in that order, with a
 * lifted touch stopping after the press step. The steps share state through PointerEventData. Hit
 * tests walk a draw list cached by scene version. Handlers may change the scene between steps, so
 * targets are kept as handles and fetched again with Get().
 */
#include "engine/ui/EventSystem.h"

#include "engine/SceneVersion.h"

#include <algorithm>

#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UISystems.h"

namespace engine {

namespace {
constexpr int kMouseId = -1;

// For each object from a upward, scans b's whole parent chain, so the first match is the deepest
// shared object. An object counts as its own ancestor: if b lies below a, the result is a. Null
// when either is null or the chains never meet.
GameObject* FindCommonRoot(GameObject* a, GameObject* b) {
    if (!a || !b) return nullptr;
    for (GameObject* x = a; x; x = x->parent())
        for (GameObject* y = b; y; y = y->parent())
            if (x == y) return x;
    return nullptr;
}

bool ShouldStartDrag(const Vector2& press, const Vector2& now, float threshold, bool useThreshold) {
    if (!useThreshold) return true;
    // Comparing squares avoids a square root. With threshold 10, a move of (6, 8) gives 36 + 64 =
    // 100, which meets 100 and starts the drag.
    return (press - now).sqrMagnitude() >= threshold * threshold;
}
}  // namespace

// Created on first use and not deleted. An engine reset clears its state through the hook instead
// of replacing it, so the returned pointer stays usable.
EventSystem* EventSystem::current() {
    static EventSystem* instance = [] {
        auto* es = new EventSystem();
        Engine::AddResetHook([es] { es->Clear(); });
        return es;
    }();
    return instance;
}

void EventSystem::Clear() {
    pointers_.clear();
    selected_.Reset();
    enabled_ = true;
    drag_threshold_ = 10;
}

const PointerEventData* EventSystem::GetPointerData(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second.data;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.over;
}

bool EventSystem::IsPointerOverGameObject() const {
    // While touches exist, only the first one is asked, even if the mouse also has an entry. A
    // pointer without an entry counts as not over anything.
    if (Input::touchCount() > 0) return IsPointerOverGameObject(Input::GetTouch(0).fingerId);
    return IsPointerOverGameObject(kMouseId);
}

namespace {
// The draw list of the last hit test, reused while the scene is unchanged: everything a hit depends on
// (poses, sizes, activation, components, raycast switches, masks, the screen) bumps the scene version.
struct HitList {
    uint64_t version = 0;
    std::vector<DrawItem> items;
};

// The reference points into the static cache and its contents are replaced by the next call that
// sees a new scene version. RaycastAll runs no event handlers while walking the list, so handlers
// can't change it midway.
const std::vector<DrawItem>& CurrentHitList() {
    static HitList cache;
    if (cache.version != SceneVersion::value) {
        cache.items = UI::BuildScreenDrawList();
        cache.version = SceneVersion::value;
    }
    return cache.items;
}

bool Contains(const DrawItem& item, const Vector2& p) {
    const auto& c = item.corners;
    // Corners run bottom-left, top-left, top-right, bottom-right, so an upright rectangle has
    // equal x in 0 and 1 and in 2 and 3, and equal y in 0 and 3 and in 1 and 2. Its screen bounds
    // are then the shape itself.
    bool axisAligned = c[0].x == c[1].x && c[2].x == c[3].x && c[0].y == c[3].y && c[1].y == c[2].y;
    if (axisAligned) return item.screenRect.Contains(p);
    const Rect& b = item.screenRect;
    // For a rotated shape the bounds only reject cheaply: their corners lie outside the shape, so
    // points inside them still need the exact test.
    if (p.x < b.xMin() || p.x > b.xMax() || p.y < b.yMin() || p.y > b.yMax()) return false;
    return RectTransformUtility::RectangleContainsScreenPoint(item.graphic->rectTransform(), p);
}
}  // namespace

void EventSystem::RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const {
    results.clear();
    const Vector2 p = data.position;
    const auto& list = CurrentHitList();
    // The list is bottom first, so walking it backwards puts the topmost hit at the front of the
    // results, which Raycast relies on.
    for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
        const DrawItem& item = list[i];
        if (!item.raycastTarget || !item.blocksRaycasts || !item.graphic) continue;
        if (item.hasClip && !item.clipRect.Contains(p)) continue;
        // Culling is asked of the renderer now, not read from the cached item. The item's visible
        // flag isn't consulted, so a zero group alpha alone doesn't stop a hit.
        if (item.graphic->canvasRenderer().cull()) continue;
        if (!Contains(item, p)) continue;
        RaycastResult r;
        r.gameObject = item.gameObject;
        r.graphic = item.graphic;
        r.depth = i;
        r.sortingOrder = item.canvas ? item.canvas->sortingOrder() : 0;
        r.screenPosition = p;
        results.push_back(r);
    }
}

std::vector<RaycastResult> EventSystem::RaycastAll(const Vector2& screenPosition) const {
    PointerEventData data;
    data.position = screenPosition;
    std::vector<RaycastResult> results;
    RaycastAll(data, results);
    return results;
}

void EventSystem::Raycast(Pointer& p) {
    std::vector<RaycastResult> hits;
    RaycastAll(p.data, hits);
    // A miss stores an empty result, so the previous frame's target isn't carried over.
    p.data.pointerCurrentRaycast = hits.empty() ? RaycastResult() : hits.front();
    p.over = !hits.empty();
}

void EventSystem::Process() {
    // Released pointers survive until here so that queries later in their last frame still find
    // them. This runs even while disabled.
    std::erase_if(pointers_, [](const auto& e) { return e.second.released; });
    if (!enabled_) return;

    int n = Input::touchCount();
    if (n > 0) {
        std::vector<Touch> touches = Input::touches();
        // Touches that vanished without an end (a reset of the input) are dropped.
        std::erase_if(pointers_, [&](const auto& e) {
            if (e.first == kMouseId) return false;
            return std::none_of(touches.begin(), touches.end(),
                                [&](const Touch& t) { return t.fingerId == e.first; });
        });
        for (const Touch& t : touches) {
            bool pressed = t.phase == TouchPhase::Began;
            bool canceled = t.phase == TouchPhase::Canceled;
            bool released = canceled || t.phase == TouchPhase::Ended;
            auto [it, fresh] = pointers_.try_emplace(t.fingerId);
            Pointer& p = it->second;
            PointerEventData& d = p.data;
            // Starting a new pointer at its current position makes its first delta zero instead of
            // a jump from the origin.
            if (fresh) {
                d.pointerId = t.fingerId;
                d.position = t.position;
            }
            d.Reset();
            d.delta = pressed ? Vector2::zero() : t.position - d.position;
            d.position = t.position;
            d.button = PointerEventData::InputButton::Left;
            // The hit test has to come first, since the press and move steps take their target
            // from its result.
            Raycast(p);
            ProcessPress(d, pressed, released, canceled, true);
            // ProcessPress has already sent the exits for a lifted finger; a move step here would
            // enter the object under it again.
            if (!released) {
                ProcessMove(d);
                ProcessDrag(d);
            } else {
                p.released = true;
            }
        }
        return;
    }
    // No touches: touch pointers are gone; the mouse is processed when there is one.
    std::erase_if(pointers_, [](const auto& e) { return e.first != kMouseId; });
    if (!Input::mousePresent()) return;
    auto [it, fresh] = pointers_.try_emplace(kMouseId);
    Pointer& p = it->second;
    PointerEventData& d = p.data;
    Vector3 mp = Input::mousePosition();
    Vector2 pos(mp.x, mp.y);
    if (fresh) {
        d.pointerId = kMouseId;
        d.position = pos;
    }
    d.Reset();
    d.delta = pos - d.position;
    d.position = pos;
    d.button = PointerEventData::InputButton::Left;
    Raycast(p);
    ProcessPress(d, Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0), false, false);
    // Unlike a lifted finger, the mouse goes on hovering after its button is released, so it is
    // moved every time.
    ProcessMove(d);
    ProcessDrag(d);
}

// The press part runs before the release part, so when both flags are set in one call the object
// gets down, up and possibly a click.
void EventSystem::ProcessPress(PointerEventData& d, bool pressed, bool released, bool canceled, bool touch) {
    GameObject* over = d.pointerCurrentRaycast.gameObject.Get();
    if (pressed) {
        d.eligibleForClick = true;
        d.delta = Vector2::zero();
        d.dragging = false;
        d.useDragThreshold = true;
        d.pressPosition = d.position;
        d.pointerPressRaycast = d.pointerCurrentRaycast;
        if (d.pointerEnter.Get() != over) HandlePointerExitAndEnter(d, over);

        GameObject* newPressed =
            ExecuteEvents::ExecuteHierarchy(over, d, &IPointerDownHandler::OnPointerDown);
        // Without a down handler, the nearest click handler becomes the press target, so the
        // release can still match it and click.
        if (!newPressed) newPressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
        float time = Time::unscaledTime();
        if (newPressed && newPressed == d.lastPress.Get()) {
            // Time is measured from press to press on the same object. Presses at 1.0, 1.2 and 1.6
            // seconds count 1, 2 and then 1 again, because the last gap is 0.4.
            d.clickCount = (time - d.clickTime < 0.3f) ? d.clickCount + 1 : 1;
        } else {
            d.clickCount = 1;
        }
        d.pointerPress = newPressed;
        d.rawPointerPress = over;
        d.lastPress = newPressed;
        d.clickTime = time;
        d.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
        if (GameObject* drag = d.pointerDrag.Get())
            ExecuteEvents::Execute(drag, d, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
    }
    if (released) {
        GameObject* press = d.pointerPress.Get();
        ExecuteEvents::Execute(press, d, &IPointerUpHandler::OnPointerUp);
        // The click handler is looked up from what is under the pointer now. Pressing a button's
        // label and releasing on its background both resolve to the button, so it clicks.
        GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
        if (!canceled && press && press == clickHandler && d.eligibleForClick)
            ExecuteEvents::Execute(press, d, &IPointerClickHandler::OnPointerClick);
        d.eligibleForClick = false;
        d.pointerPress.Reset();
        d.rawPointerPress.Reset();
        if (GameObject* drag = d.pointerDrag.Get(); drag && d.dragging)
            ExecuteEvents::Execute(drag, d, &IEndDragHandler::OnEndDrag);
        d.dragging = false;
        d.pointerDrag.Reset();
        if (touch) {
            // A lifted finger leaves whatever it was over.
            HandlePointerExitAndEnter(d, nullptr);
        } else if (over != d.pointerEnter.Get()) {
            // Leaving completely before entering means that ancestors shared by the old and new
            // objects get an exit and an enter as well.
            HandlePointerExitAndEnter(d, nullptr);
            HandlePointerExitAndEnter(d, over);
        }
    }
}

void EventSystem::ProcessMove(PointerEventData& d) {
    HandlePointerExitAndEnter(d, d.pointerCurrentRaycast.gameObject.Get());
}

void EventSystem::ProcessDrag(PointerEventData& d) {
    GameObject* drag = d.pointerDrag.Get();
    if (!d.IsPointerMoving() || !drag) return;
    if (!d.dragging && ShouldStartDrag(d.pressPosition, d.position, static_cast<float>(drag_threshold_),
                                       d.useDragThreshold)) {
        ExecuteEvents::Execute(drag, d, &IBeginDragHandler::OnBeginDrag);
        d.dragging = true;
    }
    if (!d.dragging) return;
    // When another object takes the drag, the pressed one gets its up now and loses the click. If
    // one object handles both, the press is kept and the release may still click. On later frames
    // the press is already null, which Execute ignores.
    if (d.pointerPress.Get() != d.pointerDrag.Get()) {
        ExecuteEvents::Execute(d.pointerPress.Get(), d, &IPointerUpHandler::OnPointerUp);
        d.eligibleForClick = false;
        d.pointerPress.Reset();
        d.rawPointerPress.Reset();
    }
    // Fetched again because the begin and up handlers above may have destroyed the drag target.
    if (GameObject* g = d.pointerDrag.Get()) ExecuteEvents::Execute(g, d, &IDragHandler::OnDrag);
}

// Moves the hover from d.pointerEnter to newEnter, where null means leaving everything. If the old
// target is gone, the objects still listed in hovered get their exits first, then the new chain is
// entered from scratch.
void EventSystem::HandlePointerExitAndEnter(PointerEventData& d, GameObject* newEnter) {
    if (!newEnter || !d.pointerEnter.Get()) {
        // Handlers receive d and could alter hovered, so a copy is walked.
        auto hovered = d.hovered;
        for (auto& h : hovered) ExecuteEvents::Execute(h.Get(), d, &IPointerExitHandler::OnPointerExit);
        d.hovered.clear();
        if (!newEnter) {
            d.pointerEnter.Reset();
            return;
        }
    }
    if (d.pointerEnter.Get() == newEnter) return;
    // Objects from the common root upward stay hovered and hear nothing: going from one child of a
    // panel to its sibling exits the first and enters the second, but not the panel.
    GameObject* common = FindCommonRoot(d.pointerEnter.Get(), newEnter);
    if (GameObject* old = d.pointerEnter.Get()) {
        for (GameObject* g = old; g && g != common; g = g->parent()) {
            ExecuteEvents::Execute(g, d, &IPointerExitHandler::OnPointerExit);
            std::erase_if(d.hovered, [g](const Handle<GameObject>& h) { return h.Raw() == g; });
        }
    }
    d.pointerEnter = newEnter;
    for (GameObject* g = newEnter; g && g != common; g = g->parent()) {
        ExecuteEvents::Execute(g, d, &IPointerEnterHandler::OnPointerEnter);
        d.hovered.push_back(g);
    }
}

}  // namespace engine
