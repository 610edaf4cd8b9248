#pragma once

#include "engine/core/math/Vector.h"
#include "engine/input/KeyCode.h"

#include <string>

namespace Engine {

/// One thing the player did. Positions are screen pixels from the bottom-left corner.
struct InputEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, Wheel, KeyDown, KeyUp, Text };

    Kind kind = Kind::PointerMove;
    Vector2 position;
    int32_t pointer = 0; ///< Tells fingers apart. The mouse is finger 0.
    Vector2 notches;     ///< Of the wheel: positive is away from the player, or to the right.
    KeyCode key = KeyCode::None;
    std::string text;

    static InputEvent PointerDown(Vector2 at, int32_t pointer = 0) { return {Kind::PointerDown, at, pointer}; }
    static InputEvent PointerMove(Vector2 to, int32_t pointer = 0) { return {Kind::PointerMove, to, pointer}; }
    static InputEvent PointerUp(Vector2 at, int32_t pointer = 0) { return {Kind::PointerUp, at, pointer}; }
    static InputEvent Wheel(Vector2 at, Vector2 notches) { return {Kind::Wheel, at, 0, notches}; }
    static InputEvent KeyDown(KeyCode key) { return {.kind = Kind::KeyDown, .key = key}; }
    static InputEvent KeyUp(KeyCode key) { return {.kind = Kind::KeyUp, .key = key}; }
    static InputEvent Typed(std::string text) { return {.kind = Kind::Text, .text = std::move(text)}; }
};

} // namespace Engine
