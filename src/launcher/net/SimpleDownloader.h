#pragma once

#include "engine/core/Bytes.h"
#include "engine/core/Shared.h"
#include "kit/base/Kit.h"

#include <functional>
#include <optional>
#include <string>

namespace Engine {
class HttpRequest;
}

/// Fetches small files into memory. Main thread only.
namespace OrvenKit::SimpleDownloader {

inline constexpr std::string_view GroupName = "@SimpleDownloader";

/// How long one attempt of `DownloadFileAsync` may take, so that a silent server cannot hold up the boot.
inline constexpr int32_t kAttemptSeconds = 6;

/// Is given no bytes after the last failure. It may outlive its caller, so it holds that weakly.
using Callback = std::function<void(const std::string& url, std::optional<Bytes> bytes)>;

/// A GET request that is under way. `timeout` is in seconds; 0 means none. An answer longer than `maxBytes` fails;
/// 0 means no bound.
Shared<HttpRequest> StartDownloadFile(const std::string& url, int32_t timeout = 0, uint64_t maxBytes = 0);

/// Makes at most `retry` + 1 attempts, and calls back once, in a late update. An answer longer than `maxBytes` is
/// logged and not asked for again.
void DownloadFileAsync(const std::string& url, Callback callback = {}, int32_t retry = 0, uint64_t maxBytes = 0);

} // namespace OrvenKit::SimpleDownloader
