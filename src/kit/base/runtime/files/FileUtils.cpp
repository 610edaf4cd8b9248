/*
 * Walks, lists, creates and deletes folder trees. WalkTree keeps a stack of folders, and for each
 * one Visit takes a sorted listing and passes it to the walker, whose answers decide what is
 * pushed next. GetFileList, GetDirectoryList and RemoveTree run this walk with a Scanner that
 * collects paths, so hidden folders and links are treated alike in them. One process-wide listener
 * hears of loaded files.
 */
#include "kit/base/runtime/files/FileUtils.h"

#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/text/PathText.h"
#include "kit/base/runtime/text/StringUtils.h"

#include <algorithm>
#include <filesystem>

namespace OrvenKit::FileUtils {
namespace {

namespace fs = std::filesystem;

std::function<void(std::string_view)> g_onFileLoad;

/// Collects the paths of the files, the folders or both that pass a filter.
class Scanner final : public BaseTreeWalker {
public:
    bool IsRecursive() const override { return recursive; }

    TreeWalkerCmd DoFile(const std::string& name) override
    {
        if (!fileFilter || fileFilter(name)) {
            files.push_back(name);
        }
        return TreeWalkerCmd::Continue;
    }

    TreeWalkerCmd DoDirectory(const std::string& name) override
    {
        // Skip does two things: the rejected folder is missing from the result, and nothing below
        // it is visited.
        if (directoryFilter && !directoryFilter(name)) {
            return TreeWalkerCmd::Skip;
        }
        directories.push_back(name);
        return TreeWalkerCmd::Continue;
    }

    bool recursive = true;
    PathFilter fileFilter;
    PathFilter directoryFilter;
    std::vector<std::string> files;
    std::vector<std::string> directories;
};

struct Listing {
    std::vector<std::string> files;
    std::vector<std::string> directories;
};

Listing List(const std::string& folder, const BaseTreeWalker& walker)
{
    Listing listing;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // A link to a folder is listed as a file, which keeps walks from following it and lets
        // RemoveTree delete the link alone.
        if (entry.is_symlink() || !entry.is_directory()) {
            if (StringUtils::MatchWildcard(name, walker.fileSearchPattern)) {
                listing.files.push_back(StringUtils::CombinePath(folder, name));
            }
        } else if (!name.starts_with('.') && StringUtils::MatchWildcard(name, walker.directorySearchPattern)) {
            listing.directories.push_back(StringUtils::CombinePath(folder, name));
        }
    }
    std::ranges::sort(listing.files);
    std::ranges::sort(listing.directories);
    return listing;
}

/// False when the walker ends the walk.
bool Visit(const std::string& folder, BaseTreeWalker& walker, std::vector<std::string>& pending)
{
    // The listing is complete before the first callback, so a walker may add or delete entries of
    // this folder without disturbing the iteration.
    const Listing listing = List(folder, walker);
    for (const std::string& file : listing.files) {
        if (walker.DoFile(file) == TreeWalkerCmd::Exit) {
            return false;
        }
    }
    for (const std::string& directory : listing.directories) {
        const TreeWalkerCmd answer = walker.DoDirectory(directory);
        if (answer == TreeWalkerCmd::Exit) {
            return false;
        }
        if (answer == TreeWalkerCmd::Continue) {
            pending.push_back(directory);
        }
    }
    // For a walker that is not recursive this ends the walk after the first folder, whose
    // sub-folders have been reported but not entered.
    return walker.IsRecursive();
}

bool Remove(const fs::path& path)
{
    std::error_code error;
    fs::remove(path, error);
    return !error;
}

bool RemoveCollected(const Scanner& collected)
{
    bool removedAll = true;
    for (const std::string& file : collected.files) {
        removedAll &= Remove(file);
    }
    // A folder is collected before those inside it, so going backwards reaches the inner ones
    // first, as a folder must be empty to be removed.
    for (auto directory = collected.directories.rbegin(); directory != collected.directories.rend(); ++directory) {
        removedAll &= Remove(*directory);
    }
    return removedAll;
}

bool HasExtension(std::string_view name)
{
    // "a.txt" and ".cfg" count as having an extension, "data" and "data." do not.
    return name.find('.') != std::string_view::npos && !name.ends_with('.');
}

} // namespace

bool CreateDirectory(std::string_view path, std::optional<bool> pathIsFileName)
{
    if (path.find_first_not_of(StringUtils::Path_Separators) == std::string_view::npos) {
        return false;
    }
    std::string name;
    std::string folder;
    StringUtils::SplitFilename(std::string(path), name, folder);
    if (!pathIsFileName.value_or(HasExtension(name))) {
        // "a/b/c" is created in full, while "a/b/c.txt" creates only "a/b".
        folder += name;
    }
    // create_directories answers false for a folder that already exists, so its result is ignored
    // and only an exception counts as failure.
    return folder.empty() || Utils::PCall([&] { fs::create_directories(folder); });
}

void WalkTree(std::string_view dirName, BaseTreeWalker& walker)
{
    std::vector<std::string> pending{StringUtils::StandardisePath(dirName)};
    while (!pending.empty()) {
        const std::string folder = std::move(pending.back());
        pending.pop_back();
        std::error_code missing;
        if (fs::is_directory(folder, missing) && !Visit(folder, walker, pending)) {
            return;
        }
    }
}

std::vector<std::string> GetFileList(std::string_view path, PathFilter filter, bool recursive)
{
    Scanner scanner;
    scanner.recursive = recursive;
    scanner.fileFilter = std::move(filter);
    WalkTree(path, scanner);
    return std::move(scanner.files);
}

std::vector<std::string> GetDirectoryList(std::string_view path, PathFilter filter, bool recursive)
{
    Scanner scanner;
    scanner.recursive = recursive;
    scanner.fileSearchPattern.clear();
    scanner.directoryFilter = std::move(filter);
    WalkTree(path, scanner);
    return std::move(scanner.directories);
}

bool RemoveTree(std::string_view dirName, bool delSelf)
{
    Scanner collected;
    try {
        WalkTree(dirName, collected);
    } catch (...) {
        // What was found before the failure is still deleted, and then the caller gets the
        // exception.
        RemoveCollected(collected);
        throw;
    }
    bool removedAll = RemoveCollected(collected);
    if (std::error_code missing; delSelf && fs::is_directory(dirName, missing)) {
        removedAll &= Remove(dirName);
    }
    // A tree that was empty or absent answers false, even when delSelf has just removed the empty
    // folder itself.
    return removedAll && !(collected.files.empty() && collected.directories.empty());
}

void SetFileLoadListener(std::function<void(std::string_view)> listener)
{
    // Assigned without a lock, so this must not run while another thread sends an event.
    g_onFileLoad = std::move(listener);
}

void SendFileLoadEvent(std::string_view filePath)
{
    Utils::PCall(g_onFileLoad, filePath);
}

} // namespace OrvenKit::FileUtils
