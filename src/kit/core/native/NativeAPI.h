#pragma once

#include "kit/core/native/IOUtil.h"

#include <optional>
#include <string>

namespace OrvenKit {

/// The kit's way to files, digests and free space. Nothing here throws, and any thread may call.
namespace NativeAPI {

/// Connects the native library's disk-space requests and queries. The boot calls it, on the main thread.
void Setup();

/// Of the writable folder when `path` is empty. Unlimited before `Setup`, so that every check passes.
int64_t GetDiskFreeSpace(std::string_view path = {});

using NativeCore::IOUtil::DeleteFile;
using NativeCore::IOUtil::GetFileSize;
using NativeCore::IOUtil::IsFile;
using NativeCore::IOUtil::ReadFileBytesEx;

/// 32 lower-case hexadecimal digits; empty when the file cannot be read.
std::string HashFileMD5(std::string_view path);

} // namespace NativeAPI

namespace NativeCore::NativeCommon {

/// Without a locale it only asks; an empty one means the environment's. The locale's name, or empty when refused.
std::string crt_setlocale(int32_t category, std::optional<std::string_view> locale);

} // namespace NativeCore::NativeCommon
} // namespace OrvenKit
