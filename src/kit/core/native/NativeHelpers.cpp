/*
 * Gathers thin wrappers over the native library for bundles, signals, message boxes, encrypted or
 * packed binary files and JSON. Most turn text into zero-terminated form and pass the library's
 * result on unchanged. The Setup functions only write a log line through LogOncePerRun and prepare
 * nothing, so the other functions do not depend on them.
 */
#include "kit/core/native/NativeHelpers.h"

#include "engine/core/Service.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/native/NativeString.h"

#include <chrono>
#include <set>
#include <stdexcept>
#include <thread>

namespace OrvenKit::NativeCore {
namespace {

/// The wrappers' start-up lines that this run has logged.
struct SetupLines {
    std::set<std::string, std::less<>> logged;
};

void LogOncePerRun(std::string_view line)
{
    // The insertion succeeds only for a line not yet in the set, so a repeated Setup logs nothing.
    // The set has no lock of its own, which is why the Setup functions belong on the main thread.
    if (Service<SetupLines>().logged.emplace(line).second) {
        ULogFile::sharedInstance().Log(line);
    }
}

} // namespace

void AssetBundleUtil::Setup()
{
    LogOncePerRun("AssetBundleUtil.Setup, Has C bundle decoder : true");
}

int32_t AssetBundleUtil::Decompress(std::string_view inputFilePath, std::string_view outputFilePath, int32_t& fileSize,
                                    int32_t usage, void* context, ABInfo& abInfo)
{
    // Gives the output a known value even if the library returns before setting it.
    fileSize = 0;
    return DLLAPI::AB_Decompress(NativeString(inputFilePath), NativeString(outputFilePath), fileSize, usage, context,
                                 abInfo);
}

int32_t AssetBundleUtil::GetHeadOffset(std::string_view path, int32_t& fileSize)
{
    // Set before the path is checked, so an empty path leaves -1 here as well as in the result,
    // without calling the library.
    fileSize = -1;
    return path.empty() ? -1 : DLLAPI::AB_GetHeadOffset(NativeString(path), fileSize);
}

int32_t AssetBundleUtil::SetDecompressMask(int32_t mask)
{
    return DLLAPI::AB_SetDecompressMask(mask);
}

void NativeSigHandler::Setup()
{
    LogOncePerRun("NativeSigHandler Setup.");
}

int32_t NativeSigHandler::SigHandleHook(int32_t code)
{
    ULogFile::sharedInstance().Log("Native SIGSEGV: {0}", code);
    // Blocks the thread that called the hook, so the log line can be written before the exception
    // unwinds.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    throw std::runtime_error("Native SIGSEGV raised.");
}

void OSMessageBox::Setup()
{
    LogOncePerRun("OSMessageBox Setup.");
}

uint32_t OSMessageBox::Show(std::string_view /*title*/, std::string_view /*msg*/, uint32_t /*flags*/)
{
    // Callers get this answer whatever buttons they asked for, so even a yes-or-no question comes
    // back as ID_OK, not ID_YES.
    return ID_OK;
}

std::optional<Bytes> BinaryLoader::BinFile_Load(std::string_view file, std::string_view key)
{
    std::optional<Bytes> content = DLLAPI::BinFile_Read(NativeString(file), key);
    if (!content) {
        // The error text describes the last failed runtime call, so it has to be fetched right
        // after the read.
        ULogFile::sharedInstance().Log("BinFile_Load '{0}' failed: {1}", file, DLLAPI::crt_strerror());
    }
    return content;
}

void NativeCommon::Setup()
{
    LogOncePerRun("NativeCommon Setup.");
}

bool JSONHelper::OrvenKit_JSONParseFromFile(std::string_view path, IJsonHandler& handler, JsonHandlerCallbackMask mask)
{
    return DLLAPI::OrvenKit_JSONParseFromFile(NativeString(path), handler, mask);
}

} // namespace OrvenKit::NativeCore
