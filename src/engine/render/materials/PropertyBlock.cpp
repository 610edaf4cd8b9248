/*
 * Keeps the values in a vector sorted by property id, which Find and Slot search by halving.
 * Setters go through Slot and getters through Find, and the getters turn a missing entry or
 * another kind into a default instead of an error.
 */
#include "engine/render/materials/PropertyBlock.h"

#include "engine/core/Arithmetic.h"

#include <algorithm>

namespace Engine {
namespace {

template <class T>
T ValueOrDefault(const PropertyValue* value)
{
    // std::get_if takes a null pointer and gives null, so a missing entry and one of another kind
    // end alike.
    const T* typed = std::get_if<T>(value);
    return typed != nullptr ? *typed : T{};
}

} // namespace

const PropertyValue* PropertyBlock::Find(PropertyId id) const
{
    const auto found = std::ranges::lower_bound(m_entries, id, {}, &Entry::first);
    // lower_bound stops at the first id that is not smaller, which may be a different one, hence
    // the comparison.
    return found != m_entries.end() && found->first == id ? &found->second : nullptr;
}

PropertyValue& PropertyBlock::Slot(PropertyId id)
{
    const auto found = std::ranges::lower_bound(m_entries, id, {}, &Entry::first);
    if (found != m_entries.end() && found->first == id) {
        return found->second;
    }
    // Inserting at the found place keeps the order: 5 goes between 3 and 8. Insertion can move
    // other entries, so pointers from Find do not outlast it.
    return m_entries.emplace(found, id, PropertyValue())->second;
}

void PropertyBlock::Set(PropertyId id, PropertyValue value)
{
    Slot(id) = std::move(value);
}

void PropertyBlock::SetVectorArray(PropertyId id, std::span<const Vector4> values)
{
    Set(id, std::vector(values.begin(), values.end()));
}

float PropertyBlock::GetFloat(PropertyId id) const
{
    const PropertyValue* value = Find(id);
    const int32_t* integer = std::get_if<int32_t>(value);
    // A stored integer 3 reads as 3.0; a vector reads as 0.
    return integer != nullptr ? static_cast<float>(*integer) : ValueOrDefault<float>(value);
}

int32_t PropertyBlock::GetInt(PropertyId id) const
{
    const PropertyValue* value = Find(id);
    const float* number = std::get_if<float>(value);
    return number != nullptr ? ToInt32(*number) : ValueOrDefault<int32_t>(value);
}

Vector4 PropertyBlock::GetVector(PropertyId id) const
{
    return ValueOrDefault<Vector4>(Find(id));
}

Matrix4x4 PropertyBlock::GetMatrix(PropertyId id) const
{
    return ValueOrDefault<Matrix4x4>(Find(id));
}

Ref<Texture> PropertyBlock::GetTexture(PropertyId id) const
{
    return ValueOrDefault<Ref<Texture>>(Find(id));
}

Ref<GpuBuffer> PropertyBlock::GetBuffer(PropertyId id) const
{
    return ValueOrDefault<Ref<GpuBuffer>>(Find(id));
}

std::span<const Vector4> PropertyBlock::GetVectorArray(PropertyId id) const
{
    const auto* values = std::get_if<std::vector<Vector4>>(Find(id));
    // The span views the block's own vector, so it must not be used after that entry is changed or
    // moved.
    return values != nullptr ? *values : std::span<const Vector4>();
}

} // namespace Engine
