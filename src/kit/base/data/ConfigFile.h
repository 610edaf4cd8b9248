#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "kit/base/data/ConfigNode.h"

namespace OrvenKit {

/// A tree of named nodes with typed properties, read by dotted paths such as "Root.Debug.level". A name without a dot
/// is taken under the current path. A node whose "[inherit]" property holds the path of another node answers with
/// that node's properties for those it lacks.
///
/// The getters never fail: what is missing or has the wrong type gives zero, mostly with a line in the log.
class ConfigFile {
public:
    /// Holds a current path for as long as it lives.
    class ScopedPath {
    public:
        ScopedPath(ConfigFile& file, std::string_view path) : m_file(file) { file.PushPath(path); }
        ~ScopedPath() { m_file.PopPath(); }
        ScopedPath(const ScopedPath&) = delete;
        ScopedPath& operator=(const ScopedPath&) = delete;

    private:
        ConfigFile& m_file;
    };

    /// Goes by the extension; without one, tries ".xml" and then ".par". A file that is not on disk is looked for in
    /// the application package.
    bool Load(const std::string& filePath);
    bool LoadFromXml(const std::string& filePath);
    /// Throws when a file on disk is damaged.
    bool LoadFromBin(const std::string& filePath);

    /// Paths queue up: the oldest is the current one, and the first to be popped.
    void PushPath(std::string_view path);
    void PopPath();
    std::string_view currentPath() const;

    /// Null when there is no such property. `ignoreCase` applies to the property's name, not to the nodes'.
    const ConfigProperty* Find(std::string_view propertyPath, bool ignoreCase = false) const;

    /// These two convert from other types, with a warning.
    bool GetBool(std::string_view propertyPath, bool ignoreCase = false) const;
    int32_t GetInt(std::string_view propertyPath, bool ignoreCase = false) const;

    /// These two take only their own type, and pass over a missing property in silence.
    std::string GetString(std::string_view propertyPath, bool ignoreCase = false) const;
    float GetFloat(std::string_view propertyPath, bool ignoreCase = false) const;

private:
    std::vector<ConfigNode> m_nodes;
    std::deque<std::string> m_paths;
};

} // namespace OrvenKit
