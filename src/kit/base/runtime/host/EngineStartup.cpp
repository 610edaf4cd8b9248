/*
 * Runs the kit's start-up steps in a fixed order, with the folders set up before the log is
 * opened.
 */
#include "kit/base/runtime/host/EngineStartup.h"

#include "engine/core/Log.h"
#include "kit/base/logging/EngineLog.h"
#include "kit/base/logging/FunctionCallStack.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/base/runtime/files/StreamingAssetsLoader.h"
#include "kit/base/runtime/threads/MainThread.h"

namespace OrvenKit {

void EngineStartup::OnAfterAssembliesLoaded()
{
    // Lives until the function returns, so it covers every step below. They share one lambda, so
    // an exception in one skips the rest.
    const EngineUtils::DisableEngineLogToFile consoleOnly;
    Guard([] {
        Log::Info("OnAfterAssembliesLoaded");
        Utils::SaveMainThreadId();
        FunctionCallStack::sharedInstance().Reset();
        ProjectPath::Setup();
        ULogFile::sharedInstance().Open();
        UDebug::Initialize();
        StreamingAssetsLoader::Setup();
    });
}

} // namespace OrvenKit
