#pragma once

#include <cstdint>
#include <functional>
#include <string>

/// Copies the application package's loose files into the writable folder, where patches can replace them.
namespace TansyGame::PackageUnpacking {

struct Progress {
    float value = 0;
    int32_t fileCount = 0;
    int64_t totalBytes = 0;
    /// The file being written, below the target folder.
    std::string fileName;
};

using SpaceCheck = std::function<bool(int32_t fileCount, int64_t totalBytes)>;

/// Of the latest unpacking, for any thread.
Progress progress();

/// Blocks, so it belongs on a worker; there it waits for as long as `hasSpace` refuses. The version file, which marks
/// the copy as whole, is written last and only when all else went well. Returns whether it did.
bool UnpackFromAPK(const std::string& package, const std::string& outPath, const SpaceCheck& hasSpace = nullptr);

} // namespace TansyGame::PackageUnpacking
