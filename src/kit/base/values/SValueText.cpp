#include <array>

#include "kit/base/runtime/text/Format.h"
#include "kit/base/values/SValue.h"
#include "kit/base/values/VisitKind.h"

namespace OrvenKit {
namespace {

using StringUtils::Format;

constexpr auto kKindNames = std::to_array<std::string_view>({
    "Null",       "Boolean", "Char",    "SByte",   "Byte",         "Int16",      "UInt16",     "Int32",
    "UInt32",     "Int64",   "UInt64",  "IntPtr",  "UIntPtr",      "Color32",    "Vector2Int", "Vector3Int",
    "Vector4Int", "Single",  "Vector2", "Vector3", "Vector4",      "Quaternion", "Color",      "Double",
    "Decimal",    "Object",  "String",  "Dataset", "EngineObject",
});
static_assert(kKindNames.size() == static_cast<size_t>(ValueKind::_Count));

struct PayloadText {
    std::string operator()(std::monostate) const { return "<...>"; }
    std::string operator()(IntPtr p) const { return Format("{0}", p.value); }
    std::string operator()(UIntPtr p) const { return Format("{0}", p.value); }
    std::string operator()(Color32 c) const { return Format("RGBA({0}, {1}, {2}, {3})", c.r, c.g, c.b, c.a); }
    std::string operator()(Vector2Int v) const { return Format("({0}, {1})", v.x, v.y); }
    std::string operator()(Vector3Int v) const { return Format("({0}, {1}, {2})", v.x, v.y, v.z); }
    std::string operator()(Vector2 v) const { return Format("({0:F2}, {1:F2})", v.x, v.y); }
    std::string operator()(Vector3 v) const { return Format("({0:F2}, {1:F2}, {2:F2})", v.x, v.y, v.z); }
    std::string operator()(Vector4 v) const { return Format("({0:F2}, {1:F2}, {2:F2}, {3:F2})", v.x, v.y, v.z, v.w); }
    std::string operator()(Quaternion q) const
    {
        return Format("({0:F5}, {1:F5}, {2:F5}, {3:F5})", q.x, q.y, q.z, q.w);
    }
    std::string operator()(Color c) const { return Format("RGBA({0:F3}, {1:F3}, {2:F3}, {3:F3})", c.r, c.g, c.b, c.a); }
    std::string operator()(auto value) const { return Format("{0}", value); }
};

} // namespace

std::string NameOf(ValueKind kind)
{
    const auto number = static_cast<int32_t>(kind);
    return number >= 0 && kind < ValueKind::_Count ? std::string(kKindNames[number]) : std::to_string(number);
}

std::string SValue::ToString(bool withPrefix) const
{
    std::string text = withPrefix ? NameOf(m_type) + " : " : "";
    if (!HasValue()) {
        return text + "null";
    }
    return text + (m_reference ? m_reference.ToString() : VisitKind(m_type, m_payload, PayloadText()));
}

} // namespace OrvenKit
