/*
 * Brings the sound system up on demand and closes it, with one shared flag so that repeated
 * failures are logged only once.
 */
#include "kit/core/sound/UniSoundSetup.h"

#include "engine/core/Service.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/sound/UniSoundSystem.h"

namespace OrvenKit::UniSoundSetup {

namespace {

struct SetupStatus {
    bool initializeFailed = false;
};

} // namespace

bool Ensure()
{
    if (UniSoundSystem::HasInitialized()) {
        return true;
    }
    if (UniSoundSystem::InitializeAble()) {
        // Evaluating the log argument is what creates the system; InitializeAble only tells that
        // it may be made.
        ULogFile::sharedInstance().Log("UniSoundSystem.Initialize: {0}", UniSoundSystem::sharedInstance());
        return true;
    }
    if (!std::exchange(Service<SetupStatus>().initializeFailed, true)) {
        ULogFile::sharedInstance().LogError(kInitializeFailedLine);
    }
    return false;
}

void Close()
{
    UniSoundSystem::Close();
}

} // namespace OrvenKit::UniSoundSetup
