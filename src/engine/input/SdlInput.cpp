/*
 * Turns SDL's events into `InputEvent`s and, once `ListenToDisplay` has been called, passes them
 * on to the queue behind `Input::Inject`. `TranslateEvent` picks a helper by the event's type, and
 * the helpers bring positions to screen pixels and keys to `KeyCode`. What does not count as input
 * comes out as `nullopt` and goes no further.
 */
#include "engine/input/SdlInput.h"

#include "engine/core/Service.h"
#include "engine/input/Input.h"
#include "engine/render/Display.h"
#include "engine/render/Screen.h"

#include <SDL.h>

namespace Engine {
namespace {

// Keys for which SDL has a code of its own beyond ASCII, which `KeyOf` would turn into `None`. The
// left and right key of a modifier share one `KeyCode`.
constexpr std::pair<SDL_Keycode, KeyCode> kNamedKeys[] = {
    {SDLK_UP, KeyCode::Up},          {SDLK_DOWN, KeyCode::Down},      {SDLK_LEFT, KeyCode::Left},
    {SDLK_RIGHT, KeyCode::Right},    {SDLK_HOME, KeyCode::Home},      {SDLK_END, KeyCode::End},
    {SDLK_LSHIFT, KeyCode::Shift},   {SDLK_RSHIFT, KeyCode::Shift},   {SDLK_LCTRL, KeyCode::Control},
    {SDLK_RCTRL, KeyCode::Control},  {SDLK_LALT, KeyCode::Alt},       {SDLK_RALT, KeyCode::Alt},
    {SDLK_KP_ENTER, KeyCode::Enter}, {SDLK_AC_BACK, KeyCode::Escape},
};

KeyCode TranslateKey(SDL_Keycode key)
{
    const auto* named = std::ranges::find(kNamedKeys, key, &std::pair<SDL_Keycode, KeyCode>::first);
    // SDL's code for a key that types an ASCII character is that character, so 'a' arrives as 97
    // and passes through `KeyOf` as it is. A function key is far above 127 and becomes `None`,
    // which the input state ignores.
    return named != std::end(kNamedKeys) ? named->second : KeyOf(static_cast<char32_t>(key));
}

Vector2 MousePosition(int32_t x, int32_t y)
{
    return Service<Display>().ToScreen(x, y);
}

/// The first finger on a touch screen arrives as the mouse as well, so fingers are taken only under their own name.
std::optional<InputEvent> TranslateMouse(InputEvent::Kind kind, uint32_t mouse, int32_t x, int32_t y)
{
    return mouse == SDL_TOUCH_MOUSEID ? std::nullopt : std::optional(InputEvent{kind, MousePosition(x, y)});
}

std::optional<InputEvent> TranslateButton(InputEvent::Kind kind, const SDL_MouseButtonEvent& event)
{
    // Other buttons are dropped here, since pointer 0 stands for the mouse with its left button
    // down.
    return event.button == SDL_BUTTON_LEFT ? TranslateMouse(kind, event.which, event.x, event.y) : std::nullopt;
}

InputEvent TranslateFinger(InputEvent::Kind kind, const SDL_TouchFingerEvent& event)
{
    // SDL gives a finger's place as fractions of the window from the top-left corner, so y is
    // turned over: (0.25, 0.25) on a screen of 800 by 600 becomes (200, 450). The id goes up by
    // one because 0 is the mouse.
    return {kind, Scale(Screen::size(), Vector2(event.x, 1 - event.y)), static_cast<int32_t>(event.fingerId) + 1};
}

} // namespace

std::optional<InputEvent> TranslateEvent(const SDL_Event& event)
{
    using Kind = InputEvent::Kind;
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        return TranslateButton(Kind::PointerDown, event.button);
    case SDL_MOUSEBUTTONUP:
        return TranslateButton(Kind::PointerUp, event.button);
    case SDL_MOUSEMOTION:
        return TranslateMouse(Kind::PointerMove, event.motion.which, event.motion.x, event.motion.y);
    case SDL_MOUSEWHEEL:
        // The precise amounts keep the fractions of a notch that a smooth wheel or a touchpad
        // reports.
        return InputEvent::Wheel(MousePosition(event.wheel.mouseX, event.wheel.mouseY),
                                 {event.wheel.preciseX, event.wheel.preciseY});
    case SDL_FINGERDOWN:
        return TranslateFinger(Kind::PointerDown, event.tfinger);
    case SDL_FINGERUP:
        return TranslateFinger(Kind::PointerUp, event.tfinger);
    case SDL_FINGERMOTION:
        return TranslateFinger(Kind::PointerMove, event.tfinger);
    case SDL_KEYDOWN:
        return InputEvent::KeyDown(TranslateKey(event.key.keysym.sym));
    case SDL_KEYUP:
        return InputEvent::KeyUp(TranslateKey(event.key.keysym.sym));
    case SDL_TEXTINPUT:
        return InputEvent::Typed(event.text.text);
    default:
        return std::nullopt;
    }
}

void Input::ListenToDisplay()
{
    // SDL may begin with text input on, so it is switched off until someone asks for it.
    SetTextEntry(false);
    Service<Display>().onEvent.Add([](const SDL_Event& event) {
        if (std::optional<InputEvent> input = TranslateEvent(event)) {
            Inject(std::move(*input));
        }
    });
}

void Input::SetTextEntry(bool isWanted)
{
    // Text input belongs to SDL's video part. Without that the call does nothing, and the wish is
    // not kept for later.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return;
    }
    if (isWanted) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

} // namespace Engine
