/*
 * Turns a dotted name into a target, a member and an axis once, in the constructor, so that later
 * reads and writes need no lookup. Get and Set convert between the member's own kind of value and
 * four numbers. The buffer starts as the member's current value, and its kind decides how Set
 * stores numbers; Set and SetObject both end in Write.
 */
#include "engine/animation/AnimatedProperty.h"

#include "engine/core/Arithmetic.h"
#include "engine/core/math/Color.h"
#include "engine/core/types/MathCodecs.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace Engine {

namespace {

// Cuts the first word and its dot off the text: "a.b" gives "a" and leaves "b". On the last word
// there is no dot, and the min keeps the cut within the text.
std::string_view TakeWord(std::string_view& text)
{
    const std::string_view word = text.substr(0, text.find('.'));
    text.remove_prefix(std::min(word.size() + 1, text.size()));
    return word;
}

Object* ComponentNamed(SceneObject& object, std::string_view typeName)
{
    for (Component* component : object.components()) {
        // The whole lineage is compared, so a base type's name also finds a derived component. The
        // first match in component order wins.
        if (std::ranges::any_of(component->GetType().lineage(),
                                [&](const Type* type) { return type->name() == typeName; })) {
            return component;
        }
    }
    return nullptr;
}

int32_t AxisIndex(std::string_view axis)
{
    constexpr std::string_view kAxes = "xyzwrgba";
    // The length test is needed because find would also accept "xy" or an empty text. "g" is found
    // at 5, and 5 % 4 gives axis 1, the same as "y".
    const size_t found = axis.size() == 1 ? kAxes.find(axis) : kAxes.npos;
    return found == kAxes.npos ? -1 : static_cast<int32_t>(found % 4);
}

} // namespace

AnimatedProperty::AnimatedProperty(SceneObject& object, std::string_view name)
{
    std::string_view rest = name;
    m_target = rest.find('.') == rest.npos ? &object : ComponentNamed(object, TakeWord(rest));
    m_member = m_target ? m_target->GetType().FindMember(TakeWord(rest)) : nullptr;
    if (m_member && m_member->canRead() && m_member->canWrite()) {
        m_buffer = m_member->Get(*m_target);
        m_axis = AxisIndex(rest);
        // Nothing left means the whole member. Otherwise the rest must be an axis that the current
        // value really has; anything else falls through to the exception.
        if (rest.empty() || (m_axis >= 0 && m_axis < static_cast<int32_t>(m_buffer.size()))) {
            return;
        }
    }
    throw ValueError("'" + object.transform()->path() + "' has no '" + std::string(name) + "' to animate");
}

Vector4 AnimatedProperty::Get() const
{
    if (!m_target) {
        return {};
    }
    const Value value = m_member->Get(*m_target);
    return Parse(m_axis < 0 ? value : value[m_axis], {});
}

void AnimatedProperty::Set(Vector4 numbers)
{
    if (!m_target) {
        return;
    }
    if (m_axis >= 0) {
        // Read afresh, since the other axes may have changed since the last write and must be
        // kept.
        m_member->GetInto(*m_target, m_buffer);
        m_buffer.AsList()[m_axis] = numbers.x;
    } else if (m_buffer.isList()) {
        for (int32_t axis = 0; axis < std::min<int32_t>(4, m_buffer.size()); ++axis) {
            m_buffer.AsList()[axis] = numbers[axis];
        }
    } else if (m_buffer.isBool()) {
        m_buffer = numbers.x >= 0.5F;
    } else {
        m_buffer = m_buffer.kind() == Value::Kind::Integer ? Value(RoundToInt(numbers.x)) : Value(numbers.x);
    }
    Write(m_buffer);
}

void AnimatedProperty::SetObject(Ref<Object> object)
{
    // Compared with the last value held here, not with the member, so a sprite shown for many
    // frames is written once.
    if (m_target && m_buffer != Value(object)) {
        m_buffer = object;
        Write(m_buffer);
    }
}

void AnimatedProperty::Write(const Value& value)
{
    Object& target = *m_target;
    // A component's `enabled` goes through SetEnabled. For a scene object the cast gives null, and
    // its members are set below.
    if (Component* component = m_member->name == "enabled" ? target.As<Component>() : nullptr) {
        component->SetEnabled(value.AsBool());
        return;
    }
    m_member->Set(target, value);
    // A plain field has no setter to react to the change, so the object is told here.
    if (m_member->kind == Member::Kind::Field) {
        target.OnFieldsLoaded();
    }
}

Vector4 AnimatedProperty::Parse(const Value& value, Vector4 rest)
{
    if (value.isString()) {
        return Vector4(FromValue<Color>(value));
    }
    if (!value.isList()) {
        const float number = value.isBool() ? static_cast<float>(value.AsBool()) : FromValue<float>(value);
        return {number, number, number, number};
    }
    // A list of 1, 2 with a `rest` of (0, 0, 5, 6) gives (1, 2, 5, 6); entries past the fourth are
    // ignored.
    for (int32_t axis = 0; axis < std::min<int32_t>(4, value.size()); ++axis) {
        rest[axis] = FromValue<float>(value[axis]);
    }
    return rest;
}

} // namespace Engine
