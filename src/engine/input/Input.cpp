/*
 * Holds events back until the input phase of a frame, then turns them into state that the rest of
 * the frame can ask about. `Inject` only appends to a queue; `BeginFrame` clears what was pressed
 * and released in the last frame, applies the whole queue, and then raises each event to
 * listeners. The query functions read that state and change nothing, so their answers stay the
 * same from one input phase to the next.
 */
#include "engine/input/Input.h"

#include "engine/core/Frame.h"
#include "engine/core/Service.h"

#include <bitset>
#include <set>

namespace Engine {
namespace {

using Keys = std::bitset<static_cast<size_t>(KeyCode::Count)>;

// Keeps `None`, `Count` and any value outside them from being used as an index into the bitset.
bool IsKnown(KeyCode key)
{
    return key > KeyCode::None && key < KeyCode::Count;
}

bool Has(const Keys& keys, KeyCode key)
{
    return IsKnown(key) && keys[static_cast<size_t>(key)];
}

class InputState {
public:
    std::vector<InputEvent> queued;
    Event<const InputEvent&> onEvent;
    Keys held;
    Keys pressed;
    Keys released;
    // A set, so a second down of the same pointer is no new press, and an up of one that is not
    // down is no release.
    std::set<int32_t> pointers;
    Vector2 position;
    bool wasPointerPressed = false;
    bool wasPointerReleased = false;

private:
    void BeginFrame()
    {
        pressed.reset();
        released.reset();
        wasPointerPressed = false;
        wasPointerReleased = false;
        // Taken out of the queue first, so that an event a listener injects waits for the next
        // frame and does not disturb the vector being walked.
        const std::vector<InputEvent> events = std::exchange(queued, {});
        for (const InputEvent& event : events) {
            Apply(event);
        }
        // A second pass, so that a listener to the first event already sees the state after the
        // last one.
        for (const InputEvent& event : events) {
            onEvent.Raise(event);
        }
    }

    void Apply(const InputEvent& event)
    {
        switch (event.kind) {
        case InputEvent::Kind::PointerDown:
            // `|=` keeps an earlier press of this frame. A down and an up in one frame set both
            // flags, though no pointer is left in the set.
            wasPointerPressed |= pointers.insert(event.pointer).second;
            position = event.position;
            break;
        case InputEvent::Kind::PointerUp:
            wasPointerReleased |= pointers.erase(event.pointer) > 0;
            position = event.position;
            break;
        case InputEvent::Kind::PointerMove:
        case InputEvent::Kind::Wheel:
            position = event.position;
            break;
        case InputEvent::Kind::KeyDown:
            SetHeld(event.key, true);
            break;
        case InputEvent::Kind::KeyUp:
            SetHeld(event.key, false);
            break;
        case InputEvent::Kind::Text:
            // Text changes no state; it reaches the listeners alone.
            break;
        }
    }

    /// A key that repeats is not pressed anew.
    void SetHeld(KeyCode key, bool isHeld)
    {
        // Past this check the bit is known to differ from `isHeld`, so flipping it is the same as
        // setting it.
        if (IsKnown(key) && Has(held, key) != isHeld) {
            held.flip(static_cast<size_t>(key));
            (isHeld ? pressed : released).set(static_cast<size_t>(key));
        }
    }

    // Declared after the state that `BeginFrame` works on, so it is made last and destroyed first.
    Subscription m_frame = Frame::On(Phase::Input).Subscribe([this] { BeginFrame(); });
};

InputState& Inputs()
{
    return Service<InputState>();
}

} // namespace

void Input::Inject(InputEvent event)
{
    Inputs().queued.push_back(std::move(event));
}

Event<const InputEvent&>& Input::onEvent()
{
    return Inputs().onEvent;
}

bool Input::IsKeyHeld(KeyCode key)
{
    return Has(Inputs().held, key);
}

bool Input::WasKeyPressed(KeyCode key)
{
    return Has(Inputs().pressed, key);
}

bool Input::WasKeyReleased(KeyCode key)
{
    return Has(Inputs().released, key);
}

bool Input::IsAnyKeyHeld()
{
    return Inputs().held.any();
}

Vector2 Input::pointerPosition()
{
    return Inputs().position;
}

int32_t Input::touchCount()
{
    return static_cast<int32_t>(Inputs().pointers.size());
}

bool Input::WasPointerPressed()
{
    return Inputs().wasPointerPressed;
}

bool Input::WasPointerReleased()
{
    return Inputs().wasPointerReleased;
}

} // namespace Engine
