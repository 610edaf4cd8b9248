/*
 * Holds the module's tunable limits and gives access to the shared settings and hooks, which are
 * both obtained through `Service`.
 */
#include "dynamo/common/Settings.h"

#include "engine/core/Text.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/host/BuildPlatform.h"

namespace Dynamo {
namespace {

constexpr int32_t kMostDecompressors = 4;

} // namespace

// Always between 1 and 4: eight processors give 4, and a reported count of 0 still gives 1.
Settings::Settings() : MaxDecompressTaskCount(std::clamp(Application::profile().processorCount, 1, kMostDecompressors))
{
    if (EngineUtils::platform() == Platform::IOS) {
        ULogFile::sharedInstance().Log("ABM: IsLoadBundleFromFromMemoryEnabled : {0} on {1}",
                                       IsLoadBundleFromFromMemoryEnabled, Platform::IOS);
    }
}

int32_t Settings::GetMaxAsyncLoadingBlockTime(LoadingPriority priority) const
{
    // `at` throws for a priority outside the table, whereas the setter below reports a bad index
    // by its result.
    return m_maxAsyncLoadingBlockTime.at(static_cast<size_t>(priority));
}

// Returns the former time, or -1 without a change when the index is out of range. A negative time
// is stored as 0.
int32_t Settings::SetMaxAsyncLoadingBlockTime(int32_t threadPriority, int32_t timeInMS)
{
    if (threadPriority < 0 || threadPriority >= std::ssize(m_maxAsyncLoadingBlockTime)) {
        return -1;
    }
    return std::exchange(m_maxAsyncLoadingBlockTime[threadPriority], std::max(timeInMS, 0));
}

void Settings::SetBundleFilePathVariant(std::string_view variant)
{
    m_bundleFilePathVariant = Text::Trim(variant);
}

Settings& settings()
{
    return Service<Settings>();
}

Hooks& hooks()
{
    return Service<Hooks>();
}

bool IsWebPlayer()
{
    return EngineUtils::buildPlatform() == BuildPlatform::WebGL;
}

} // namespace Dynamo
