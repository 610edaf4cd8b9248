#pragma once

#include "engine/core/Bytes.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Pack {

/// The files of a content folder and of the overlays on it, by their relative names. A later folder's file replaces an
/// earlier one's of the same name.
class Sources {
public:
    explicit Sources(const std::vector<std::filesystem::path>& folders);

    /// The names under a folder such as "art/", at any depth, sorted.
    std::vector<std::string> List(std::string_view folder, std::string_view extension = "") const;

    bool Has(const std::string& name) const { return m_files.contains(name); }

    /// The folder that the file is taken from, as it was given: the content's, or the overlay that replaced it.
    std::string FolderOf(const std::string& name) const;

    /// Both throw ContentError when the file is missing.
    Engine::Bytes Read(const std::string& name) const;
    std::string ReadText(const std::string& name) const;

private:
    std::map<std::string, std::filesystem::path> m_files;
    std::map<std::string, std::filesystem::path> m_folders;
};

} // namespace Pack
