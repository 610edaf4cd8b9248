/*
 * Builds the shared shader collection from its global asset and warms its variants within a time
 * limit. LoadAllShaders replaces the collection, and WarmupAllShaders then walks whatever
 * collection is valid, so loading comes first. Reload in the setup calls them in that order.
 */
#include "game/assets/AssetSystemSetup.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/host/BuildPlatform.h"
#include "kit/base/runtime/singletons/Root.h"
#include "kit/base/runtime/time/Clock.h"
#include "kit/core/assets/loading/AssetLoader.h"
#include "kit/core/services/ShaderCollection.h"

#include "engine/scene/Transform.h"

namespace OrvenKit::AssetSystemSetup {

namespace {

constexpr int32_t kWarmUpSeconds = 5;
constexpr int32_t kDebugWarmUpSeconds = 1;

} // namespace

// Puts a clone of the loaded object in the place of the old collection.
void LoadAllShaders()
{
    LogFile& log = ULogFile::sharedInstance();
    const GlobalAssetHandle handle = AssetLoader::LoadGlobalAsset(ShaderCollection::AssetPath, &TypeOf<SceneObject>());
    const Ref<SceneObject> source = handle.asset.As<SceneObject>();
    // Returns before Destroy, so a failed load leaves the former collection in use.
    if (!source) {
        log.Log("ShaderCollection load failed!");
        return;
    }

    // The old instance has to go before the clone appears and Create is called.
    ShaderCollection::Destroy();
    const Ref<ShaderCollection> loaded = Clone(source)->GetComponent<ShaderCollection>();
    if (loaded) {
        log.Log("ShaderCollection: loaded = {0}, total = {1}, GraphicsTier = {2}", loaded->loadedCount(),
                loaded->totalCount(), loaded->graphicsTier());
    }
    const Ref<ShaderCollection> collection = ShaderCollection::Create();
    // Create may return another component than the one on the clone; the line is logged only if
    // they are the same.
    if (collection == loaded) {
        log.Log("ShaderCollection.sharedInstance has been created successfully.");
    }
    collection->Dump();
    collection->SetName(ShaderCollection::GetTitleName(collection->GetType().name()));
    collection->transform()->SetParent(Root::root());
}

// Does nothing without a collection or with an empty one; no summary is logged then.
void WarmupAllShaders(const WarmUpVariants& warmUp)
{
    if (!ShaderCollection::valid() || ShaderCollection::sharedInstance()->totalCount() == 0) {
        return;
    }
    const int32_t limit = EngineUtils::isEditor() || UDebug::enabled() ? kDebugWarmUpSeconds : kWarmUpSeconds;
    // Keeps its own copy of the start time, so each call gives the seconds since this point.
    const auto elapsed = [start = Utils::GetSystemTicksSec()] { return Utils::GetSystemTicksSec() - start; };

    int32_t variantCount = 0;
    bool endedEarly = false;
    for (const ShaderItem& item : ShaderCollection::sharedInstance()->shaders()) {
        if (!item.variants) {
            continue;
        }
        // Ends the loop instead of skipping the shader, so the list's order decides what is
        // reached. The time is checked only between shaders: with a limit of 5, a normal one still
        // starts at exactly 5 seconds and may run past it.
        if (item.priority == ShaderPriority::Low || (item.priority == ShaderPriority::Normal && elapsed() > limit)) {
            endedEarly = true;
            break;
        }
        if (warmUp) {
            warmUp(*item.variants);
        } else {
            item.variants->WarmUp();
        }
        variantCount += item.variants->variantCount();
    }
    ULogFile::sharedInstance().Log(kWarmedUpLine, variantCount, 0, endedEarly, elapsed());
}

} // namespace OrvenKit::AssetSystemSetup
