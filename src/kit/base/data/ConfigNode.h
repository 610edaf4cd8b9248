#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/math/Vector.h"
#include "kit/base/Kit.h"

namespace Engine {
struct XmlElement;
}

namespace OrvenKit {

/// One typed property of a configuration node.
struct ConfigProperty {
    /// The numbers are those of the binary form.
    enum class DataType : int32_t { UnDefine, INT, STRING, FLOAT, Bool, UINT, VECTOR2, VECTOR3, VECTOR4 };

    /// Null when the property has another type.
    template <class T>
    const T* As() const
    {
        return std::get_if<T>(&value);
    }

    std::string nodeName;
    /// The alternatives are in the order of DataType.
    std::variant<std::monostate, int32_t, std::string, double, bool, uint32_t, Vector2, Vector3, Vector4> value;
};

/// A named node of a configuration tree. Properties and children are in file order.
struct ConfigNode {
    std::string name;
    std::vector<ConfigProperty> properties;
    std::vector<ConfigNode> children;
};

/// "true" or "false" in any letter case, and nothing else: not even white space around it.
std::optional<bool> ParseConfigBool(std::string_view text);

/// Appends the nodes under an XML document's root element. A bad value is logged and reads as zero. False when there
/// are none, or at the first top-level node that is malformed.
bool ReadConfigXml(const XmlElement& root, std::vector<ConfigNode>& nodes);

/// Appends the nodes of a ".par" file. Throws std::out_of_range when the file is damaged.
void ReadConfigBinary(std::span<const uint8_t> bytes, std::vector<ConfigNode>& nodes);

} // namespace OrvenKit
