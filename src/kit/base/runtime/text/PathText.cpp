/*
 * Joins, splits and relates paths purely as text. The splitters build on each other, folder first
 * and extension second, and the relative path comes from comparing the two paths' parts.
 */
#include "kit/base/runtime/text/PathText.h"

#include "kit/base/runtime/text/StringUtils.h"

#include <algorithm>

namespace OrvenKit::StringUtils {

std::string CombinePath(std::string_view path1, std::string_view path2, std::string_view path3, std::string_view path4)
{
    std::string path(path1);
    for (const std::string_view part : {path2, path3, path4}) {
        // "a", "/b" and "c" give "/b/c". Only "/" marks a rooted part, and an empty part adds no
        // separator.
        if (part.starts_with('/')) {
            path.clear();
        } else if (!part.empty() && !path.empty() && !path.ends_with('/')) {
            path += '/';
        }
        path += part;
    }
    return path;
}

std::string StandardisePath(std::string_view init)
{
    std::string path(init);
    Replace(path, '\\', '/');
    // An empty path stays empty, since a lone "/" would mean the root.
    if (!path.empty() && !path.ends_with('/')) {
        path += '/';
    }
    return path;
}

void SplitFilename(std::string qualifiedName, std::string& outBasename, std::string& outPath)
{
    const size_t slash = Replace(qualifiedName, '\\', '/').rfind('/');
    // Without a slash the whole text is the name and `outPath` becomes empty.
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    outPath = qualifiedName.substr(0, nameStart);
    outBasename = qualifiedName.substr(nameStart);
}

void SplitBaseFilename(std::string fullName, std::string& outBasename, std::string& outExtention)
{
    const size_t dot = fullName.rfind('.');
    outExtention = dot == std::string::npos ? "" : fullName.substr(dot + 1);
    // Without a dot this is substr(0, npos), the whole name; ".cfg" gives an empty name and the
    // extension "cfg".
    outBasename = fullName.substr(0, dot);
}

void SplitFullFilename(std::string qualifiedName, std::string& outBasename, std::string& outExtention,
                       std::string& outPath)
{
    // The folder must go first, or a dot in a folder's name could be taken for the extension's.
    SplitFilename(std::move(qualifiedName), outBasename, outPath);
    SplitBaseFilename(outBasename, outBasename, outExtention);
}

std::string MakeRelativePath(std::string_view workingDirectory, std::string_view fullPath)
{
    // The folder is compared part by part, not as a text prefix: from x/y, x/yz is ../yz and not z.
    if (workingDirectory.ends_with('/') || workingDirectory.ends_with('\\')) {
        // The cut further down skips exactly one separator after the folder, so its length must
        // not include one.
        workingDirectory.remove_suffix(1);
    }
    constexpr std::string_view kSplitters = ":\\/";
    const std::vector<std::string> from = Split(workingDirectory, kSplitters);
    const std::vector<std::string> to = Split(fullPath, kSplitters);
    const auto [fromRest, toRest] = std::ranges::mismatch(from, to);
    if (fromRest == from.begin()) {
        return std::string(fullPath);
    }
    if (fromRest == from.end()) {
        // Keeps the rest of `fullPath` as written, separators included. For equal paths the offset
        // would pass the end, so it is clamped and the result is empty.
        return std::string(fullPath.substr(std::min(workingDirectory.size() + 1, fullPath.size())));
    }

    std::string path;
    for (auto part = fromRest; part != from.end(); ++part) {
        path += "../";
    }
    for (auto part = toRest; part != to.end(); ++part) {
        path += *part + '/';
    }
    // Drops the last "/": from x/y to x/yz, "../yz/" becomes "../yz". The path cannot be empty
    // here, as at least one folder part was left over.
    path.pop_back();
    return path;
}

} // namespace OrvenKit::StringUtils
