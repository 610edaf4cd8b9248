/*
 * Passes file operations to the native library and turns its result codes into plain answers. The
 * codes differ by kind: the two questions count only 1 as yes, while deleting, renaming and making
 * directories count 0 as success. Each NativeString is a temporary that lives until the call
 * returns, so its pointer must not be kept longer.
 */
#include "kit/core/native/IOUtil.h"

#include "kit/core/native/DLLAPI.h"
#include "kit/core/native/NativeString.h"

namespace OrvenKit::NativeCore::IOUtil {

bool IsFile(std::string_view path)
{
    return DLLAPI::OrvenKit_IO_IsFile(NativeString(path)) == 1;
}

bool IsDirectory(std::string_view path)
{
    return DLLAPI::OrvenKit_IO_IsDirectory(NativeString(path)) == 1;
}

bool DeleteFile(std::string_view path)
{
    return DLLAPI::OrvenKit_IO_DeleteFile(NativeString(path)) == 0;
}

bool RenameFile(std::string_view srcPath, std::string_view dstPath)
{
    return DLLAPI::OrvenKit_IO_RenameFile(NativeString(srcPath), NativeString(dstPath)) == 0;
}

bool MakeDirectories(std::string_view path)
{
    return DLLAPI::OrvenKit_IO_MakeDirectories(NativeString(path)) == 0;
}

int32_t GetFileSize(std::string_view path)
{
    return DLLAPI::OrvenKit_IO_GetFileSize(NativeString(path));
}

int64_t GetLastWriteTime(std::string_view path)
{
    DLLAPI::FileStat stat;
    // The stat is read only when the library reports at least 1; otherwise its fields may be
    // unset.
    return DLLAPI::OrvenKit_IO_GetFileStat(NativeString(path), stat) >= 1 ? stat.modifiedTime : -1;
}

int32_t ReadFileBytes(std::string_view path, std::span<uint8_t> buffer)
{
    int32_t fileSize = 0;
    return ReadFileBytesEx(path, buffer, 0, fileSize);
}

int32_t ReadFileBytesEx(std::string_view path, std::span<uint8_t> buffer, int32_t offset, int32_t& outFileSize)
{
    // Cleared first, so that a call that fails early does not leave the caller's old value.
    outFileSize = 0;
    return DLLAPI::OrvenKit_IO_ReadFileBytesEx(NativeString(path), buffer, offset, outFileSize);
}

} // namespace OrvenKit::NativeCore::IOUtil
