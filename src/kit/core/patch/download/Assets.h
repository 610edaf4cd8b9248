#pragma once

#include "kit/base/Kit.h"

#include <cstdint>
#include <string>
#include <string_view>

/// What the downloads and the request scheduler share. Main thread only.
namespace OrvenKit::Downloads {

/// Where files come from and where they are put.
namespace Assets {

inline constexpr std::string_view RootName = "__download_cache__";

/// The address of the remote versioning file.
std::string& UpdateInfoURL();
/// The folder on the server of the version being installed.
std::string& DownloadURL();
/// The folder that files are downloaded into.
std::string DownloadDataPath();

bool IsWebGLPlatform();
/// What stands before a local path in an address.
std::string_view Protocol();

std::string GetDownloadURL(std::string_view filename);
/// These two create the file's folder.
std::string GetDownloadDataPath(std::string_view filename);
std::string GetTemporaryCachePath(std::string_view filename);

struct Downloadable {
    std::string name;
    std::string hash;
    uint64_t size = 0;
    /// Below the download folder.
    std::string file;
};

/// By its size alone.
bool IsDownloaded(const Downloadable& item);

} // namespace Assets

namespace Utility {

/// "0 B", "1.5 KB".
std::string FormatBytes(uint64_t bytes);

} // namespace Utility

enum class LogLevel : int32_t { Debug, Info, Warning, Error };

/// Writes to the shared log what is at or above the level, which is `Info` at first.
namespace Logger {

inline constexpr std::string_view TAG = "@Downloader";

void SetLogLevel(LogLevel level);
void D(std::string_view message);
void I(std::string_view message);
void W(std::string_view message);
void E(std::string_view message);

} // namespace Logger

namespace Initializer {

/// Makes "[Downloader]", the object that outlives scenes and updates requests and downloads. Their first use does too.
void Init();

} // namespace Initializer
} // namespace OrvenKit::Downloads
