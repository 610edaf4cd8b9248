#pragma once

#include <cstdint>
#include <span>
#include <string_view>

/// File operations that never throw, for any thread. A path ends at its first zero byte.
namespace OrvenKit::NativeCore::IOUtil {

bool IsFile(std::string_view path);
bool IsDirectory(std::string_view path);
/// False when there was no such file.
bool DeleteFile(std::string_view path);
/// Replaces a file at `dstPath`, in one step.
bool RenameFile(std::string_view srcPath, std::string_view dstPath);
bool MakeDirectories(std::string_view path);

/// These give -1 for a missing file. The time is in seconds since 1970.
int32_t GetFileSize(std::string_view path);
int64_t GetLastWriteTime(std::string_view path);

/// Fills `buffer` as far as the file reaches. The number of bytes read; -1 on an error, or for an empty buffer.
int32_t ReadFileBytes(std::string_view path, std::span<uint8_t> buffer);
int32_t ReadFileBytesEx(std::string_view path, std::span<uint8_t> buffer, int32_t offset, int32_t& outFileSize);

} // namespace OrvenKit::NativeCore::IOUtil
