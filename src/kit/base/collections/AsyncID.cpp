/*
 * Builds 64-bit ids with the issuer's number in the top 8 bits and a running count below. An
 * issuer takes its number once, passes it to `GenID`, and `GetSubsystemID` reads it back.
 */
#include "kit/base/collections/AsyncID.h"

#include "kit/base/logging/LogFile.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace OrvenKit {
namespace {

constexpr int32_t kCounterBits = 56;

/// Returns the issuer's number. The record is for a look in the debugger.
size_t RecordIssuer(AsyncID::SubsystemAddress address)
{
    static std::mutex mutex;
    static std::vector<AsyncID::SubsystemAddress> issuers;
    const std::scoped_lock lock(mutex);
    issuers.push_back(std::move(address));
    // Read while the lock is held, so two threads cannot get the same size.
    return issuers.size();
}

} // namespace

uint8_t AsyncID::AllocSubsystemID(std::string_view memberName, std::string_view sourceFilePath,
                                  int32_t sourceLineNumber)
{
    const size_t number = RecordIssuer({std::string(memberName), std::string(sourceFilePath), sourceLineNumber});
    if (number > UINT8_MAX) {
        ULogFile::sharedInstance().LogError("AllocSubsystemID failed! To many subsystems!");
    }
    return static_cast<uint8_t>(number);
}

ID64 AsyncID::GenID(uint8_t subsystemId)
{
    static std::atomic<uint64_t> counter = 0;
    // One counter serves all issuers and increments first: issuer 3 with count 1 gives
    // 0x0300000000000001.
    return ID64(static_cast<int64_t>(++counter | (uint64_t{subsystemId} << kCounterBits)));
}

uint8_t AsyncID::GetSubsystemID(ID64 id)
{
    return static_cast<uint8_t>(static_cast<uint64_t>(id.Value()) >> kCounterBits);
}

} // namespace OrvenKit
