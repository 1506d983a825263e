/*
 * Feeds made-up touch, mouse and key events to the input system and checks what the getters report
 * frame by frame. Injected events wait until Frame() takes them in, and the getters then describe
 * that frame. When one finger or button gets a press and a release together, the release is held
 * for the following frame, so that both can be seen.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/Input.h"
#include "support/EngineFixture.h"

using namespace engine;

class InputTest : public EngineTest {};

TEST_F(InputTest, TouchPhasesAdvanceFrameByFrame) {
    Input::InjectTouch(3, TouchPhase::Began, {100, 200});
    Input::InjectTouch(3, TouchPhase::Ended, {100, 200});  // same frame: waits for the next
    EXPECT_EQ(Input::touchCount(), 0);                     // nothing before the frame runs
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 3);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.position, Vector2(100, 200));
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    // An ended touch is reported for one frame and then gone.
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_THROW(Input::GetTouch(0), std::out_of_range);

    Input::InjectTouch(0, TouchPhase::Began, {10, 10});
    Frame();
    Frame();
    // The second frame brought no event, so the held finger goes from Began to Stationary.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Input::InjectTouch(0, TouchPhase::Moved, {15, 10});
    Input::InjectTouch(0, TouchPhase::Moved, {20, 13});  // moves within a frame add up
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // Measured from the position of the last frame to the final move: (20,13) minus (10,10).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, 3));
    // Stays where the touch began, whatever moves follow.
    EXPECT_EQ(Input::touches().at(0).rawPosition, Vector2(10, 10));
    Input::InjectTouch(0, TouchPhase::Canceled, {20, 13});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    Input::InjectTouch(7, TouchPhase::Moved, {1, 1});  // a finger that is not down
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, FirstTouchSimulatesMouseButtonZero) {
    // The finger has id 1: being the first one down is what counts, not the number.
    Input::InjectTouch(1, TouchPhase::Began, {30, 40});
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(30, 40, 0));
    // The simulated button does not count as a real mouse.
    EXPECT_FALSE(Input::mousePresent());
    Input::InjectTouch(1, TouchPhase::Moved, {35, 40});
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(35, 40, 0));
    Input::InjectTouch(1, TouchPhase::Ended, {35, 40});
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // In the frame of the release the button is up already, and just the Up getter reports it.
    EXPECT_FALSE(Input::GetMouseButton(0));
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));

    Input::SetSimulateMouseWithTouches(false);
    Input::InjectTouch(1, TouchPhase::Began, {1, 1});
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
}

TEST_F(InputTest, MouseAndKeysAreDownForOneFrame) {
    Input::InjectMouse(0, true, {5, 6});
    Input::InjectMouse(0, false, {5, 6});
    Input::InjectKey(KeyCode::Escape, true);
    Input::InjectKey(KeyCode::Escape, false);
    Frame();
    EXPECT_TRUE(Input::mousePresent());
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // The release was injected before the frame too, but shows in the next one.
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Home));
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    Frame();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, MultiTouchOffReportsOnlyTheFirstFinger) {
    Input::SetMultiTouchEnabled(false);
    Input::InjectTouch(0, TouchPhase::Began, {1, 1});
    Input::InjectTouch(1, TouchPhase::Began, {2, 2});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    Input::InjectTouch(0, TouchPhase::Ended, {1, 1});
    Input::InjectTouch(1, TouchPhase::Moved, {3, 3});  // still ignored until it lifts
    // One frame reports the end of finger 0, the next drops it. Finger 1 doesn't move up into its
    // place.
    Frame();
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    Input::InjectTouch(1, TouchPhase::Ended, {3, 3});
    Input::InjectTouch(2, TouchPhase::Began, {4, 4});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    // Finger 2 is accepted in the very frame in which the ignored finger lifts.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);

    Input::SetMultiTouchEnabled(true);
    Input::InjectTouch(5, TouchPhase::Began, {6, 6});
    Frame();
    // Finger 2, still held, and finger 5.
    EXPECT_EQ(Input::touchCount(), 2);
    Engine::Reset();
    // The reset drops held touches at once, without a frame.
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::multiTouchEnabled());
}
