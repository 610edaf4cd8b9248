#pragma once

#include <variant>

#include "kit/base/values/ValueKinds.h"

namespace OrvenKit {

/// Calls `visitor` with the payload as the type of its plain kind, or with std::monostate for any other kind.
template <class Visitor>
auto VisitKind(ValueKind kind, const PODValue& payload, Visitor visitor)
{
    switch (kind) {
    case ValueKind::Boolean:
        return visitor(payload.As<bool>());
    case ValueKind::Char:
        return visitor(payload.As<char16_t>());
    case ValueKind::SByte:
        return visitor(payload.As<int8_t>());
    case ValueKind::Byte:
        return visitor(payload.As<uint8_t>());
    case ValueKind::Int16:
        return visitor(payload.As<int16_t>());
    case ValueKind::UInt16:
        return visitor(payload.As<uint16_t>());
    case ValueKind::Int32:
        return visitor(payload.As<int32_t>());
    case ValueKind::UInt32:
        return visitor(payload.As<uint32_t>());
    case ValueKind::Int64:
        return visitor(payload.As<int64_t>());
    case ValueKind::UInt64:
        return visitor(payload.As<uint64_t>());
    case ValueKind::IntPtr:
        return visitor(payload.As<IntPtr>());
    case ValueKind::UIntPtr:
        return visitor(payload.As<UIntPtr>());
    case ValueKind::Color32:
        return visitor(payload.As<Color32>());
    case ValueKind::Vector2Int:
        return visitor(payload.As<Vector2Int>());
    case ValueKind::Vector3Int:
        return visitor(payload.As<Vector3Int>());
    case ValueKind::Vector4Int:
        return visitor(payload.As<Vector4Int>());
    case ValueKind::Single:
        return visitor(payload.As<float>());
    case ValueKind::Vector2:
        return visitor(payload.As<Vector2>());
    case ValueKind::Vector3:
        return visitor(payload.As<Vector3>());
    case ValueKind::Vector4:
        return visitor(payload.As<Vector4>());
    case ValueKind::Quaternion:
        return visitor(payload.As<Quaternion>());
    case ValueKind::Color:
        return visitor(payload.As<Color>());
    case ValueKind::Double:
        return visitor(payload.As<double>());
    case ValueKind::Decimal:
        return visitor(payload.As<Decimal>());
    default:
        return visitor(std::monostate());
    }
}

} // namespace OrvenKit
