/*
 * Sends input in by two ways, SDL events raised on the display's signal and game events injected
 * directly, then runs frames and reads the result through the static queries. Listening to the
 * display has to begin before the first window event, which the fixture's set-up sees to. The last
 * test calls the translation from SDL events by itself, with no frame run.
 */
#include "engine/core/Service.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"
#include "engine/render/Display.h"
#include "engine/render/Screen.h"
#include "support/engine/EngineTest.h"

#include <SDL2/SDL_events.h>

#include <vector>

namespace Engine {
namespace {

class Inputs : public Testing::EngineTest {
protected:
    void SetUp() override { Input::ListenToDisplay(); }

    // Takes the window's own path: the display raises the event, Input hears it, and the frames
    // that follow bring it into what the queries read.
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
    // The event carries SDLK_w, so this also shows that KeyOf gives one key for both cases of a
    // letter.
    EXPECT_TRUE(Input::WasKeyPressed(KeyOf('W')));
    // A second key-down with no key-up between is what a held key's repeat looks like: still held,
    // but not pressed anew.
    FromWindow(event);
    EXPECT_FALSE(Input::WasKeyPressed(KeyOf('w')));
    EXPECT_TRUE(Input::IsKeyHeld(KeyOf('w')));
    EXPECT_TRUE(Input::IsAnyKeyHeld()) << "held past the frame that pressed it";
    // SDL_Event is a union whose members all begin with the type, so this turns the same key event
    // into its release.
    event.type = SDL_KEYUP;
    FromWindow(event);
    EXPECT_TRUE(Input::WasKeyReleased(KeyOf('w')));

