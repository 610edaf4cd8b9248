#pragma once

#include "engine/core/Bytes.h"

#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace Pack {

/// Files by their relative names.
using FileSet = std::map<std::string, Engine::Bytes>;

/// Leaves an equal file untouched, so that its time tells when it really changed.
void WriteIfChanged(const std::filesystem::path& file, Engine::ByteView bytes);

/// Makes the folder hold these files and no others.
void WriteFolder(const std::filesystem::path& folder, const FileSet& files);

void RemoveFilesExcept(const std::filesystem::path& folder, const std::set<std::filesystem::path>& kept);

} // namespace Pack
