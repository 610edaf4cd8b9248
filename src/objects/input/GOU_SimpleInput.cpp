/*
 * Turns the state of eight configurable keys into two bit masks each frame and raises an event for
 * a mask that differs from the last one. Presses and releases are gathered first, while three
 * flags remember which of two opposite directions went down last. Those flags then settle which
 * opposite counts as held, and the finished masks are compared, stored and announced. The listener
 * is a separate behaviour that turns a mask it is handed back into coloured log lines, and it
 * reads no keys itself.
 */
#include "objects/input/GOU_SimpleInput.h"

#include "engine/core/Time.h"
#include "engine/core/types/Register.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "kit/base/logging/UDebug.h"

#include <array>

namespace GOUtility {

using namespace Engine;
using SimpleInput::Button;
using SimpleInput::Direction;

namespace {

constexpr int32_t kArrowUp = 273;
constexpr int32_t kArrowDown = 274;
constexpr int32_t kArrowRight = 275;
constexpr int32_t kArrowLeft = 276;
constexpr int32_t kHighestAscii = 127;

/// The authored numbering, in this engine's keys.
KeyCode KeyFromCode(int32_t code)
{
    switch (code) {
    case kArrowUp:
        return KeyCode::Up;
    case kArrowDown:
        return KeyCode::Down;
    case kArrowRight:
        return KeyCode::Right;
    case kArrowLeft:
        return KeyCode::Left;
    default:
        // Zero, negative and non-ASCII codes give no key. The arrows lie above the ASCII range, so
        // they need their own cases: 113 ('q') goes through KeyOf, 273 is matched above, and 200
        // ends as None.
        return code > 0 && code <= kHighestAscii ? KeyOf(static_cast<char32_t>(code)) : KeyCode::None;
    }
}

KeyCode KeyFromCharacter(const std::string& character)
{
    // The string must not be empty, which AnyKey checks before calling. The cast matters where
    // char is signed: a byte such as 0xC3 would otherwise be negative and pass the ASCII test. As
    // it is, it reads as 195 and gives None.
    const auto first = static_cast<unsigned char>(character.front());
    return first <= kHighestAscii ? KeyOf(first) : KeyCode::None;
}

template <class Test>
bool AnyKey(const GOU_SimpleInput::Key& key, Test test)
{
    // A binding that maps to no key must not reach the test, so it counts as neither pressed,
    // released nor held.
    const auto holds = [&](KeyCode code) { return code != KeyCode::None && test(code); };
    // One matching binding is enough. With "W" and the up arrow on one key, letting go of the
    // arrow while W stays down makes IsUntriggered and IsPressed both true in that frame.
    return (key.code != 0 && holds(KeyFromCode(key.code))) || (key.code2 != 0 && holds(KeyFromCode(key.code2))) ||
           (!key.character.empty() && holds(KeyFromCharacter(key.character)));
}

int32_t Bit(Direction direction)
{
    return static_cast<int32_t>(direction);
}

std::string Binary(int32_t mask)
{
    std::string digits;
    // The loop peels off the lowest bit and puts it in front, so 5 becomes "101" without leading
    // zeros. The value is unsigned so that shifting brings in zeros and the loop ends even for a
    // mask with its top bit set.
    for (uint32_t rest = static_cast<uint32_t>(mask); rest != 0; rest >>= 1U) {
        digits.insert(digits.begin(), (rest & 1U) != 0 ? '1' : '0');
    }
    // Zero never enters the loop and would otherwise print as nothing.
    return digits.empty() ? "0" : digits;
}

/// One of the three pairs of opposite directions.
struct Pair {
    Direction first, second;
};

/// What the listener prints for a bit that went down, came up or is held.
struct BitTexts {
    std::string_view triggered, untriggered, pressed;
};

constexpr BitTexts kKeyTexts{"Direction key triggered: '{0}', frame: {1}",
                             "Direction key un-triggered: '{0}', frame: {1}",
                             "Direction key pressed: '{0}', frame: {1}"};
constexpr BitTexts kButtonTexts{"Direction button triggered: '{0}', frame: {1}",
                                "Direction button un-triggered: '{0}', frame: {1}",
                                "Direction button pressed: '{0}', frame: {1}"};

template <class Flags>
void PrintBits(int32_t mask, const BitTexts& texts, std::span<const std::pair<Flags, std::string_view>> names)
{
    using OrvenKit::ColorIndex;
    const int32_t frame = Time::frameCount();
    const auto print = [&](ColorIndex color, std::string_view text, std::string_view name) {
        // The object has a name so that it lives until the lambda returns and the colour covers
        // the print below.
        const OrvenKit::UDebug::SetColor coloured(color);
        // The text is chosen at run time, so fmt cannot check it while compiling. A placeholder
        // beyond {0} for the name and {1} for the frame would only fail when the line is printed.
        OrvenKit::UDebug::Print(fmt::format(fmt::runtime(text), name, frame));
    };
    for (const auto& [flag, name] : names) {
        const auto bit = static_cast<int32_t>(flag);
        const bool pressed = (mask & (bit << SimpleInput::kPressedShift)) != 0;
        if (pressed) {
            print(ColorIndex::Green, texts.triggered, name);
        }
        if ((mask & (bit << SimpleInput::kReleasedShift)) != 0) {
            print(ColorIndex::Cyan, texts.untriggered, name);
        }
        // In the frame of a press both the pressed and the held bit are usually set, and only the
        // "triggered" line is wanted then. Up going down gives 257 (1 + 256) and prints
        // "triggered"; the next frame's 1 prints "pressed".
        if ((mask & bit) != 0 && !pressed) {
            print(ColorIndex::Yellow, texts.pressed, name);
        }
    }
}

constexpr std::array<std::pair<Direction, std::string_view>, 6> kDirectionNames{{
    {Direction::Up, "Up"},
    {Direction::Down, "Down"},
    {Direction::Left, "Left"},
    {Direction::Right, "Right"},
    {Direction::Foward, "Foward"},
    {Direction::Back, "Back"},
}};
constexpr std::array<std::pair<Button, std::string_view>, 4> kButtonNames{{
    {Button::A, "A"},
    {Button::B, "B"},
    {Button::X, "X"},
    {Button::Y, "Y"},
}};

} // namespace

ENGINE_REGISTER(GOU_SimpleInput::Key)
{
    type.Field("character", &GOU_SimpleInput::Key::character);
    type.Field("code", &GOU_SimpleInput::Key::code);
    type.Field("code2", &GOU_SimpleInput::Key::code2);
    type.Field("webEventKey", &GOU_SimpleInput::Key::webEventKey);
    type.Field("webEventKey2", &GOU_SimpleInput::Key::webEventKey2);
}

ENGINE_REGISTER(GOU_SimpleInput)
{
    type.Field("m_up", &GOU_SimpleInput::m_up);
    type.Field("m_down", &GOU_SimpleInput::m_down);
    type.Field("m_left", &GOU_SimpleInput::m_left);
    type.Field("m_right", &GOU_SimpleInput::m_right);
    type.Field("m_forward", &GOU_SimpleInput::m_forward);
    type.Field("m_back", &GOU_SimpleInput::m_back);
    type.Field("m_a", &GOU_SimpleInput::m_a);
    type.Field("m_b", &GOU_SimpleInput::m_b);
    type.Field("m_onDirectionChanged", &GOU_SimpleInput::m_onDirectionChanged);
    type.Field("m_onButtonChanged", &GOU_SimpleInput::m_onButtonChanged);
    type.Property("directionMask", &GOU_SimpleInput::directionMask);
    type.Property("buttonMask", &GOU_SimpleInput::buttonMask);
    type.Method("ResetKeys", &GOU_SimpleInput::ResetKeys);
}

ENGINE_REGISTER(GOU_SimpleInputListener)
{
    type.Field("m_debugLog", &GOU_SimpleInputListener::m_debugLog);
    type.Method("OnDirectionChanged", &GOU_SimpleInputListener::OnDirectionChanged);
    type.Method("OnButtonChanged", &GOU_SimpleInputListener::OnButtonChanged);
}

bool GOU_SimpleInput::Key::IsTriggered() const
{
    return AnyKey(*this, Input::WasKeyPressed);
}

bool GOU_SimpleInput::Key::IsUntriggered() const
{
    return AnyKey(*this, Input::WasKeyReleased);
}

bool GOU_SimpleInput::Key::IsPressed() const
{
    return AnyKey(*this, Input::IsKeyHeld);
}

Vector3Int GOU_SimpleInput::direction() const
{
    // Only the held byte is tested, so a press or release bit alone does not count. A mask of 9
    // (Up and Right) gives {1, 1, 0}.
    const auto held = [this](Direction direction) { return (Bit(m_directionMask) & Bit(direction)) != 0 ? 1 : 0; };
    return {held(Direction::Right) - held(Direction::Left), held(Direction::Up) - held(Direction::Down),
            held(Direction::Foward) - held(Direction::Back)};
}

std::string GOU_SimpleInput::_directionMask() const
{
    return Binary(static_cast<int32_t>(m_directionMask));
}

std::string GOU_SimpleInput::_buttonMask() const
{
    return Binary(static_cast<int32_t>(m_buttonMask));
}

void GOU_SimpleInput::ResetKeys()
{
    // Each assignment replaces the whole key, so a second code or web event key set earlier goes
    // back to its default.
    m_up = {"W", kArrowUp};
    m_down = {"S", kArrowDown};
    m_left = {"A", kArrowLeft};
    m_right = {"D", kArrowRight};
    m_forward = {"Q", 'q'};
    m_back = {"Z", 'z'};
    m_a = {"", ' '};
    m_b = {"B", 'b'};
}

void GOU_SimpleInput::OnCreate()
{
    // One valid key is enough to keep the whole set as authored, including keys left unbound. The
    // defaults come in only when all eight are empty.
    const bool anyValid = m_up.isValid() || m_down.isValid() || m_left.isValid() || m_right.isValid() ||
                          m_forward.isValid() || m_back.isValid() || m_a.isValid() || m_b.isValid();
    if (!anyValid) {
        ResetKeys();
    }
}

void GOU_SimpleInput::OnFrame()
{
    int32_t pressed = 0;
    int32_t released = 0;
    // A key that goes down and up within one frame reports only the press. The flag changes on a
    // press alone, so releasing a key does not disturb the order of its pair.
    const auto read = [&](const Key& key, Direction direction, bool* firstFlag, bool firstValue) {
        if (key.IsTriggered()) {
            pressed |= Bit(direction);
            *firstFlag = firstValue;
        } else if (key.IsUntriggered()) {
            released |= Bit(direction);
        }
    };
    // When both keys of a pair go down in the same frame, the one read later wins: right over
    // left, up over down and back over forward. Reordering these calls changes that.
    read(m_left, Direction::Left, &m_rightFirst, false);
    read(m_right, Direction::Right, &m_rightFirst, true);
    read(m_down, Direction::Down, &m_bottomFirst, true);
    read(m_up, Direction::Up, &m_bottomFirst, false);
    read(m_forward, Direction::Foward, &m_forwardFirst, true);
    read(m_back, Direction::Back, &m_forwardFirst, false);

    // The key pressed last wins while it is held, and the other takes over again when it is let
    // go. Hold left, then press right: the result is 8 (Right). Release right with left still down
    // and it is 4 (Left).
    const auto heldOf = [](bool firstWins, const Key& first, Direction firstBit, const Key& second,
                           Direction secondBit) {
        if (firstWins) {
            return first.IsPressed() ? Bit(firstBit) : second.IsPressed() ? Bit(secondBit) : 0;
        }
        return second.IsPressed() ? Bit(secondBit) : first.IsPressed() ? Bit(firstBit) : 0;
    };
    // The first key of each pair must be the one whose press sets the flag to true above, or the
    // older press would win.
    const int32_t held = heldOf(m_rightFirst, m_right, Direction::Right, m_left, Direction::Left) |
                         heldOf(m_bottomFirst, m_down, Direction::Down, m_up, Direction::Up) |
                         heldOf(m_forwardFirst, m_forward, Direction::Foward, m_back, Direction::Back);
    const auto directions = static_cast<Direction>(held | (pressed << SimpleInput::kPressedShift) |
                                                   (released << SimpleInput::kReleasedShift));

    int32_t buttons = 0;
    // The bits are the values of Button::A and Button::B. Buttons have no opposites, so both can
    // be held at once.
    for (const auto& [key, bit] : {std::pair{&m_a, 1}, std::pair{&m_b, 2}}) {
        if (key->IsTriggered()) {
            buttons |= bit << SimpleInput::kPressedShift;
        } else if (key->IsUntriggered()) {
            buttons |= bit << SimpleInput::kReleasedShift;
        }
        if (key->IsPressed()) {
            buttons |= bit;
        }
    }

    // Press and release bits last one frame, so a single press changes the mask twice: Up gives
    // 257, then 1. The new mask is stored before the event so that a handler reading
    // directionMask() sees it; buttonMask() still holds the previous frame's value at that point.
    if (directions != m_directionMask) {
        m_directionMask = directions;
        m_onDirectionChanged.Invoke(directions);
    }
    if (static_cast<Button>(buttons) != m_buttonMask) {
        m_buttonMask = static_cast<Button>(buttons);
        m_onButtonChanged.Invoke(m_buttonMask);
    }
}

void GOU_SimpleInput::OnDisabled()
{
    // The state is cleared without raising an event. With the flags false, keys already down when
    // frames resume resolve to left, up and back until a new press.
    m_rightFirst = false;
    m_bottomFirst = false;
    m_forwardFirst = false;
    m_directionMask = Direction::None;
    m_buttonMask = Button::None;
}

void GOU_SimpleInputListener::OnDirectionChanged(Direction directionMask)
{
    if (m_debugLog) {
        // The flag type is spelled out because it cannot be deduced from a std::array passed as a
        // span.
        PrintBits<Direction>(static_cast<int32_t>(directionMask), kKeyTexts, kDirectionNames);
    }
}

void GOU_SimpleInputListener::OnButtonChanged(Button buttonMask)
{
    if (m_debugLog) {
        PrintBits<Button>(static_cast<int32_t>(buttonMask), kButtonTexts, kButtonNames);
    }
}

} // namespace GOUtility
