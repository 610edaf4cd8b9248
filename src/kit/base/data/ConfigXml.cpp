// Tags mean nothing; the attribute "nodeType" tells a node from a group of properties:
//
//     <node nodeType="childNode" name="Debug">
//         <properties nodeType="nodeProperty">
//             <property name="level" type="int" value="2"/>
//             <property name="offset" type="vector2" v0="1" v1="0.5"/>

#include <array>
#include <bit>
#include <optional>

#include <fmt/format.h>

#include "engine/core/Text.h"
#include "engine/platform/Xml.h"
#include "kit/base/data/ConfigNode.h"
#include "kit/base/logging/LogFile.h"

namespace OrvenKit {
namespace {

constexpr std::string_view kNodeType = "childNode";
constexpr std::string_view kPropertyGroupType = "nodeProperty";

std::string_view AttributeOf(const XmlElement& element, std::string_view name)
{
    return element.Attribute(name).value_or("");
}

// A bad value costs only a log entry: the caller gets T() in its place, so the property still
// lands in the node under its name.
template <class T>
T OrZero(std::optional<T> parsed, std::string_view complaint)
{
    if (!parsed) {
        ULogFile::sharedInstance().LogError("{0}", complaint);
    }
    return parsed.value_or(T());
}

// The vector's size sets how many attributes are read: one of two floats takes v0 and v1. Each
// component that fails is logged and zeroed by itself, and the others keep their values.
template <class Vector>
Vector ReadVector(const XmlElement& element, std::string_view complaint)
{
    std::array<float, sizeof(Vector) / sizeof(float)> components;
    for (size_t i = 0; i < components.size(); ++i) {
        components[i] = OrZero(Text::ParseFloat(AttributeOf(element, fmt::format("v{0}", i))), complaint);
    }
    // This compiles only if the array and the vector have the same size and both are trivially
    // copyable, so a vector type used here must hold nothing but its floats, in the order v0, v1
    // and so on.
    return std::bit_cast<Vector>(components);
}

/// Nothing for an unknown type.
std::optional<ConfigProperty> ConfigXmlReadProperty(const XmlElement& element)
{
    ConfigProperty property{std::string(AttributeOf(element, "name"))};
    const std::string_view type = AttributeOf(element, "type");
    const std::string_view text = AttributeOf(element, "value");
    if (type == "int") {
        // The parser's result type picks the variant's alternative, so each branch must yield
        // exactly the C++ type that belongs to its type name.
        property.value = OrZero(Text::ParseInt32(text), "Invalid integer in XML file!");
    } else if (type == "string") {
        property.value = std::string(text);
    } else if (type == "float") {
        property.value = OrZero(Text::ParseDouble(text), "Invalid float in XML file!");
    } else if (type == "bool") {
        property.value = OrZero(ParseConfigBool(text), "Invalid boolean data in XML file!");
    } else if (type == "unsigned int") {
        property.value = OrZero(Text::ParseInteger<uint32_t>(text), "Invalid unsigned integer in XML file!");
    } else if (type == "vector2") {
        property.value = ReadVector<Vector2>(element, "Invalid vector2 in XML file!");
    } else if (type == "vector3") {
        property.value = ReadVector<Vector3>(element, "Invalid vector3 in XML file!");
    } else if (type == "vector4") {
        property.value = ReadVector<Vector4>(element, "Invalid vector4 in XML file!");
    } else {
        // Harsher than a bad value: the empty result makes ReadProperties stop, and with it the
        // whole node that holds the group.
        ULogFile::sharedInstance().LogError("Invalid property type.");
        return std::nullopt;
    }
    return property;
}

// Appends to what the node already has, so several groups in one node add up. On failure the
// properties before the unknown one stay.
bool ReadProperties(const XmlElement& group, ConfigNode& node)
{
    for (const XmlElement& element : group.children) {
        std::optional<ConfigProperty> property = ConfigXmlReadProperty(element);
        if (!property) {
            return false;
        }
        node.properties.push_back(std::move(*property));
    }
    return true;
}

bool ConfigXmlReadNode(const XmlElement& element, ConfigNode& node)
{
    // An element without children is refused even when its nodeType fits. At the top level that
    // ends the read; further down it leaves an entry with an empty name, because the name is set
    // only after this test.
    if (element.children.empty() || AttributeOf(element, "nodeType") != kNodeType) {
        return false;
    }
    node.name = AttributeOf(element, "name");
    for (const XmlElement& child : element.children) {
        const std::string_view nodeType = AttributeOf(child, "nodeType");
        if (nodeType == kPropertyGroupType && !ReadProperties(child, node)) {
            return false;
        }
        // The reference from emplace_back stays valid during the recursion, which grows only the
        // new child's own vectors. Children with any other nodeType are skipped without a log
        // entry.
        if (nodeType == kNodeType) {
            // A child that fails stays, with as much as could be read of it.
            ConfigXmlReadNode(child, node.children.emplace_back());
        }
    }
    return true;
}

} // namespace

std::optional<bool> ParseConfigBool(std::string_view text)
{
    if (Text::EqualsIgnoreCase(text, "true")) {
        return true;
    }
    // The false must be wrapped, since a bare bool and std::nullopt have no common type for the
    // conditional.
    return Text::EqualsIgnoreCase(text, "false") ? std::optional(false) : std::nullopt;
}

bool ReadConfigXml(const XmlElement& root, std::vector<ConfigNode>& nodes)
{
    for (const XmlElement& element : root.children) {
        // Read into a local first, so a node that fails is not appended. Those before it stay in
        // the caller's vector even though the result is false.
        ConfigNode node;
        if (!ConfigXmlReadNode(element, node)) {
            return false;
        }
        nodes.push_back(std::move(node));
    }
    return !root.children.empty();
}

} // namespace OrvenKit
