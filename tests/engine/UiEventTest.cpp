/*
 * Checks how injected touches and mouse input become pointer and drag events on UI objects. Small
 * recorder behaviours append the calls they receive to one shared log, and tests compare that log
 * whole, so order and absence are checked along with presence. Input is queued first and takes
 * effect when a frame runs, so these tests inject, step a frame, then read the log or query the
 * event system. The hit tests need no frame: they ask the event system directly which graphic is
 * on top.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "support/EngineFixture.h"
#include "support/UiTestSupport.h"

using namespace engine;

namespace {

// Kept outside the recorders, so entries outlast the objects that wrote them. It has to be cleared
// before each new scenario because the tests compare its whole content.
std::vector<std::string> g_log;

class Recorder : public MonoBehaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler {
public:
    void OnPointerDown(PointerEventData&) override { Add("down"); }
    void OnPointerUp(PointerEventData&) override { Add("up"); }
    void OnPointerClick(PointerEventData& e) override { Add("click"); }
    void OnPointerEnter(PointerEventData&) override { Add("enter"); }
    void OnPointerExit(PointerEventData&) override { Add("exit"); }
    // Prefixes the object's name, as in "button:down", so a test can tell which object in the
    // hierarchy took a bubbled event.
    void Add(const std::string& what) { g_log.push_back(name() + ":" + what); }
};

class DragRecorder : public MonoBehaviour,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    void OnBeginDrag(PointerEventData& e) override { Add("begin", e); }
    void OnDrag(PointerEventData& e) override { Add("drag", e); }
    void OnEndDrag(PointerEventData& e) override { Add("end", e); }
    void Add(const std::string& what, const PointerEventData& e) {
        g_log.push_back(name() + ":" + what + "@" + std::to_string(static_cast<int>(e.position.x)));
    }
};

// Logs in Update, to pin that UI events come first in the frame.
class UpdateLogger : public MonoBehaviour {
public:
    void Update() override { g_log.push_back("update"); }
};

// An image of `size` centred at screen point `center` on a 1080 x 1920 canvas.
Image* MakeImage(const char* name, Transform* parent, Vector2 center, Vector2 size = {200, 200}) {
    return MakeRect(name, parent, center, size)->gameObject()->AddComponent<Image>();
}

// Queues press and release with no frame between. The event system still plays them one frame at a
// time: the press in the next frame, the release in the one after.
void Tap(int finger, Vector2 at) {
    Input::InjectTouch(finger, TouchPhase::Began, at);
    Input::InjectTouch(finger, TouchPhase::Ended, at);
}

std::string TopHit(Vector2 at) {
    auto hits = EventSystem::current()->RaycastAll(at);
    return hits.empty() ? "" : hits.front().gameObject->name();
}

}  // namespace

class UiEventTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_log.clear();
    }
};

TEST_F(UiEventTest, HitTestingTakesTheTopmostEligibleGraphic) {
    RectTransform* canvas = MakeCanvas();
    MakeImage("back", canvas, {500, 500}, {400, 400});
    Image* front = MakeImage("front", canvas, {500, 500});
    MakeImage("child", front->transform(), {560, 560}, {100, 100});
    // One row is a change to make, a point to test and the name expected on top. On both axes the
    // back covers 300 to 700, the front 400 to 600 and the child 510 to 610, so (500, 500) misses
    // the child and (560, 605) lies in the child but outside the front.
    struct Case {
        const char* what;
        std::function<void()> change;
        Vector2 at;
        const char* top;
    };
    const Case cases[] = {
        {"later sibling on top", [] {}, {500, 500}, "front"},
        {"child over its parent", [] {}, {560, 560}, "child"},
        {"outside the front", [] {}, {350, 350}, "back"},
        {"outside everything", [] {}, {900, 900}, ""},
        {"not a raycast target", [&] { front->SetRaycastTarget(false); }, {500, 500}, "back"},
        {"inactive", [&] { front->gameObject()->SetActive(false); }, {560, 560}, "back"},
        {"disabled graphic", [&] { front->SetEnabled(false); }, {500, 500}, "back"},
        {"group stops raycasts",
         [&] { front->gameObject()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); },
         {560, 560},
         "back"},
        {"transparent group still blocks",
         [&] { front->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0); },
         {500, 500},
         "front"},
        {"group that ignores its parents",
         [&] {
             // The front's group turns raycasts off for its child as well. The child's own group,
             // set to ignore its parents, lifts that, so the child is hit again.
             front->gameObject()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
             auto* g = GameObject::Find("child")->AddComponent<CanvasGroup>();
             g->SetIgnoreParentGroups(true);
         },
         {560, 560},
         "child"},
        {"child outside its parent", [] {}, {560, 605}, "child"},
        {"masked out", [&] { front->gameObject()->AddComponent<RectMask2D>(); }, {560, 605}, "back"},
    };
    // The rows share one scene with no frame between them, so each change is undone at once. In
    // the last row the rect mask cuts the child off at y 600, which is why (560, 605) falls
    // through to the back.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(TopHit(c.at), c.top);
        // Undo for the next case.
        front->SetRaycastTarget(true);
        front->SetEnabled(true);
        front->gameObject()->SetActive(true);
        // Searches the children too, since one row puts a group on the child. DestroyImmediate is
        // needed because a deferred Destroy would leave the component in force for the next row.
        for (auto* g : front->GetComponentsInChildren<CanvasGroup>(true)) Object::DestroyImmediate(g);
        if (auto* m = front->GetComponent<RectMask2D>()) Object::DestroyImmediate(m);
    }
}

TEST_F(UiEventTest, HigherSortingCanvasWinsHits) {
    RectTransform* low = MakeCanvas("low");
    MakeImage("lowImage", low, {500, 500});
    RectTransform* high = MakeCanvas("high");
    high->gameObject()->GetComponent<Canvas>()->SetSortingOrder(5);
    MakeImage("highImage", high, {500, 500});
    EXPECT_EQ(TopHit({500, 500}), "highImage");
    high->gameObject()->GetComponent<Canvas>()->SetSortingOrder(-1);
    EXPECT_EQ(TopHit({500, 500}), "lowImage");
    auto hits = EventSystem::current()->RaycastAll({500, 500});
    ASSERT_EQ(hits.size(), 2u);
    // The hit on the higher canvas comes first and carries the larger depth.
    EXPECT_GT(hits[0].depth, hits[1].depth);
}

TEST_F(UiEventTest, TapClicksTheHandlerBeforeUpdate) {
    RectTransform* canvas = MakeCanvas();
    Image* button = MakeImage("button", canvas, {300, 300});
    button->gameObject()->AddComponent<Recorder>();
    // The icon has no handler: its events bubble up to the button.
    MakeImage("icon", button->transform(), {300, 300}, {50, 50});
    GameObject::Create("logic")->AddComponent<UpdateLogger>();
    // Runs a frame before any input; the log is then cleared because UpdateLogger has already
    // written to it.
    Frame();
    g_log.clear();

    Tap(0, {300, 300});
    Frame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"button:enter", "button:down", "update"}));
    g_log.clear();
    // This frame takes the queued release. A lifted finger is no longer over anything, so an exit
    // follows the click.
    Frame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"button:up", "button:click", "button:exit", "update"}));

    // Released elsewhere: up but no click.
    g_log.clear();
    Input::InjectTouch(0, TouchPhase::Began, {300, 300});
    Frame();
    Input::InjectTouch(0, TouchPhase::Moved, {305, 300});
    Frame();
    // The release point is off the button: the pressed object still gets its up, but the click is
    // dropped.
    Input::InjectTouch(0, TouchPhase::Ended, {800, 800});
    Frame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"button:enter", "button:down", "update", "update", "button:up",
                                               "button:exit", "update"}));

    // A canceled touch releases without a click.
    g_log.clear();
    Input::InjectTouch(0, TouchPhase::Began, {300, 300});
    Input::InjectTouch(0, TouchPhase::Canceled, {300, 300});
    Frames(2);
    EXPECT_EQ(g_log, (std::vector<std::string>{"button:enter", "button:down", "update", "button:up",
                                               "button:exit", "update"}));

    // The mouse clicks the same way.
    g_log.clear();
    Input::InjectMouse(0, true, {300, 300});
    Input::InjectMouse(0, false, {300, 300});
    Frames(2);
    // Unlike a touch, the mouse is still over the button after the release, so no exit is logged.
    EXPECT_EQ(g_log, (std::vector<std::string>{"button:enter", "button:down", "update", "button:up",
                                               "button:click", "update"}));
}

TEST_F(UiEventTest, DragStartsPastTheThresholdAndCancelsTheClick) {
    RectTransform* canvas = MakeCanvas();
    Image* list = MakeImage("list", canvas, {500, 500}, {600, 600});
    // The drag handler sits on the parent and the click handler on the child, so a press goes to
    // the cell while a drag goes to the list.
    list->gameObject()->AddComponent<DragRecorder>();
    Image* cell = MakeImage("cell", list->transform(), {500, 500});
    cell->gameObject()->AddComponent<Recorder>();

    Input::InjectTouch(0, TouchPhase::Began, {500, 500});
    Frame();
    Input::InjectTouch(0, TouchPhase::Moved, {509, 500});  // 9 px: below the threshold
    Frame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"cell:enter", "cell:down"}));
    // Exactly 10 px from the press is enough to start a drag. In this one frame the list gets its
    // begin, the cell loses its press with an up, and the first drag follows.
    Input::InjectTouch(0, TouchPhase::Moved, {510, 500});
    Frame();
    Frame();  // a still finger sends no drag
    Input::InjectTouch(0, TouchPhase::Moved, {540, 500});
    Frame();
    Input::InjectTouch(0, TouchPhase::Ended, {540, 500});
    Frame();
    EXPECT_EQ(g_log,
              (std::vector<std::string>{"cell:enter", "cell:down", "list:begin@510", "cell:up",
                                        "list:drag@510", "list:drag@540", "list:end@540", "cell:exit"}));
    // The pointer's record can still be read after the release, with the drag flag reset and the
    // press position kept.
    const PointerEventData* data = EventSystem::current()->GetPointerData(0);
    ASSERT_NE(data, nullptr);
    EXPECT_FALSE(data->dragging);
    EXPECT_EQ(data->pressPosition, Vector2(500, 500));

    // A drag handler on the pressed object itself keeps its press through the drag.
    g_log.clear();
    // With the threshold raised to 50, the 40 px move does not become a drag, so the list logs
    // nothing and the cell gets its click.
    EventSystem::current()->SetPixelDragThreshold(50);
    Input::InjectTouch(0, TouchPhase::Began, {500, 500});
    Frame();
    Input::InjectTouch(0, TouchPhase::Moved, {540, 500});
    Frame();
    Input::InjectTouch(0, TouchPhase::Ended, {540, 500});
    Frame();
    EXPECT_EQ(g_log,
              (std::vector<std::string>{"cell:enter", "cell:down", "cell:up", "cell:click", "cell:exit"}));
}

TEST_F(UiEventTest, PointerOverUiByFingerAndForTheMouse) {
    RectTransform* canvas = MakeCanvas();
    MakeImage("panel", canvas, {200, 200});
    EventSystem* es = EventSystem::current();
    Input::InjectTouch(4, TouchPhase::Began, {200, 200});
    Input::InjectTouch(5, TouchPhase::Began, {900, 900});
    Frame();
    EXPECT_TRUE(es->IsPointerOverGameObject(4));
    EXPECT_FALSE(es->IsPointerOverGameObject(5));
    EXPECT_TRUE(es->IsPointerOverGameObject());  // the first touch
    // Id -1 stands for the mouse, so the finger on the panel does not count.
    EXPECT_FALSE(es->IsPointerOverGameObject(-1));
    Input::InjectTouch(4, TouchPhase::Ended, {200, 200});
    Frame();
    EXPECT_TRUE(es->IsPointerOverGameObject(4));  // still known in the frame it lifts
    Frame();
    EXPECT_FALSE(es->IsPointerOverGameObject(4));
    EXPECT_FALSE(es->IsPointerOverGameObject());  // now the first touch is finger 5
    Input::InjectTouch(5, TouchPhase::Ended, {900, 900});
    // The first frame handles the lift and the second forgets the finger. With no touches left,
    // the call without an id falls back to the mouse.
    Frames(2);

    Input::InjectMouseMove({210, 190});
    Frame();
    EXPECT_TRUE(es->IsPointerOverGameObject());
    EXPECT_TRUE(es->IsPointerOverGameObject(-1));
    Input::InjectMouseMove({10, 10});
    Frame();
    EXPECT_FALSE(es->IsPointerOverGameObject());

    // A disabled event system delivers nothing and sees nothing.
    es->SetEnabled(false);
    Input::InjectTouch(0, TouchPhase::Began, {200, 200});
    Frame();
    EXPECT_FALSE(es->IsPointerOverGameObject(0));
}

TEST_F(UiEventTest, DestroyedPressTargetIsSafe) {
    RectTransform* canvas = MakeCanvas();
    Image* button = MakeImage("button", canvas, {300, 300});
    button->gameObject()->AddComponent<Recorder>();
    Input::InjectTouch(0, TouchPhase::Began, {300, 300});
    Frame();
    Object::Destroy(button->gameObject());
    // Destroy is deferred, so a frame has to run before the button is gone. The log is then
    // cleared of the enter and down from the press, leaving only what the release might send.
    Frame();
    g_log.clear();
    Input::InjectTouch(0, TouchPhase::Ended, {300, 300});
    Frame();
    EXPECT_TRUE(g_log.empty());
}
