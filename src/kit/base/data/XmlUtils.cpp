/*
 * Parses XML from a file or from text, and turns the failures it catches into a logged error and
 * an empty optional.
 */
#include "kit/base/data/XmlUtils.h"

#include "engine/platform/Files.h"
#include "kit/base/logging/LogFile.h"

namespace OrvenKit::XmlUtils {

std::optional<XmlElement> LoadXml(const std::string& path)
{
    if (!Files::Exists(path)) {
        return std::nullopt;
    }
    try {
        // Reading can throw as well as parsing, hence a broader catch than in LoadXmlFromContent,
        // which lets everything but XmlError through.
        return Xml::Parse(Files::ReadText(path));
    } catch (const std::exception& error) {
        ULogFile::sharedInstance().LogError("load xml failed! path:{0}, exception:{1}", path, error.what());
        return std::nullopt;
    }
}

std::optional<XmlElement> LoadXmlFromContent(std::string_view content)
{
    if (content.empty()) {
        return std::nullopt;
    }
    try {
        return Xml::Parse(content);
    } catch (const XmlError& error) {
        ULogFile::sharedInstance().LogError("load xml failed! content:{0}, exception:{1}", content, error.what());
        return std::nullopt;
    }
}

} // namespace OrvenKit::XmlUtils
