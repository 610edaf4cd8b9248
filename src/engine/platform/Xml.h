#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

/// An element of an XML document. Attributes and children keep the document's order.
struct XmlElement {
    std::string tag;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<XmlElement> children;
    /// The character data directly inside the element.
    std::string text;

    std::optional<std::string_view> Attribute(std::string_view name) const;
    /// The first child with the tag, or null.
    const XmlElement* Child(std::string_view childTag) const;
};

class XmlError : public std::runtime_error {
public:
    using runtime_error::runtime_error;
};

namespace Xml {

inline constexpr int kMaxDepth = 128;

/// The root element. Honours a byte-order mark, validates nothing and never loads an outside entity. Throws XmlError.
XmlElement Parse(std::string_view text);

} // namespace Xml

} // namespace Engine
