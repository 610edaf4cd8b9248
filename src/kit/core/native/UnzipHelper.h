#pragma once

#include "kit/core/native/DLLAPI.h"

/// Extracts ZIP archives, on the calling thread. `usage` tags the disk-space requests; 0 asks nobody.
namespace OrvenKit::NativeCore::UnzipHelper {

using DLLAPI::UnzipArgs;
using DLLAPI::ZipHandle;

struct UnzipResult : DLLAPI::UnzipTotals {
    /// 0 for success. A failure has been logged.
    int32_t error = 0;
};

/// What a callback throws is logged, and the extraction goes on. Without `showFileNameInProgress` the progress
/// callback's path is empty.
UnzipResult Unzip(std::string_view zipfile, std::string_view outpath, const UnzipArgs& args = {},
                  bool showFileNameInProgress = false, int32_t usage = 0);

// Single entries: see DLLAPI for the results. Threads may share a handle.

ZipHandle ZipOpen(std::string_view zipfilePath);
int32_t ZipFileSize(const ZipHandle& zipfile, std::string_view name);
int32_t UnzipFile(const ZipHandle& zipfile, std::string_view name, std::string_view path, bool flatten,
                  int32_t usage = 0);

} // namespace OrvenKit::NativeCore::UnzipHelper
