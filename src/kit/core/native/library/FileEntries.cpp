#include "engine/platform/Files.h"
#include "engine/platform/Md5.h"
#include "kit/core/native/DLLAPI.h"
#include "kit/core/native/library/Common.h"

#include <atomic>
#include <cstdio>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace OrvenKit::NativeCore {
namespace {

namespace fs = std::filesystem;
using namespace Library;

std::atomic<DLLAPI::RequireDiskSpaceHook> g_diskSpaceHook = nullptr;

bool HasMode(const char* path, mode_t mode, struct stat& status)
{
    return ::stat(path, &status) == 0 && (status.st_mode & S_IFMT) == mode;
}

} // namespace

int32_t DLLAPI::OrvenKit_IO_IsFile(const char* path)
{
    struct stat status{};
    return HasMode(path, S_IFREG, status) ? 1 : 0;
}

int32_t DLLAPI::OrvenKit_IO_IsDirectory(const char* path)
{
    struct stat status{};
    return HasMode(path, S_IFDIR, status) ? 1 : 0;
}

int32_t DLLAPI::OrvenKit_IO_GetFileStat(const char* path, FileStat& stat)
{
    struct stat status{};
    if (!HasMode(path, S_IFREG, status)) {
        return 0;
    }
    stat = {.size = status.st_size, .modifiedTime = status.st_mtime};
    return 1;
}

int32_t DLLAPI::OrvenKit_IO_DeleteFile(const char* path)
{
    return ::unlink(path);
}

int32_t DLLAPI::OrvenKit_IO_RenameFile(const char* srcPath, const char* dstPath)
{
    return std::rename(srcPath, dstPath);
}

int32_t DLLAPI::OrvenKit_IO_MakeDirectories(const char* path)
{
    return Attempt(kFailed, [&] {
        fs::create_directories(path);
        return 0;
    });
}

int32_t DLLAPI::OrvenKit_IO_GetFileSize(const char* path)
{
    FileStat stat;
    if (OrvenKit_IO_GetFileStat(path, stat) != 1) {
        return kFailed;
    }
    return Attempt(kFailed, [&] { return CheckedSize(static_cast<uint64_t>(stat.size)); });
}

int32_t DLLAPI::OrvenKit_IO_ReadFileBytesEx(const char* path, std::span<uint8_t> buffer, int32_t offset,
                                            int32_t& outFileSize)
{
    const int32_t size = OrvenKit_IO_GetFileSize(path);
    if (size < 0 || offset < 0 || buffer.empty()) {
        return kFailed;
    }
    outFileSize = size;
    std::ifstream file(path, std::ios::binary);
    if (!file.seekg(offset)) {
        return kFailed;
    }
    file.read(reinterpret_cast<char*>(buffer.data()), std::ssize(buffer));
    return file.bad() ? kFailed : static_cast<int32_t>(file.gcount());
}

std::string DLLAPI::OrvenKit_MD5File(const char* filename)
{
    return Attempt(std::string(), [&] { return Md5::HexOfFile(filename); });
}

int32_t DLLAPI::OrvenKit_SetupRequireDiskSpaceHook(RequireDiskSpaceHook hook)
{
    g_diskSpaceHook = hook;
    return 1;
}

void Library::RequireDiskSpace(int32_t usage, int32_t size, void* context)
{
    const DLLAPI::RequireDiskSpaceHook hook = g_diskSpaceHook;
    if (hook != nullptr && hook(usage, size, context) == 0) {
        Fail(std::errc::no_space_on_device);
    }
}

uint64_t DLLAPI::OrvenKit_GetDiskFreeSpace(const char* path)
{
    return Attempt(uint64_t{0}, [&]() -> uint64_t {
        fs::path existing = fs::absolute(path);
        while (!fs::exists(existing) && existing.has_relative_path()) {
            existing = existing.parent_path();
        }
        return fs::space(existing).available;
    });
}

const char* DLLAPI::OrvenKit_GetRemovableDiskPath()
{
    // A desktop has no memory card that is meant for the game.
    return nullptr;
}

} // namespace OrvenKit::NativeCore
