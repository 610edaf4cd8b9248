#pragma once

#include "engine/core/Ref.h"
#include "engine/core/math/Vector.h"
#include "engine/input/KeyCode.h"

#include <string_view>

// A component hears of the player by deriving from these as well. An event goes to the object that was hit or, when
// that has no running handler of the kind, to the nearest object above it that has.

namespace Engine {

class SceneObject;

/// What a finger or the wheel is doing. Positions are screen pixels; see RectTransform::ScreenToLocal.
struct PointerEvent {
    int32_t pointer = 0;
    Vector2 position;
    Vector2 delta; ///< Since the last event; for the wheel, in notches.
    Vector2 pressPosition;
    Ref<SceneObject> target; ///< The topmost object under the pointer when it went down or, once it has, came up.
};

/// Hears of the release wherever it happens, or as soon as another object starts to drag.
class PressHandler {
public:
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}

protected:
    ~PressHandler() = default;
};

/// A click is a press and a release on the same handler, with no drag in between.
class ClickHandler {
public:
    virtual void OnPointerClick(const PointerEvent& event) = 0;

protected:
    ~ClickHandler() = default;
};

/// A drag begins when a pressed pointer has moved a little, and stays with its handler until the release.
class DragHandler {
public:
    /// A handler that refuses leaves the drag to those above it.
    virtual bool WantsDrag(Vector2 /*movement*/) const { return true; }

    /// A pointer has gone down on or below this object.
    virtual void OnDragPossible(const PointerEvent&) {}
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}

protected:
    ~DragHandler() = default;
};

class WheelHandler {
public:
    virtual void OnWheel(const PointerEvent& event) = 0;

protected:
    ~WheelHandler() = default;
};

/// Takes the keyboard while its object has the event system's focus.
class KeyboardHandler {
public:
    virtual void OnKey(KeyCode key) = 0;
    virtual void OnText(std::string_view text) = 0;
    virtual void OnFocusLost() = 0;

protected:
    ~KeyboardHandler() = default;
};

} // namespace Engine
