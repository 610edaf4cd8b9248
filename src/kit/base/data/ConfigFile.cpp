/*
 * Loads a configuration tree from XML or binary data and answers property lookups with type checks
 * and logging. The loaders clear m_nodes and refill it, from disk if the file exists there and
 * otherwise from the package. The getters pass a path through Find, which resolves it, walks the
 * nodes and follows inheritance, then hand the result to ReadConverted or ReadExact. Pointers from
 * Find lead into m_nodes, so a new load invalidates them.
 */
#include "kit/base/data/ConfigFile.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Arithmetic.h"
#include "engine/core/Text.h"
#include "engine/platform/Files.h"
#include "kit/base/data/XmlUtils.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/files/StreamingAssetsLoader.h"

namespace OrvenKit {
namespace {

constexpr size_t kUsualPathCount = 10;
constexpr std::string_view kInheritProperty = "[inherit]";

std::string FileNameOf(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}

// Dropping empty pieces lets Find prepend a dot freely: ".level" gives just "level".
std::vector<std::string> SplitPath(std::string_view path)
{
    return Text::Split(path, '.', Text::EmptyPieces::Drop);
}

// Goes down one level per name, and the first of equally named siblings wins. An empty list of
// names gives null.
const ConfigNode* FindNode(std::span<const ConfigNode> level, std::span<const std::string> names)
{
    const ConfigNode* node = nullptr;
    for (const std::string& name : names) {
        const auto found = std::ranges::find(level, name, &ConfigNode::name);
        if (found == level.end()) {
            return nullptr;
        }
        node = &*found;
        level = node->children;
    }
    return node;
}

const ConfigProperty* FindProperty(const ConfigNode& node, std::string_view name, bool ignoreCase)
{
    const auto found = std::ranges::find_if(node.properties, [&](const ConfigProperty& property) {
        return ignoreCase ? Text::EqualsIgnoreCase(property.nodeName, name) : property.nodeName == name;
    });
    return found != node.properties.end() ? &*found : nullptr;
}

// The inherited path starts at the roots, not at the current path. A value that is not a string
// counts as no base.
const ConfigNode* FindBaseNode(std::span<const ConfigNode> roots, const ConfigNode& node)
{
    const ConfigProperty* inherit = FindProperty(node, kInheritProperty, false);
    const std::string* path = inherit ? inherit->As<std::string>() : nullptr;
    return path ? FindNode(roots, SplitPath(*path)) : nullptr;
}

// std::visit needs one result type, hence the optional on each overload. The template matches a
// double exactly, so it wins over a numeric conversion and refuses the value.
struct ToBool {
    std::optional<bool> operator()(int32_t value) const { return value != 0; }
    std::optional<bool> operator()(uint32_t value) const { return value != 0; }
    std::optional<bool> operator()(const std::string& value) const { return ParseConfigBool(value); }
    std::optional<bool> operator()(const auto&) const { return std::nullopt; }

    static constexpr std::string_view kWarning = "Convert {0} to bool...";
    static constexpr std::string_view kError = "Can't convert {0} to bool type!";
};

struct ToInt {
    std::optional<int32_t> operator()(double value) const { return ToInt32(value); }
    std::optional<int32_t> operator()(bool value) const { return value; }
    // Values above 2147483647 wrap: 4294967295 becomes -1.
    std::optional<int32_t> operator()(uint32_t value) const { return static_cast<int32_t>(value); }
    std::optional<int32_t> operator()(const std::string& value) const { return Text::ParseInt32(value); }
    std::optional<int32_t> operator()(const auto&) const { return std::nullopt; }

