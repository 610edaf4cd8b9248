#pragma once

#include <string>
#include <string_view>

/// Paths as texts, with "/" between their parts. Nothing here touches the file system.
namespace OrvenKit::StringUtils {

inline constexpr std::string_view Path_Separators = "/\\";

/// An empty part is left out, and a rooted part replaces everything before it.
std::string CombinePath(std::string_view path1, std::string_view path2, std::string_view path3 = {},
                        std::string_view path4 = {});

/// Turns backslashes into "/" and ends a path that is not empty with "/".
std::string StandardisePath(std::string_view init);

/// `outPath` keeps its closing "/". Each input is copied first, so it may also be an output.
void SplitFilename(std::string qualifiedName, std::string& outBasename, std::string& outPath);
/// Cuts at the last "."; the extension has no dot.
void SplitBaseFilename(std::string fullName, std::string& outBasename, std::string& outExtention);
void SplitFullFilename(std::string qualifiedName, std::string& outBasename, std::string& outExtention,
                       std::string& outPath);

/// The way from a folder to a path; the path itself when they share no first part, and empty when they are the same.
std::string MakeRelativePath(std::string_view workingDirectory, std::string_view fullPath);

} // namespace OrvenKit::StringUtils
