#pragma once

#include "engine/core/Event.h"
#include "engine/input/InputEvent.h"

namespace Engine {

/// What the player is doing, as of the start of this frame. The mouse with its left button is finger 0.
namespace Input {

/// Queues an event for the next frame. The window's own events take the same way.
void Inject(InputEvent event);

/// Makes the window's mouse, fingers and keys count as input, for the rest of the run.
void ListenToDisplay();

/// Raised for each event in the input phase of a frame, once the state below is up to date.
Event<const InputEvent&>& onEvent();

bool IsKeyHeld(KeyCode key);
bool WasKeyPressed(KeyCode key);
bool WasKeyReleased(KeyCode key);
bool IsAnyKeyHeld();

/// Where a pointer was seen last, in screen pixels from the bottom-left corner.
Vector2 pointerPosition();

/// How many pointers are down.
int32_t touchCount();

bool WasPointerPressed();
bool WasPointerReleased();

/// Asks for the on-screen keyboard or the input method, or sends it away.
void SetTextEntry(bool isWanted);

} // namespace Input
} // namespace Engine