    static constexpr std::string_view kWarning = "Convert {0} to int...";
    static constexpr std::string_view kError = "Can't convert {0} to int type!";
};

// An exact type returns silently, so the conversions see only other types. An unsigned 3 read as
// bool logs a warning and gives true; a vector logs a warning and an error and gives false.
template <class T, class Conversion>
T ReadConverted(const ConfigProperty* property, std::string_view path)
{
    if (!property) {
        ULogFile::sharedInstance().LogError("Property{0} not found", path);
        return T();
    }
    if (const T* value = property->As<T>()) {
        return *value;
    }
    ULogFile::sharedInstance().LogWarning(Conversion::kWarning, path);
    const std::optional<T> converted = std::visit(Conversion(), property->value);
    if (!converted) {
        ULogFile::sharedInstance().LogError(Conversion::kError, path);
    }
    return converted.value_or(T());
}

template <class T>
T ReadExact(const ConfigProperty* property, std::string_view path)
{
    const T* value = property ? property->As<T>() : nullptr;
    if (property && !value) {
        ULogFile::sharedInstance().LogWarning("Property{0} not found or type mismatch", path);
    }
    return value ? *value : T();
}

} // namespace

bool ConfigFile::Load(const std::string& filePath)
{
    if (Text::EndsWithIgnoreCase(filePath, ".xml")) {
        return LoadFromXml(filePath);
    }
    if (Text::EndsWithIgnoreCase(filePath, ".par")) {
        return LoadFromBin(filePath);
    }
    // The XML attempt includes the package, so an .xml that loads from there wins over a .par on
    // disk.
    if (LoadFromXml(filePath + ".xml") || LoadFromBin(filePath + ".par")) {
        return true;
    }
    ULogFile::sharedInstance().LogError("Load {0} failed!", filePath);
    return false;
}

bool ConfigFile::LoadFromXml(const std::string& filePath)
{
    m_nodes.clear();
    std::optional<XmlElement> root;
    if (Files::Exists(filePath)) {
        root = XmlUtils::LoadXml(filePath);
    } else {
        // The package is searched by bare file name: "conf/app.xml" becomes "app.xml".
        Utils::PCall(
            [&] { root = XmlUtils::LoadXmlFromContent(StreamingAssetsLoader::LoadText(FileNameOf(filePath))); });
    }
    return root && ReadConfigXml(*root, m_nodes);
}

bool ConfigFile::LoadFromBin(const std::string& filePath)
{
    m_nodes.clear();
    if (Files::Exists(filePath)) {
        // This runs outside PCall, so errors from damaged data reach the caller. An empty file on
        // disk still counts as loaded.
        ReadConfigBinary(Files::Read(filePath), m_nodes);
        return true;
    }
    bool loaded = false;
    Utils::PCall([&] {
        const Bytes bytes = StreamingAssetsLoader::LoadBytes(FileNameOf(filePath)).value_or(Bytes());
        ReadConfigBinary(bytes, m_nodes);
        // Set last, so it stays false if reading throws; missing or empty package data gives false
        // too.
        loaded = !bytes.empty();
    });
    return loaded;
}

void ConfigFile::PushPath(std::string_view path)
{
    m_paths.emplace_back(path);
    if (m_paths.size() > kUsualPathCount) {
        ULogFile::sharedInstance().LogWarning("Config path stack overflow!");
    }
}

void ConfigFile::PopPath()
{
    if (!m_paths.empty()) {
        m_paths.pop_front();
    }
}

// The view points into m_paths: later pushes leave it valid, but popping its path does not.
std::string_view ConfigFile::currentPath() const
{
    return m_paths.empty() ? std::string_view() : m_paths.front();
}

const ConfigProperty* ConfigFile::Find(std::string_view propertyPath, bool ignoreCase) const
{
    const bool isRelative = !Text::Contains(propertyPath, ".");
    // With the current path "Root.Debug", "level" becomes "Root.Debug.level": the last piece names
    // the property, the others the nodes. Without a current path, a bare name leaves no node to
    // search and gives null.
    const std::vector<std::string> pieces =
        SplitPath(std::string(isRelative ? currentPath() : "").append(".").append(propertyPath));
    if (pieces.empty()) {
        return nullptr;
    }
    // Nodes may inherit from each other in a circle.
    std::vector<const ConfigNode*> visited;
    const ConfigNode* node = FindNode(m_nodes, std::span(pieces).first(pieces.size() - 1));
    // A node's own property beats an inherited one, and bases of bases are followed. If A inherits
    // from B and B from A, each is searched once and the loop stops on the return to A.
    while (node && std::ranges::find(visited, node) == visited.end()) {
        if (const ConfigProperty* property = FindProperty(*node, pieces.back(), ignoreCase)) {
            return property;
        }
        visited.push_back(node);
        node = FindBaseNode(m_nodes, *node);
    }
    return nullptr;
}

bool ConfigFile::GetBool(std::string_view propertyPath, bool ignoreCase) const
{
    return ReadConverted<bool, ToBool>(Find(propertyPath, ignoreCase), propertyPath);
}

int32_t ConfigFile::GetInt(std::string_view propertyPath, bool ignoreCase) const
{
    return ReadConverted<int32_t, ToInt>(Find(propertyPath, ignoreCase), propertyPath);
}

std::string ConfigFile::GetString(std::string_view propertyPath, bool ignoreCase) const
{
    return ReadExact<std::string>(Find(propertyPath, ignoreCase), propertyPath);
}

float ConfigFile::GetFloat(std::string_view propertyPath, bool ignoreCase) const
{
    // The value is stored as a double and narrowed here; an integer property is not converted and
    // gives 0 with a warning.
    return static_cast<float>(ReadExact<double>(Find(propertyPath, ignoreCase), propertyPath));
}

} // namespace OrvenKit
