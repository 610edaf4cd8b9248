/*
 * Decides whether native decompression may go on when the disk is nearly full. The native hook
 * turns the opaque pointer back into a DecompressorContext, which carries the request count and
 * the abort state from call to call. A request that falls short opens a box for the player and
 * raises a flag that TakeEnsureSpaceRequired hands over and clears.
 */
#include "dynamo/files/DiskSpace.h"

#include "dynamo/files/Glue.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/text/StringUtils.h"
#include "kit/core/native/NativeHelpers.h"

#include <atomic>
#include <mutex>

namespace Dynamo {
namespace {

constexpr int64_t kSpareBytes = 10;
constexpr int32_t kMostRequests = 10;

std::atomic<int32_t> g_lastContextId = 0;
std::atomic<bool> g_ensureSpaceRequired = false;
std::mutex g_messageBoxLocker;

void AskPlayerForSpace(int64_t required, DecompressorContext& context)
{
    using namespace NativeCore::OSMessageBox;
    const std::lock_guard oneBoxAtATime(g_messageBoxLocker);
    // Measured again under the lock, because a thread that waited behind another's box may find
    // enough room by now.
    const int64_t freeSpace = Glue::GetDiskFreeSpace();
    if (freeSpace >= required) {
        return;
    }
    const std::string freeText = freeSpace > 0 ? StringUtils::FormatMemorySize(freeSpace) : "--";
    ULogFile::sharedInstance().Log("ABM: Not enough disk space. retry...\nDiskFreeSpace[{0}] : {1}", context.id,
                                   freeText);
    ++context.index;
    // Raised before the box opens, so that space can be freed while the player is still deciding.
    g_ensureSpaceRequired = true;
    const std::string message = StringUtils::FormatFast("Not enough disk space!\nRequire: {0}\nFree: {1}",
                                                        StringUtils::FormatMemorySize(required), freeText);
    const uint32_t answer = Show("Error", message, MB_ABORTRETRYIGNORE);
    if (answer == ID_ABORT || answer == ID_IGNORE) {
        context.state = DecompressorContext::State::Abort;
    }
}

int32_t NativeRequireDiskSpace(int32_t size, void* context)
{
    // Stays false for a null context or a failed call, and the native side then gets 0.
    bool granted = false;
    if (context != nullptr) {
        Utils::PCall(
            [&] { granted = DiskSpace::RequireDiskSpaceMT(size, *static_cast<DecompressorContext*>(context)); });
    }
    return granted ? 1 : 0;
}

} // namespace

int32_t DecompressorContext::GenId()
{
    return ++g_lastContextId;
}

NativeCore::DiskSpaceRequireHandler::Callback DiskSpace::GetNativeRequireDiskSpaceCallback()
{
    ULogFile::sharedInstance().Log("ABM: GetNativeRequireDiskSpaceCallback");
    return &NativeRequireDiskSpace;
}

bool DiskSpace::RequireDiskSpaceMT(int64_t size, DecompressorContext& context)
{
    const int64_t required = size + kSpareBytes;
    // The first request moves index from 0 to 1 and passes without being measured.
    if (context.index < 1) {
        context.index = 1;
        return true;
    }
    if (Glue::GetDiskFreeSpace() >= required) {
        return true;
    }
    // Each box adds one, so index 1 to 9 allows nine boxes, and the next short request aborts.
    if (context.index >= kMostRequests) {
        context.state = DecompressorContext::State::Abort;
        ULogFile::sharedInstance().Log("ABM: Not enough disk space, abort.");
        return false;
    }
    Utils::PCall(&AskPlayerForSpace, required, context);
    return Glue::GetDiskFreeSpace() >= required;
}

bool DiskSpace::TakeEnsureSpaceRequired()
{
    return g_ensureSpaceRequired.exchange(false);
}

} // namespace Dynamo
