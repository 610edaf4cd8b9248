#include "engine/core/Service.h"
#include "engine/input/Input.h"
#include "engine/render/Display.h"
#include "engine/render/Screen.h"
#include "support/engine/EngineTest.h"

#include <SDL2/SDL_events.h>

namespace Engine {
namespace {

class Inputs : public Testing::EngineTest {
protected:
    void SetUp() override { Input::ListenToDisplay(); }

    void FromWindow(const SDL_Event& event)
    {
        Service<Display>().onEvent.Raise(event);
        RunFrames();
    }
};

TEST_F(Inputs, KeyIsPressedForOneFrameHoweverOftenItRepeats)
{
    SDL_Event event{.key = {.type = SDL_KEYDOWN, .keysym = {.sym = SDLK_w}}};
    FromWindow(event);
    EXPECT_TRUE(Input::WasKeyPressed(KeyOf('W')));
    FromWindow(event);
    EXPECT_FALSE(Input::WasKeyPressed(KeyOf('w')));
    EXPECT_TRUE(Input::IsKeyHeld(KeyOf('w')));
    event.type = SDL_KEYUP;
    FromWindow(event);
    EXPECT_TRUE(Input::WasKeyReleased(KeyOf('w')));

    FromWindow({.key = {.type = SDL_KEYDOWN, .keysym = {.sym = SDLK_F5}}});
    EXPECT_FALSE(Input::IsAnyKeyHeld());
    EXPECT_FALSE(Input::IsKeyHeld(static_cast<KeyCode>(9999)));
}

TEST_F(Inputs, LeftButtonIsAFingerCountedFromTheBottom)
{
    Screen::SetSize(100, 200);
    FromWindow({.button = {.type = SDL_MOUSEBUTTONDOWN, .button = SDL_BUTTON_RIGHT}});
    FromWindow({.button = {.type = SDL_MOUSEBUTTONDOWN, .which = SDL_TOUCH_MOUSEID, .button = SDL_BUTTON_LEFT}});
    EXPECT_EQ(Input::touchCount(), 0);

    FromWindow({.button = {.type = SDL_MOUSEBUTTONDOWN, .button = SDL_BUTTON_LEFT, .x = 10, .y = 0}});
    EXPECT_TRUE(Input::WasPointerPressed());
    EXPECT_LT(Distance(Input::pointerPosition(), Vector2(10, 200)), 1);
    RunFrames();
    EXPECT_FALSE(Input::WasPointerPressed());
    EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(Inputs, AFingerIsPressedAndReleasedOnceHoweverItsEventsRepeat)
{
    struct Step {
        InputEvent event;
        bool pressed;
        bool released;
        int32_t touches;
    };
    for (const Step& step : {
             Step{InputEvent::PointerDown({10, 10}), true, false, 1},
             Step{InputEvent::PointerDown({10, 10}), false, false, 1},
             Step{InputEvent::PointerUp({10, 10}, 1), false, false, 1},
             Step{InputEvent::PointerDown({20, 10}, 1), true, false, 2},
             Step{InputEvent::PointerUp({20, 10}, 1), false, true, 1},
             Step{InputEvent::PointerUp({10, 10}), false, true, 0},
             Step{InputEvent::PointerUp({10, 10}), false, false, 0},
         }) {
        SCOPED_TRACE(testing::Message() << "finger " << step.event.pointer << " at " << step.event.position.x);
        Input::Inject(step.event);
        RunFrames();
        EXPECT_EQ(Input::WasPointerPressed(), step.pressed);
        EXPECT_EQ(Input::WasPointerReleased(), step.released);
        EXPECT_EQ(Input::touchCount(), step.touches);
    }
}

} // namespace
} // namespace Engine
