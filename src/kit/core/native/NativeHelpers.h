#pragma once

#include "kit/core/native/DLLAPI.h"
#include "kit/core/native/IJsonHandler.h"

/// The small wrappers of the native library; DLLAPI says what the results mean. Any thread may call.
namespace OrvenKit::NativeCore {

namespace AssetBundleUtil {

using DLLAPI::ABInfo;

/// Notes in the log, once a run, that the library decodes bundles. Whoever takes these functions calls it first, on
/// the main thread, as with the other wrappers' `Setup`.
void Setup();

inline constexpr int32_t ABDEC_INVALID_C_FUNCTION = DLLAPI::kBundleNotHandled;

int32_t Decompress(std::string_view inputFilePath, std::string_view outputFilePath, int32_t& fileSize, int32_t usage,
                   void* context, ABInfo& abInfo);
/// An empty path gives -1 for both.
int32_t GetHeadOffset(std::string_view path, int32_t& fileSize);
int32_t SetDecompressMask(int32_t mask);

} // namespace AssetBundleUtil

namespace NativeSigHandler {

/// Notes in the log, once a run, that the guard is there.
void Setup();

/// A hook for `DLLAPI::SigHandle_Setup`: logs the signal, gives the log's writer two seconds, and throws.
[[noreturn]] int32_t SigHandleHook(int32_t code);

} // namespace NativeSigHandler

namespace OSMessageBox {

enum Answer : uint32_t { ID_OK = 1, ID_CANCEL, ID_ABORT, ID_RETRY, ID_IGNORE, ID_YES, ID_NO };

/// The flags are one set of buttons plus one icon.
enum Flags : uint32_t {
    MB_OK = 0,
    MB_OKCANCEL = 1,
    MB_ABORTRETRYIGNORE = 2,
    MB_YESNOCANCEL = 3,
    MB_YESNO = 4,
    MB_RETRYCANCEL = 5,
    MB_CANCELTRYCONTINUE = 6,
    ICON_Hand = 16,
    ICON_Question = 32,
    ICON_Exclamation = 48,
    ICON_Asterisk = 64,
    ICON_User = 128,
};

/// Notes in the log, once a run, that the box is there.
void Setup();

/// A phone has no box that blocks a thread: this shows nothing and answers `ID_OK`.
uint32_t Show(std::string_view title, std::string_view msg, uint32_t flags);

} // namespace OSMessageBox

namespace BinaryLoader {

/// A failure is noted in the log, without the key.
std::optional<Bytes> BinFile_Load(std::string_view file, std::string_view key);

} // namespace BinaryLoader

namespace NativeCommon {

/// Notes in the log, once a run, that the C runtime's helpers are there.
void Setup();

} // namespace NativeCommon

namespace JSONHelper {

using DLLAPI::OrvenKit_JSONParseFromString;

bool OrvenKit_JSONParseFromFile(std::string_view path, IJsonHandler& handler,
                                JsonHandlerCallbackMask mask = JsonHandlerCallbackMask::Default);

} // namespace JSONHelper
} // namespace OrvenKit::NativeCore