    // The w was released above, so a held key here could only come from F5, whose key-down must
    // count for nothing.
    FromWindow({.key = {.type = SDL_KEYDOWN, .keysym = {.sym = SDLK_F5}}});
    EXPECT_FALSE(Input::IsAnyKeyHeld());
    EXPECT_FALSE(Input::IsKeyHeld(static_cast<KeyCode>(9999)));
}

TEST_F(Inputs, EachEventOfAFrameIsHeardWithAllOfThatFrameInPlace)
{
    bool isSecondHeldAtFirst = false;
    const Subscription listening = Input::onEvent().Subscribe([&](const InputEvent& event) {
        if (event.kind == InputEvent::Kind::KeyDown && event.key == KeyOf('a')) {
            // The b is injected after the a, so it is held here only if the whole frame's events
            // are applied before the first is told.
            isSecondHeldAtFirst = Input::IsKeyHeld(KeyOf('b'));
        }
    });
    Input::Inject(InputEvent::KeyDown(KeyOf('a')));
    Input::Inject(InputEvent::KeyDown(KeyOf('b')));
    Input::Inject(InputEvent::Wheel({30, 40}, {0, 1}));
    RunFrames();
    EXPECT_TRUE(isSecondHeldAtFirst);
    EXPECT_EQ(Input::pointerPosition(), Vector2(30, 40)) << "a wheel turns where the pointer is";
}

TEST_F(Inputs, LeftButtonIsAFingerCountedFromTheBottom)
{
    Screen::SetSize(100, 200);
    // Neither press counts: the right button is no finger, and SDL_TOUCH_MOUSEID marks a mouse
    // event that SDL made from a touch, which would count one finger twice.
    FromWindow({.button = {.type = SDL_MOUSEBUTTONDOWN, .button = SDL_BUTTON_RIGHT}});
    FromWindow({.button = {.type = SDL_MOUSEBUTTONDOWN, .which = SDL_TOUCH_MOUSEID, .button = SDL_BUTTON_LEFT}});
    EXPECT_EQ(Input::touchCount(), 0);

    FromWindow({.button = {.type = SDL_MOUSEBUTTONDOWN, .button = SDL_BUTTON_LEFT, .x = 10, .y = 0}});
    EXPECT_TRUE(Input::WasPointerPressed());
    // SDL counts y from the top and the game from the bottom, so y = 0 on a screen 200 high
    // becomes 200.
    EXPECT_LT(Distance(Input::pointerPosition(), Vector2(10, 200)), 1);
    RunFrames();
    EXPECT_FALSE(Input::WasPointerPressed());
    EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(Inputs, AFingerIsPressedAndReleasedOnceHoweverItsEventsRepeat)
{
    // The events of a frame, and what that frame reads.
    struct Step {
        std::vector<InputEvent> events;
        bool pressed;
        bool released;
        int32_t touches;
        Vector2 position;
    };
    // The rows share one input state and so depend on their order. The third lifts a finger that
    // is not down, which changes nothing; the fourth puts that finger down twice in a frame, for
    // one press and two touches in all.
    for (const Step& step : {
             Step{{InputEvent::PointerDown({10, 10})}, true, false, 1, {10, 10}},
             Step{{InputEvent::PointerDown({10, 10})}, false, false, 1, {10, 10}},
             Step{{InputEvent::PointerUp({10, 10}, 1)}, false, false, 1, {10, 10}},
             Step{{InputEvent::PointerDown({20, 10}, 1), InputEvent::PointerDown({20, 10}, 1)},
                  true,
                  false,
                  2,
                  {20, 10}},
             Step{{InputEvent::PointerUp({30, 10}, 1)}, false, true, 1, {30, 10}},
             Step{{InputEvent::PointerUp({10, 10}), InputEvent::PointerUp({10, 10})}, false, true, 0, {10, 10}},
             Step{{InputEvent::PointerUp({10, 10})}, false, false, 0, {10, 10}},
         }) {
        SCOPED_TRACE(testing::Message() << "finger " << step.events[0].pointer << " at " << step.events[0].position.x
                                        << ", " << step.events.size() << " events");
        for (const InputEvent& event : step.events) {
            Input::Inject(event);
        }
        RunFrames();
        EXPECT_EQ(Input::WasPointerPressed(), step.pressed);
        EXPECT_EQ(Input::WasPointerReleased(), step.released);
        EXPECT_EQ(Input::touchCount(), step.touches);
        EXPECT_EQ(Input::pointerPosition(), step.position);
    }
}

TEST_F(Inputs, TheWindowsEventsBecomeTheGamesOwn)
{
    Screen::SetSize(100, 200);
    EXPECT_FALSE(TranslateEvent({.button = {.type = SDL_MOUSEBUTTONDOWN, .button = SDL_BUTTON_MIDDLE}}))
        << "only the left button is a finger";

    // A finger's place is a fraction of the screen from its top; the game's is in pixels from its bottom.
    struct FingerCase {
        uint32_t type;
        InputEvent::Kind kind;
    };
    for (const FingerCase& c : {FingerCase{SDL_FINGERDOWN, InputEvent::Kind::PointerDown},
                                FingerCase{SDL_FINGERMOTION, InputEvent::Kind::PointerMove},
                                FingerCase{SDL_FINGERUP, InputEvent::Kind::PointerUp}}) {
        SCOPED_TRACE(c.type);
        const std::optional<InputEvent> finger =
            TranslateEvent({.tfinger = {.type = c.type, .fingerId = 0, .x = 0.25F, .y = 0.25F}});
        ASSERT_TRUE(finger);
        EXPECT_EQ(finger->kind, c.kind);
        // x is 0.25 × 100 = 25, and y is 200 - 0.25 × 200 = 150.
        EXPECT_EQ(finger->position, Vector2(25, 150));
        EXPECT_EQ(finger->pointer, 1) << "the mouse is finger 0";
    }

    for (const auto& [key, code] : {std::pair{SDLK_AC_BACK, KeyCode::Escape},
                                    {SDLK_RSHIFT, KeyCode::Shift},
                                    {SDLK_RCTRL, KeyCode::Control},
                                    {SDLK_KP_ENTER, KeyCode::Enter}}) {
        SCOPED_TRACE(key);
        const std::optional<InputEvent> pressed =
            TranslateEvent({.key = {.type = SDL_KEYDOWN, .keysym = {.sym = key}}});
        ASSERT_TRUE(pressed);
        EXPECT_EQ(pressed->key, code);
    }
}

} // namespace
} // namespace Engine
