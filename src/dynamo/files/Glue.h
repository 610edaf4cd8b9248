#pragma once

#include <cstdint>
#include <string_view>

/// Ties the library to the native helpers. Their file operations, in `IOUtil`, are called directly.
namespace Dynamo::Glue {

/// Gives the bundle cache the native decompressor, and has that ask the cache for disk space.
void Initialize();

/// For any thread. An empty path means the writable folder.
int64_t GetDiskFreeSpace(std::string_view path = {});

} // namespace Dynamo::Glue
