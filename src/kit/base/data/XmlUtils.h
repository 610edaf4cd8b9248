#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/Xml.h"
#include "kit/base/Kit.h"

/// These give a document's root element, or nothing. A document that cannot be read or parsed is logged; a missing file
/// or an empty text is not.
namespace OrvenKit::XmlUtils {

std::optional<XmlElement> LoadXml(const std::string& path);
std::optional<XmlElement> LoadXmlFromContent(std::string_view content);

} // namespace OrvenKit::XmlUtils
