// A node is its name, a child count, a property count, the properties and the children. A property is its name, its
// type and its value. An empty name stands where there is no node.

#include <optional>
#include <stdexcept>

#include "engine/core/Bytes.h"
#include "engine/core/Text.h"
#include "kit/base/data/ConfigNode.h"
#include "kit/base/data/FastestBinaryReader.h"

namespace OrvenKit {
namespace {

using DataType = ConfigProperty::DataType;

// Each nesting level is one more recursive call of ConfigBinaryReadNode, so this bounds the stack
// a file can use. Roots have depth 0, so 257 levels pass.
constexpr int kMaxDepth = 256;

size_t NotNegative(int32_t count)
{
    if (count < 0) {
        throw std::out_of_range("The configuration file holds a negative count.");
    }
    return static_cast<size_t>(count);
}

std::string ReadText(FastestBinaryReader& reader, int32_t length)
{
    const std::span<const uint8_t> bytes = reader.ReadBytes(NotNegative(length));
    return Text::Repaired(AsText(bytes));
}

ConfigProperty ConfigBinaryReadProperty(FastestBinaryReader& reader)
{
    // Vector components are doubles in the file. The braces below evaluate their items from left
    // to right, which keeps the file's order; function call parentheses would leave it open.
    const auto component = [&] { return static_cast<float>(reader.ReadDouble()); };
    std::string name = ReadText(reader, reader.ReadInt32());
    switch (static_cast<DataType>(reader.ReadInt32())) {
    case DataType::INT:
        return {name, reader.ReadInt32()};
    case DataType::STRING:
        return {name, ReadText(reader, reader.ReadInt16())};
    case DataType::FLOAT:
        return {name, reader.ReadDouble()};
    case DataType::Bool:
        return {name, reader.ReadBoolean()};
    case DataType::UINT:
        return {name, reader.ReadUInt32()};
    case DataType::VECTOR2:
        return {name, Vector2{component(), component()}};
    case DataType::VECTOR3:
        return {name, Vector3{component(), component(), component()}};
    case DataType::VECTOR4:
        return {name, Vector4{component(), component(), component(), component()}};
    // An unknown type consumes nothing after the type number, so the next read starts right there.
    default:
        return {name, {}};
    }
}

std::optional<ConfigNode> ConfigBinaryReadNode(FastestBinaryReader& reader, int depth)
{
    if (depth > kMaxDepth) {
        throw std::out_of_range("The configuration file is nested too deeply.");
    }
    // The end of the data counts as an empty name, which is one way the loop in ReadConfigBinary
    // ends.
    ConfigNode node{ReadText(reader, reader.Remaining() > 0 ? reader.ReadInt32() : 0)};
    if (node.name.empty()) {
        return std::nullopt;
    }
    const size_t childCount = NotNegative(reader.ReadInt32());
    const size_t propertyCount = NotNegative(reader.ReadInt32());
    for (size_t i = 0; i < propertyCount; ++i) {
        node.properties.push_back(ConfigBinaryReadProperty(reader));
    }
    // Empty children use up a turn but are not stored, so node.children may be shorter than
    // childCount. Data that ends between two children ends the list without an error.
    for (size_t i = 0; i < childCount && reader.Remaining() > 0; ++i) {
        if (std::optional<ConfigNode> child = ConfigBinaryReadNode(reader, depth + 1)) {
            node.children.push_back(std::move(*child));
        }
    }
    return node;
}

} // namespace

// Roots have no count: reading goes on until an empty name or the end. If damaged data throws, the
// roots finished before it stay in nodes.
void ReadConfigBinary(std::span<const uint8_t> bytes, std::vector<ConfigNode>& nodes)
{
    FastestBinaryReader reader(bytes);
    while (std::optional<ConfigNode> node = ConfigBinaryReadNode(reader, 0)) {
        nodes.push_back(std::move(*node));
    }
}

} // namespace OrvenKit
