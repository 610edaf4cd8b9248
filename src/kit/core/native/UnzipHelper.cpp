/*
 * Unpacks whole archives or single entries through the native library. Unzip puts its own
 * callbacks around the caller's and logs a failure; the handle-based functions return the
 * library's result as it is, without logging. For those, ZipOpen comes first, as its handle is
 * what the other two take.
 */
#include "kit/core/native/UnzipHelper.h"

#include "kit/base/logging/LogFile.h"
#include "kit/core/native/NativeString.h"

namespace OrvenKit::NativeCore::UnzipHelper {

UnzipResult Unzip(std::string_view zipfile, std::string_view outpath, const UnzipArgs& args,
                  bool showFileNameInProgress, int32_t usage)
{
    // A copy, so settings other than the three callbacks keep the caller's values. The lambdas
    // hold references to the parameters and must not be called after this function returns.
    UnzipArgs guarded = args;
    guarded.onBegin = [&] { Utils::PCall(args.onBegin); };
    guarded.onEnd = [&] { Utils::PCall(args.onEnd); };
    guarded.onProgress = [&](const std::string& path, int32_t size) {
        // Without file names the callback still runs and gets the size, but with an empty path.
        Utils::PCall(args.onProgress, showFileNameInProgress ? path : std::string(), size);
    };

    UnzipResult result;
    result.error = DLLAPI::OrvenKit_Unzip(NativeString(zipfile), NativeString(outpath), usage, guarded, result);
    if (result.error != 0) {
        // Number and text are both taken before logging, since the log's own work could change
        // errno.
        const int32_t number = DLLAPI::crt_errno();
        const std::string description = DLLAPI::crt_strerror();
        ULogFile::sharedInstance().LogError("Unzip( {0} ) -> '{1}' failed: errno = {2}, desc = '{3}'", zipfile, outpath,
                                            number, description);
    }
    return result;
}

ZipHandle ZipOpen(std::string_view zipfilePath)
{
    return DLLAPI::OrvenKit_ZipOpen(NativeString(zipfilePath));
}

int32_t ZipFileSize(const ZipHandle& zipfile, std::string_view name)
{
    return DLLAPI::OrvenKit_ZipFileSize(zipfile, NativeString(name));
}

int32_t UnzipFile(const ZipHandle& zipfile, std::string_view name, std::string_view path, bool flatten, int32_t usage)
{
    return DLLAPI::OrvenKit_UnzipFile(zipfile, NativeString(name), NativeString(path), flatten, usage);
}

} // namespace OrvenKit::NativeCore::UnzipHelper
