#pragma once

#include "engine/core/types/Enum.h"

#include <cstdint>

namespace Engine {

/// A key. One that types an ASCII character has that character's code, in lower case: see `KeyOf`.
enum class KeyCode : int32_t {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Enter = 13,
    Escape = 27, ///< Also a phone's back key.
    Space = 32,
    Delete = 127,
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    Shift,
    Control,
    Alt,
    Count,
};
ENGINE_ENUM(KeyCode, None, Backspace, Tab, Enter, Escape, Space, Delete, Up, Down, Left, Right, Home, End, Shift,
            Control, Alt);

/// The key that carries a character, whatever its case. `None` outside ASCII.
constexpr KeyCode KeyOf(char32_t character)
{
    const char32_t lower = character >= U'A' && character <= U'Z' ? character - U'A' + U'a' : character;
    return lower <= static_cast<char32_t>(KeyCode::Delete) ? static_cast<KeyCode>(lower) : KeyCode::None;
}

} // namespace Engine
