#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// Answers the native library when it asks whether it may write, with the callback registered for the operation's
/// `usage` tag. A tag without a callback is granted. Any thread may call.
namespace OrvenKit::NativeCore::DiskSpaceRequireHandler {

/// Callers choose their tags from `EDRU_UserDefineBegin` up.
enum EDiskRequreUsage : int32_t { EDRU_Undefine = 0, EDRU_UserDefineBegin = 10 };

/// Answers above 0 to grant. It runs on the thread that wants to write, one callback at a time, and may register and
/// unregister; it must not wait for a thread that does.
using Callback = int32_t (*)(int32_t size, void* context);

/// Installs the library's hook. Registering does it too.
void Setup();

/// Replaces the tag's callback. Ignored for a tag below 1.
void RegisterRequireDiskSpaceHook(int32_t usage, Callback f);
/// Only if `f` is the tag's callback.
void UnregisterRequireDiskSpaceHook(int32_t usage, Callback f);
/// Drops every callback.
void ResetRequireDiskSpaceHook();

/// 0 when it cannot be told.
int64_t GetDiskFreeSpace(std::string_view path);
/// Empty when there is none.
std::string GetRemovableDiskPath();

} // namespace OrvenKit::NativeCore::DiskSpaceRequireHandler
