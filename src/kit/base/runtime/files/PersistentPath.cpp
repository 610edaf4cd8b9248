/*
 * Finds a folder that can really be written to and remembers it for the run. Off an Android device
 * the engine's data folder is returned at once. On one, SelectPersistentDataPath tests that
 * folder, then the internal and the external candidates, and each candidate passes through
 * AssemblyPersistentDataPath, which creates and probes it. The package name must be set before the
 * first request, for a choice once made is kept.
 */
#include "kit/base/runtime/files/PersistentPath.h"

#include "engine/core/Application.h"
#include "engine/core/Text.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/threads/RunState.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace OrvenKit::PersistentPath {
namespace {

namespace fs = std::filesystem;

struct Selection {
    std::string packageName;
    std::string folder;
    std::string deviceRoot;
};

RunState<Selection> g_selection;

bool IsAndroidDevice()
{
    return Application::profile().platform == Platform::Android && !Application::profile().isEditor;
}

std::string FirstUsable(std::initializer_list<std::string_view> parents)
{
    if (!IsAndroidDevice()) {
        return Application::info().dataDir;
    }
    // Copied out in a statement of its own, so that the lock is free again when
    // AssemblyPersistentDataPath takes it.
    const std::string packageName = g_selection.Lock()->packageName;
    for (const std::string_view parent : parents) {
        if (std::string folder = AssemblyPersistentDataPath({parent, packageName, "files"}); !folder.empty()) {
            return folder;
        }
    }
    return {};
}

std::string SelectPersistentDataPath()
{
    std::string folder = Application::info().dataDir;
    if (!IsDirectoryWritable(folder)) {
        folder = PersistentDataPathInternal();
    }
    if (folder.empty()) {
        folder = PersistentDataPathExternal();
    }
    Log::Info("SelectPersistentDataPath = " + folder);
    return folder;
}

} // namespace

std::string persistentDataPath()
{
    if (!IsAndroidDevice()) {
        return Application::info().dataDir;
    }
    std::string folder = g_selection.Lock()->folder;
    if (folder.empty()) {
        folder = SelectPersistentDataPath();
        // An empty choice is stored too but reads as unset, so the next call searches again.
        g_selection.Lock()->folder = folder;
    }
    return folder;
}

std::string PersistentDataPathInternal()
{
    return FirstUsable({"storage/emulated/0/Android/data", "data/data"});
}

std::string PersistentDataPathExternal()
{
    return FirstUsable({"storage/sdcard0/Android/data", "storage/sdcard1/Android/data", "mnt/sdcard/Android/data"});
}

std::string AssemblyPersistentDataPath(std::initializer_list<std::string_view> components)
{
    // With no device root, the components "data/data", "a.b" and "files" become
    // "/data/data/a.b/files".
    const std::string folder = g_selection.Lock()->deviceRoot + '/' + Text::Join(components, "/");
    std::error_code missing;
    // Only the last level is created: without the package's own folder the candidate fails. A
    // folder that exists already is accepted.
    if (!fs::is_directory(fs::path(folder).parent_path(), missing) ||
        !Utils::PCall([&] { fs::create_directory(folder); })) {
        return {};
    }
    if (!IsDirectoryWritable(folder)) {
        UDebug::Print(kNotWritableLine, folder);
        return {};
    }
    return folder;
}

bool IsDirectoryWritable(const std::string& path)
{
    // mkstemp fills in the X's in place, so afterwards this text names the file to unlink.
    std::string probe = path + "/probe-XXXXXX";
    // An empty path would otherwise probe the root folder.
    const int file = path.empty() ? -1 : mkstemp(probe.data());
    return file >= 0 && close(file) == 0 && unlink(probe.c_str()) == 0;
}

void SetPackageName(std::string packageName)
{
    g_selection.Lock()->packageName = std::move(packageName);
}

void SetDeviceRoot(std::string folder)
{
    g_selection.Lock()->deviceRoot = std::move(folder);
}

} // namespace OrvenKit::PersistentPath
