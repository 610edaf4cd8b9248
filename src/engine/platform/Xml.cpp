/*
 * Parses a text with pugixml and copies the result into plain XmlElement values, so callers hold
 * nothing of the parser's document. Errors of syntax and of depth both leave as XmlError.
 */
#include "engine/platform/Xml.h"

#include <fmt/format.h>
#include <pugixml.hpp>

#include <algorithm>

namespace Engine {

namespace {

XmlElement Convert(pugi::xml_node node, int depth)
{
    // The root counts as depth 1, so 128 levels pass and the 129th throws. The limit bounds this
    // function's recursion, and with it the stack used.
    if (depth > Xml::kMaxDepth) {
        throw XmlError("XML is nested too deeply");
    }
    XmlElement element{.tag = node.name()};
    for (const pugi::xml_attribute attribute : node.attributes()) {
        element.attributes.emplace_back(attribute.name(), attribute.value());
    }
    for (const pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_element) {
            element.children.push_back(Convert(child, depth + 1));
        } else {
            // Pieces of text around child elements are joined in order: "a<b/>c" gives "ac", and
            // CDATA is joined in too.
            element.text += child.value();
        }
    }
    return element;
}

} // namespace

std::optional<std::string_view> XmlElement::Attribute(std::string_view name) const
{
    for (const auto& [key, value] : attributes) {
        if (key == name) {
            // The view points into this element's own string, so it must not outlive the element
            // or a change to its attributes.
            return value;
        }
    }
    return std::nullopt;
}

const XmlElement* XmlElement::Child(std::string_view childTag) const
{
    const auto child = std::ranges::find(children, childTag, &XmlElement::tag);
    return child == children.end() ? nullptr : &*child;
}

XmlElement Xml::Parse(std::string_view text)
{
    pugi::xml_document document;
    const pugi::xml_parse_result result = document.load_buffer(text.data(), text.size());
    if (!result) {
        const auto line = 1 + std::ranges::count(text.substr(0, static_cast<size_t>(result.offset)), '\n');
        throw XmlError(fmt::format("Malformed XML in line {}: {}", line, result.description()));
    }
    return Convert(document.document_element(), 1);
}

} // namespace Engine
