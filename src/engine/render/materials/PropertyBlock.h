#pragma once

#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Matrix4x4.h"
#include "engine/render/materials/PropertyId.h"

#include <span>
#include <utility>
#include <variant>
#include <vector>

namespace Engine {

class GpuBuffer;
class Texture;

/// Colours are kept as vectors.
using PropertyValue =
    std::variant<float, int32_t, Vector4, Matrix4x4, Ref<Texture>, Ref<GpuBuffer>, std::vector<Vector4>>;

/// Values for a shader, by property. A draw takes each value from the first that has it of the renderer's block, the
/// material and ShaderGlobals.
///
/// Reading a property that is missing, or of another kind, gives zero or null. Integers and floats convert.
class PropertyBlock {
public:
    using Entry = std::pair<PropertyId, PropertyValue>;

    bool empty() const { return m_entries.empty(); }
    std::span<const Entry> entries() const { return m_entries; }
    void Clear() { m_entries.clear(); }

    const PropertyValue* Find(PropertyId id) const;
    void Set(PropertyId id, PropertyValue value);

    void SetFloat(PropertyId id, float value) { Set(id, value); }
    void SetInt(PropertyId id, int32_t value) { Set(id, value); }
    void SetVector(PropertyId id, Vector4 value) { Set(id, value); }
    void SetColor(PropertyId id, Color value) { Set(id, Vector4(value)); }
    void SetMatrix(PropertyId id, const Matrix4x4& value) { Set(id, value); }
    void SetTexture(PropertyId id, Ref<Texture> value) { Set(id, value); }
    void SetBuffer(PropertyId id, Ref<GpuBuffer> value) { Set(id, value); }
    void SetVectorArray(PropertyId id, std::span<const Vector4> values);

    float GetFloat(PropertyId id) const;
    int32_t GetInt(PropertyId id) const;
    Vector4 GetVector(PropertyId id) const;
    Color GetColor(PropertyId id) const { return Color(GetVector(id)); }
    /// The identity when it is missing.
    Matrix4x4 GetMatrix(PropertyId id) const;
    Ref<Texture> GetTexture(PropertyId id) const;
    Ref<GpuBuffer> GetBuffer(PropertyId id) const;
    std::span<const Vector4> GetVectorArray(PropertyId id) const;

    bool operator==(const PropertyBlock&) const = default;

private:
    PropertyValue& Slot(PropertyId id);

    /// In order of id, so that equal blocks compare equal.
    std::vector<Entry> m_entries;
};

} // namespace Engine
