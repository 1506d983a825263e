/*
 * Drives the UI widgets through injected touches and checks what a player would notice: values,
 * callbacks, tints, content positions and which object a point hits. Each case builds its own
 * canvas and widgets, injects touches for finger 0 and steps the engine at a fixed 1/60 s, because
 * injected input takes effect only when a frame runs. Positions are in canvas units with the
 * screen centre at {540, 960}, so expected results can be worked out from centres and sizes. State
 * carries over within a case, so later checks often depend on the value or position an earlier
 * step left.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "support/EngineFixture.h"
#include "support/UiTestSupport.h"

using namespace engine;

namespace {

// The Image goes on before the control, so it is already on the object when T is added. It gives
// raycasts something to hit, and the button tests read their tint from it through image().
template <class T>
T* MakeControl(const char* name, Transform* parent, Vector2 center, Vector2 size = {200, 100}) {
    RectTransform* rt = MakeRect(name, parent, center, size);
    rt->gameObject()->AddComponent<Image>();
    return rt->gameObject()->AddComponent<T>();
}

// Press and lift are both injected before a frame runs, so the held state cannot be checked from
// outside; tests that need it inject the touches themselves. Two frames follow, so callers can
// check the outcome at once.
void Tap(Vector2 at) {
    Input::InjectTouch(0, TouchPhase::Began, at);
    Input::InjectTouch(0, TouchPhase::Ended, at);
    engine::Engine::Step(1.0f / 60.0f);
    engine::Engine::Step(1.0f / 60.0f);
}

// Drags finger 0 from `from` by `step` per frame for `frames` frames, then lifts it.
void Drag(Vector2 from, Vector2 step, int frames) {
    // The press gets a frame of its own at the starting point, so the moves that follow are
    // measured from there. The total travel is step times frames: 31 steps of -10 from x = 700 end
    // at 390.
    Input::InjectTouch(0, TouchPhase::Began, from);
    engine::Engine::Step(1.0f / 60.0f);
    Vector2 at = from;
    for (int i = 0; i < frames; ++i) {
        at += step;
        Input::InjectTouch(0, TouchPhase::Moved, at);
        engine::Engine::Step(1.0f / 60.0f);
    }
    // The lift is injected at the last moved position, so the release itself adds no travel.
    Input::InjectTouch(0, TouchPhase::Ended, at);
    engine::Engine::Step(1.0f / 60.0f);
}

// A scroll view whose base drag handlers are extended, as a paged view does.
class PagedView : public ScrollRect {
public:
    float releaseVelocity = 0.0f;
    int begins = 0;
    void OnBeginDrag(PointerEventData& e) override {
        ScrollRect::OnBeginDrag(e);
        ++begins;
    }
    void OnEndDrag(PointerEventData& e) override {
        // The base handler runs first, so velocity() is read as the base leaves it at the release,
        // before a later frame can slow it.
        ScrollRect::OnEndDrag(e);
        releaseVelocity = velocity().x;
    }
};

// Plain pointers to components that live in the scene; the struct owns neither.
struct ScrollFixture {
    PagedView* scroll;
    RectTransform* content;
};

// A 400 x 400 view at the screen centre over a 1200 x 400 content whose left edge starts
// at the view's left edge.
ScrollFixture MakeScroll(Transform* canvas) {
    // The view spans x from 340 to 740, which decides the touch points used below: 600 lies inside
    // it and 900 outside.
    RectTransform* view = MakeRect("scroll", canvas, {540, 960}, {400, 400});
    auto* scroll = view->gameObject()->AddComponent<PagedView>();
    RectTransform* viewport = UI::CreateObject("viewport", view);
    viewport->StretchToParent();
    viewport->gameObject()->AddComponent<Image>();
    viewport->gameObject()->AddComponent<RectMask2D>();
    RectTransform* content = UI::CreateObject("content", viewport);
    // With both anchors and the pivot at the top left, an anchored x of 0 puts the content's left
    // edge on the view's. Scrolling towards the end makes x negative, down to -(1200 - 400) =
    // -800.
    content->SetAnchorMin({0, 1});
    content->SetAnchorMax({0, 1});
    content->SetPivot({0, 1});
    content->SetSizeDelta({1200, 400});
    content->SetAnchoredPosition({0, 0});
    content->gameObject()->AddComponent<Image>();
    scroll->SetContent(content);
    scroll->SetViewport(viewport);
    scroll->SetVertical(false);
    return {scroll, content};
}

}  // namespace

class UiWidgetTest : public EngineTest {};

TEST_F(UiWidgetTest, ATintFollowsTheTouchStateOfTheGroupsAbove) {
    RectTransform* canvas = MakeCanvas();
    auto* button = MakeControl<Button>("ok", canvas, {300, 300});
    auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
    // Expected tints are computed from the button's own colour block, so the checks hold if the
    // default colours change.
    const Color normal = button->colors().normalColor * button->colors().colorMultiplier;
    const Color disabled = button->colors().disabledColor * button->colors().colorMultiplier;
    Frame();
    EXPECT_EQ(button->image()->canvasRenderer().GetColor(), normal);
    // Only the group on the canvas changes; the button's own flag stays on. The grey must
    // therefore come from the groups above it.
    group->SetInteractable(false);  // a window paused under another
    Frame();
    EXPECT_EQ(button->image()->canvasRenderer().GetColor(), disabled);
    group->SetInteractable(true);  // and resumed: no touch needed to drop the grey
    Frame();
    EXPECT_EQ(button->image()->canvasRenderer().GetColor(), normal);
}

// Hidden and shown again, moved and changed while hidden: a control's touch state follows the groups it
// sits under at each step, never what they were when it was last asked.
TEST_F(UiWidgetTest, TheTouchStateFollowsTheGroupsAcrossHidingMovingAndChangesWhileHidden) {
    RectTransform* canvas = MakeCanvas();
    RectTransform* panel = MakeRect("panel", canvas, {300, 300}, {400, 400});
    RectTransform* other = MakeRect("other", canvas, {700, 300}, {400, 400});
    auto* button = MakeControl<Button>("ok", panel, {300, 300});
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    auto* otherGroup = other->gameObject()->AddComponent<CanvasGroup>();
    // The second panel's group is off from the start, so moving the button under it must change
    // the answer without any further call on a group.
    otherGroup->SetInteractable(false);
    const Color normal = button->colors().normalColor * button->colors().colorMultiplier;
    const Color disabled = button->colors().disabledColor * button->colors().colorMultiplier;
    Frame();
    EXPECT_TRUE(button->IsInteractable());
    // The group changes while its panel is inactive, so the button has to take the new state into
    // account on being shown. No frame runs before the checks, so both the answer and the tint
    // must be right at once.
    panel->gameObject()->SetActive(false);
    group->SetInteractable(false);
    panel->gameObject()->SetActive(true);
    EXPECT_FALSE(button->IsInteractable());
    EXPECT_EQ(button->image()->canvasRenderer().GetColor(), disabled);
    group->SetInteractable(true);
    EXPECT_TRUE(button->IsInteractable());
    panel->gameObject()->SetActive(false);
    // The first panel's group is on again by now, so a refusal after the move can come only from
    // the new parent's group.
    button->transform()->SetParent(other, false);
    panel->gameObject()->SetActive(true);
    EXPECT_FALSE(button->IsInteractable());
    button->gameObject()->SetActive(false);
    // The group's component is disabled while its interactable flag stays false: a disabled group
    // must not count at all.
    otherGroup->SetEnabled(false);
    button->gameObject()->SetActive(true);
    EXPECT_TRUE(button->IsInteractable());
    EXPECT_EQ(button->image()->canvasRenderer().GetColor(), normal);
}

TEST_F(UiWidgetTest, ButtonClicksThroughInjectedTouches) {
    RectTransform* canvas = MakeCanvas();
    auto* button = MakeControl<Button>("ok", canvas, {300, 300});
    int clicks = 0;
    int id = button->onClick.AddListener([&] { ++clicks; });

    // The button covers x 200 to 400 and y 250 to 350, so this point is off centre but inside. A
    // frame between press and lift is what makes the Pressed state visible.
    Input::InjectTouch(0, TouchPhase::Began, {310, 290});
    Frame();
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Pressed);
    EXPECT_NE(button->image()->canvasRenderer().GetColor(), Color::white());
    Input::InjectTouch(0, TouchPhase::Ended, {310, 290});
    Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Normal);

    button->SetInteractable(false);
    Tap({300, 300});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Disabled);
    button->SetInteractable(true);
    auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
    // The button's own flag was just turned on again, so the tap is blocked by the group alone.
    group->SetInteractable(false);
    Tap({300, 300});
    EXPECT_EQ(clicks, 1);
    group->SetInteractable(true);
    Tap({300, 300});
    EXPECT_EQ(clicks, 2);

    button->onClick.RemoveListener(id);
    Tap({300, 300});
    EXPECT_EQ(clicks, 2);

    // A listener bound to an owner stops with it.
    GameObject* owner = GameObject::Create("owner");
    button->onClick.AddListener(owner, [&] { ++clicks; });
    Tap({300, 300});
    EXPECT_EQ(clicks, 3);
    // The owner is destroyed and a frame runs before the next tap, so the destruction has taken
    // effect by the time the button is clicked.
    Object::Destroy(owner);
    Frame();
    Tap({300, 300});
    EXPECT_EQ(clicks, 3);
    // The entry must be gone from the list, not merely skipped. The count is read after a tap, so
    // this does not fix whether it is dropped at the destruction or at the next click.
    EXPECT_EQ(button->onClick.listenerCount(), 0);
}

TEST_F(UiWidgetTest, EventListenersRemovedOrAddedDuringInvoke) {
    Event<int> event;
    std::vector<std::string> calls;
    // Declared before the first listener because that listener captures it by reference; the real
    // id is filled in below, before Invoke runs.
    int second = 0;
    event.AddListener([&](int v) {
        calls.push_back("first " + std::to_string(v));
        event.RemoveListener(second);
        event.AddListener([&](int w) { calls.push_back("late " + std::to_string(w)); });
    });
    second = event.AddListener([&](int v) { calls.push_back("second " + std::to_string(v)); });
    // During this call the first listener removes the second, which has not run yet, and adds a
    // new one. Neither may run in the same round, so the log holds "first 1" alone.
    event.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1"}));
    // This must clear the listener added during the first Invoke too; if it survived, the next
    // call would log "late 2" and the size would be 2.
    event.RemoveAllListeners();
    event.Invoke(2);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(UiWidgetTest, ToggleGroupKeepsOneOn) {
    RectTransform* canvas = MakeCanvas();
    auto* group = canvas->gameObject()->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> log;
    for (int i = 0; i < 3; ++i) {
        std::string name = "tab" + std::to_string(i);
        // The centres are at x = 200, 500 and 800 with a width of 200, so the tabs do not overlap
        // and a tap at 500 belongs to the second one.
        auto* t = MakeControl<Toggle>(name.c_str(), canvas, {200.0f + 300 * i, 300});
        // The mark is a child placed over the toggle's centre, so taps at the centre also land on
        // the mark's Image and must still reach the toggle.
        RectTransform* mark = MakeRect("mark", t->transform(), {200.0f + 300 * i, 300}, {20, 20});
        t->SetGraphic(mark->gameObject()->AddComponent<Image>());
        t->SetGroup(group);
        t->onValueChanged.AddListener(
            [&log, i](bool on) { log.push_back(std::to_string(i) + (on ? "+" : "-")); });
        toggles.push_back(t);
    }
    Frame();  // the group's Start turns the first toggle on
    EXPECT_TRUE(toggles[0]->isOn());
    EXPECT_EQ(log, (std::vector<std::string>{"0+"}));
    EXPECT_FLOAT_EQ(toggles[0]->graphic()->canvasRenderer().GetAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(toggles[1]->graphic()->canvasRenderer().GetAlpha(), 0.0f);

    log.clear();
    Tap({500, 300});
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[1]->isOn());
    // The order matters to listeners: the toggle being left reports off before the chosen one
    // reports on.
    EXPECT_EQ(log, (std::vector<std::string>{"0-", "1+"}));
    Tap({500, 300});  // the on toggle cannot be switched off
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{toggles[1]}));

    log.clear();
    // The group still switches the second toggle off, and the empty log shows that this side
    // effect is silent as well.
    toggles[2]->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(toggles[1]->isOn());
    EXPECT_EQ(group->GetFirstActiveToggle(), toggles[2]);

    group->SetAllowSwitchOff(true);
    // The third toggle was switched on silently just before, so this tap turns it off and leaves
    // the group with none on.
    Tap({800, 300});
    EXPECT_FALSE(group->AnyTogglesOn());
    toggles[0]->SetIsOn(true);
    group->SetAllTogglesOff(false);
    EXPECT_FALSE(group->AnyTogglesOn());

    // A toggle outside a group just flips.
    toggles[2]->SetGroup(nullptr);
    toggles[2]->SetIsOn(true);
    // The second toggle is still in the group, so it is the one that would switch others off; the
    // third has left and must stay on.
    toggles[1]->SetIsOn(true);
    EXPECT_TRUE(toggles[2]->isOn());
    EXPECT_TRUE(toggles[1]->isOn());
}

TEST_F(UiWidgetTest, ScrollRectNormalizedPositionRoundTrip) {
    ScrollFixture f = MakeScroll(MakeCanvas());
    EXPECT_FLOAT_EQ(f.scroll->horizontalNormalizedPosition(), 0.0f);
    struct Case {
        float normalized;
        float anchoredX;
    };
    // The hidden width is 1200 - 400 = 800, so x = -800 * normalized: 0.25 gives -200. The setter
    // does not limit its input, so 1.5 gives -1200. That case comes last to leave the content past
    // the end for the clamping check below.
    for (Case c : {Case{0.25f, -200}, Case{1.0f, -800}, Case{0.5f, -400}, Case{0.0f, 0}, Case{1.5f, -1200}}) {
        SCOPED_TRACE(c.normalized);
        f.scroll->SetHorizontalNormalizedPosition(c.normalized);
        EXPECT_NEAR(f.content->anchoredPosition().x, c.anchoredX, 1e-3f);
        EXPECT_NEAR(f.scroll->horizontalNormalizedPosition(), c.normalized, 1e-5f);
    }
    // Past the end the clamped view brings the content back in its next LateUpdate.
    f.scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    Frame();
    EXPECT_NEAR(f.scroll->horizontalNormalizedPosition(), 1.0f, 1e-5f);

    // Content no larger than the view reads 0 or 1 and does not move.
    f.content->SetSizeDelta({300, 400});
    f.scroll->SetHorizontalNormalizedPosition(0.5f);
    Frame();
    // The clamp above left the content at x = -800, so 0 here means it was brought back to the
    // left edge once it became narrower than the view.
    EXPECT_FLOAT_EQ(f.content->anchoredPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(f.scroll->horizontalNormalizedPosition(), 0.0f);
}

TEST_F(UiWidgetTest, ScrollRectDragClampsOrStretchesAtTheEdges) {
    ScrollFixture f = MakeScroll(MakeCanvas());
    std::vector<Vector2> changes;
    f.scroll->onValueChanged.AddListener([&](Vector2 v) { changes.push_back(v); });
    f.scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    // Without inertia the content stays where the finger leaves it; a glide after the lift would
    // spoil the exact positions checked below.
    f.scroll->SetInertia(false);

    // 10 px to pass the threshold, then 300 px of drag to the left.
    Drag({700, 960}, {-10, 0}, 31);
    EXPECT_EQ(f.scroll->begins, 1);
    EXPECT_NEAR(f.content->anchoredPosition().x, -300, 1e-3f);
    // 300 of the 800 hidden pixels have been scrolled, which is 0.375.
    EXPECT_NEAR(f.scroll->horizontalNormalizedPosition(), 0.375f, 1e-4f);
    ASSERT_FALSE(changes.empty());
    EXPECT_NEAR(changes.back().x, 0.375f, 1e-4f);

    // The finger leaves the view at x = 740 after 12 steps, when the content has moved only 220 of
    // the 300 it needs. Reaching 0 therefore shows that the drag goes on outside the view.
    Drag({500, 960}, {20, 0}, 30);  // 580 px right: stops at the left end
    EXPECT_NEAR(f.content->anchoredPosition().x, 0, 1e-3f);

    f.scroll->SetMovementType(ScrollRect::MovementType::Elastic);
    // 10 px to start, then 200 px right of the end: the content follows with resistance.
    Input::InjectTouch(0, TouchPhase::Began, {500, 960});
    Frame();
    Input::InjectTouch(0, TouchPhase::Moved, {510, 960});
    Frame();
    Input::InjectTouch(0, TouchPhase::Moved, {710, 960});
    Frame();
    // A pull of 200 gives 200 * 0.55 / 400 = 0.275, and (1 - 1 / 1.275) * 400 is about 86.3.
    // However far the finger goes, this formula stays below the view's width of 400.
    EXPECT_NEAR(f.content->anchoredPosition().x, (1.0f - 1.0f / (200 * 0.55f / 400 + 1)) * 400, 1e-2f);
    Input::InjectTouch(0, TouchPhase::Ended, {710, 960});
    // Inertia is still off from above, so the spring back must work without it.
    Frames(60);  // and springs back after the release
    EXPECT_NEAR(f.content->anchoredPosition().x, 0, 0.5f);
}

TEST_F(UiWidgetTest, ScrollRectGlidesWithItsReleaseVelocity) {
    ScrollFixture f = MakeScroll(MakeCanvas());
    f.scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    Drag({700, 960}, {-12, 0}, 12);
    // The finger moves 12 px a frame, which is 720 px/s to the left, so the bound of -300 leaves
    // ample room for a velocity that lags behind it.
    EXPECT_LT(f.scroll->releaseVelocity, -300.0f);  // seen by the subclass after the base handler
    float released = f.content->anchoredPosition().x;
    float v0 = f.scroll->velocity().x;
    Frame();
    EXPECT_LT(f.content->anchoredPosition().x, released);
    // The speed keeps 0.135 of itself per second, so over one frame it is multiplied by
    // 0.135^(1/60), about 0.967.
    EXPECT_NEAR(f.scroll->velocity().x, v0 * std::pow(0.135f, 1.0f / 60.0f), 1e-2f);
    Frames(600);
    // Decay alone never reaches zero, even after 600 frames or ten seconds. The exact comparison
    // holds only if the velocity is cut to zero once it is small enough or the content stops.
    EXPECT_EQ(f.scroll->velocity(), Vector2::zero());
    float x = f.content->anchoredPosition().x;
    EXPECT_GE(x, -800.0f);  // never past the end
    // A new press stops the glide.
    f.scroll->SetVelocity({-500, 0});
    Input::InjectTouch(0, TouchPhase::Began, {540, 960});
    Frame();
    EXPECT_EQ(f.scroll->velocity(), Vector2::zero());
}

TEST_F(UiWidgetTest, ScrollViewportClipsHits) {
    RectTransform* canvas = MakeCanvas();
    // This backdrop covers the whole screen and is created before the scroll view, so it lies
    // underneath and is the answer wherever the view takes no hit.
    RectTransform* back = MakeRect("back", canvas, {540, 960}, {1080, 1920});
    back->gameObject()->AddComponent<Image>();
    ScrollFixture f = MakeScroll(canvas);
    auto top = [](Vector2 at) {
        // The front of the list is the topmost object; a point that hits nothing gives an empty
        // name instead of reading from an empty list.
        auto hits = EventSystem::current()->RaycastAll(at);
        return hits.empty() ? std::string() : hits.front().gameObject->name();
    };
    EXPECT_EQ(top({600, 960}), "content");
    EXPECT_EQ(top({900, 960}), "back");  // the content goes on, hidden outside the viewport
    f.scroll->SetHorizontalNormalizedPosition(1.0f);
    // The content now spans x from -460 to 740, so the point is still over it: hits follow the
    // scrolled position.
    EXPECT_EQ(top({600, 960}), "content");
}

TEST_F(UiWidgetTest, SliderValueFromPointerAndLimits) {
    RectTransform* canvas = MakeCanvas();
    auto* slider = MakeControl<Slider>("volume", canvas, {540, 500}, {400, 40});
    RectTransform* area = UI::CreateObject("fill area", slider->transform());
    area->StretchToParent();
    RectTransform* fill = UI::CreateObject("fill", area);
    fill->gameObject()->AddComponent<Image>();
    slider->SetFillRect(fill);
    std::vector<float> values;
    slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });

    slider->SetMaxValue(10);
    // The value is limited before it is reported, so the listener hears 10 and not 12.
    slider->SetValue(12);
    EXPECT_FLOAT_EQ(slider->value(), 10);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 1);
    slider->SetWholeNumbers(true);
    slider->SetValue(2.6f);
    EXPECT_FLOAT_EQ(slider->value(), 3);
    // 2.6 rounds to 3, and the fill's right anchor sits at 3 / 10 of the area, which is stretched
    // over the whole slider.
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.3f);
    slider->SetValueWithoutNotify(5);
    EXPECT_EQ(values, (std::vector<float>{10, 3}));

    // The slider spans x from 340 to 740, so (440 - 340) / 400 = 0.25, or 2.5 of 10. The press
    // alone sets the value.
    Input::InjectTouch(0, TouchPhase::Began, {440, 500});  // a quarter along
    Frame();
    EXPECT_FLOAT_EQ(slider->value(), 2);                   // 2.5 rounds to even
    Input::InjectTouch(0, TouchPhase::Moved, {444, 500});  // no drag threshold for sliders
    Frame();
    Input::InjectTouch(0, TouchPhase::Moved, {620, 500});
    Frame();
    // (620 - 340) / 400 = 0.7, which is 7 of 10.
    EXPECT_FLOAT_EQ(slider->value(), 7);
    Input::InjectTouch(0, TouchPhase::Ended, {620, 500});
    Frame();
}

TEST_F(UiWidgetTest, InputFieldFiltersLimitsAndEndsEdit) {
    RectTransform* canvas = MakeCanvas();
    auto* field = MakeControl<InputField>("name", canvas, {540, 500});
    RectTransform* label = UI::CreateObject("label", field->transform());
    field->SetTextComponent(label->gameObject()->AddComponent<Text>());
    RectTransform* hint = UI::CreateObject("hint", field->transform());
    field->SetPlaceholder(hint->gameObject()->AddComponent<Text>());
    std::vector<std::string> changed, ended;
    field->onValueChanged.AddListener([&](std::string s) { changed.push_back(s); });
    field->onEndEdit.AddListener([&](std::string s) { ended.push_back(s); });
    EXPECT_TRUE(field->placeholder()->enabled());

    struct Case {
        InputField::ContentType type;
        int limit;
        const char* typed;
        const char* kept;
    };
    using CT = InputField::ContentType;
    // All cases run on one field in this order, each replacing the text before it. The pin case
    // must stay last, because the checks after the loop expect its text and its masking. A limit
    // of 0 means no limit.
    const Case cases[] = {
        {CT::Standard, 0, "Robin Hood", "Robin Hood"},
        {CT::Standard, 5, "Robin Hood", "Robin"},
        {CT::Standard, 2, "\xE5\xB0\x84\xE7\xAE\xAD\xE6\x89\x8B", "\xE5\xB0\x84\xE7\xAE\xAD"},  // code points
        {CT::IntegerNumber, 0, "-12a3-", "-123"},
        {CT::DecimalNumber, 0, "3.1.4", "3.14"},
        {CT::Alphanumeric, 0, "ab_c 9", "abc9"},
        {CT::EmailAddress, 0, "a..b@@c.d", "a.b@c.d"},
        {CT::Pin, 4, "12345", "1234"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        field->SetContentType(c.type);
        field->SetCharacterLimit(c.limit);
        field->SetTextAndEndEdit(c.typed);
        EXPECT_EQ(field->text(), c.kept);
        // The listener gets the filtered text, not what was typed: "-12a3-" arrives as "-123",
        // with the letter and the second minus dropped.
        EXPECT_EQ(ended.back(), c.kept);
        EXPECT_FALSE(field->isFocused());
    }
    EXPECT_EQ(field->textComponent()->text(), "****");  // a pin shows masked
    EXPECT_FALSE(field->placeholder()->enabled());
    EXPECT_EQ(ended.size(), std::size(cases));
    // One change per case: setting the type or the limit reports nothing by itself. This count
    // also relies on neighbouring cases keeping different texts.
    EXPECT_EQ(changed.size(), std::size(cases));

    field->SetInteractable(false);
    field->SetTextAndEndEdit("99");
    // A field that is not interactable drops the input whole, leaving the pin from the last case.
    EXPECT_EQ(field->text(), "1234");
}

TEST_F(UiWidgetTest, DropdownValueAndCaption) {
    RectTransform* canvas = MakeCanvas();
    auto* dropdown = MakeControl<Dropdown>("lang", canvas, {540, 500});
    RectTransform* caption = UI::CreateObject("caption", dropdown->transform());
    dropdown->SetCaptionText(caption->gameObject()->AddComponent<Text>());
    std::vector<int> values;
    dropdown->onValueChanged.AddListener([&](int v) { values.push_back(v); });
    dropdown->SetValue(2);  // no options yet: nothing
    EXPECT_EQ(dropdown->value(), 0);
    dropdown->AddOptions(std::vector<std::string>{"English", "Chinese", "Japanese"});
    EXPECT_EQ(dropdown->captionText()->text(), "English");
    // An index past the end is limited to the last option, here 2, and that limited value is what
    // the listener hears.
    dropdown->SetValue(7);
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(dropdown->captionText()->text(), "Japanese");
    // Setting the value it already has reports nothing, and the silent setter after it still
    // updates the caption; hence the single entry in values.
    dropdown->SetValue(2);
    dropdown->SetValueWithoutNotify(1);
    EXPECT_EQ(values, (std::vector<int>{2}));
    EXPECT_EQ(dropdown->captionText()->text(), "Chinese");
    Tap({540, 500});
    EXPECT_TRUE(dropdown->IsExpanded());
    dropdown->ClearOptions();
    EXPECT_EQ(dropdown->captionText()->text(), "");
}

TEST_F(UiWidgetTest, EventTriggerCallsEntriesByType) {
    RectTransform* canvas = MakeCanvas();
    RectTransform* area = MakeRect("area", canvas, {540, 960}, {600, 600});
    area->gameObject()->AddComponent<Image>();
    auto* trigger = area->gameObject()->AddComponent<EventTrigger>();
    std::vector<std::string> log;
    auto record = [&](const char* what) {
        // The handler copies the pointer but not the text, so record must be given strings that
        // outlive the trigger, as literals do. The log is held by reference.
        return [&log, what](PointerEventData& e) {
            log.push_back(std::string(what) + "@" + std::to_string(static_cast<int>(e.position.x)));
        };
    };
    trigger->Add(EventTriggerType::PointerDown, record("down"));
    trigger->Add(EventTriggerType::BeginDrag, record("begin"));
    trigger->Add(EventTriggerType::Drag, record("drag"));
    trigger->Add(EventTriggerType::EndDrag, record("end"));
    trigger->Add(EventTriggerType::PointerUp, record("up"));
    trigger->Add(EventTriggerType::PointerClick, record("click"));
    // The first move of 15 px is enough to start the drag, so it yields both a begin and a drag at
    // 515; the second yields only a drag at 530.
    Drag({500, 960}, {15, 0}, 2);
    // The press and the drag went to the same object, so the release still clicks.
    EXPECT_EQ(log, (std::vector<std::string>{"down@500", "begin@515", "drag@515", "drag@530", "up@530",
                                             "click@530", "end@530"}));
    log.clear();
    Tap({500, 960});
    // The finger never moves in a tap, so no drag entry is called.
    EXPECT_EQ(log, (std::vector<std::string>{"down@500", "up@500", "click@500"}));
}
