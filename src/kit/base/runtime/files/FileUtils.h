#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Folder trees. Safe on any thread. A folder whose name begins with "." is hidden: walks do not enter it.
namespace OrvenKit::FileUtils {

enum class TreeWalkerCmd : int32_t { Continue, Skip, Exit };

/// Decides what a walk does with each entry. As it stands it visits everything.
class BaseTreeWalker {
public:
    virtual ~BaseTreeWalker() = default;

    virtual bool IsRecursive() const { return true; }
    virtual TreeWalkerCmd DoFile(const std::string& /*name*/) { return TreeWalkerCmd::Continue; }
    virtual TreeWalkerCmd DoDirectory(const std::string& /*name*/) { return TreeWalkerCmd::Continue; }

    /// Wildcard patterns for names; with an empty one, entries of that kind are not listed.
    std::string fileSearchPattern = "*";
    std::string directorySearchPattern = "*";
};

/// Accepts a path. An empty filter accepts all.
using PathFilter = std::function<bool(const std::string&)>;

/// Creates every missing folder of `path`. Unless told, a last part with an extension is taken for a file's name.
/// A failure is logged and answered with false.
bool CreateDirectory(std::string_view path, std::optional<bool> pathIsFileName = std::nullopt);

/// Depth first; a folder's files come before its sub-folders, each in name order. Throws when a folder can't be read.
void WalkTree(std::string_view dirName, BaseTreeWalker& walker);

std::vector<std::string> GetFileList(std::string_view path, PathFilter filter, bool recursive);
/// A folder that the filter rejects is not entered either.
std::vector<std::string> GetDirectoryList(std::string_view path, PathFilter filter, bool recursive);

/// True when there was something below `dirName` and all of it is gone. Links are removed, never followed.
bool RemoveTree(std::string_view dirName, bool delSelf);

/// Loaders report each file they open, for a listener that is set before any of them runs.
void SetFileLoadListener(std::function<void(std::string_view filePath)> listener);
void SendFileLoadEvent(std::string_view filePath);

} // namespace OrvenKit::FileUtils
