#pragma once

#include "dynamo/Dynamo.h"
#include "kit/core/native/DiskSpaceRequireHandler.h"

namespace Dynamo {

/// What a job hands to the native decompressor, which hands it back whenever it asks for disk space.
struct DecompressorContext {
    enum class State : int32_t { Normal, Abort };

    static int32_t GenId();

    /// Counts the first request, and those that found too little space.
    int32_t index = 0;
    State state = State::Normal;
    int32_t id = GenId();
};

/// Answers the native decompressor's requests for disk space, on the thread that decompresses.
namespace DiskSpace {

inline constexpr int32_t kUsage = 12;

NativeCore::DiskSpaceRequireHandler::Callback GetNativeRequireDiskSpaceCallback();

/// When the disk is too full it asks the player, and the main thread for an eviction. It aborts a job that keeps
/// asking.
bool RequireDiskSpaceMT(int64_t size, DecompressorContext& context);

/// For the main thread: whether a job has run short of space since the last call.
bool TakeEnsureSpaceRequired();

} // namespace DiskSpace
} // namespace Dynamo
