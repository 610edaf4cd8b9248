/*
 * Queues a level's assets, starts their loads from a late-update tick, follows the asynchronous
 * ones until they end or time out, and keeps the handles until Unload. An accepted push enables
 * the tick; each tick starts loads, then checks those under way, and disables itself once nothing
 * is queued or followed. The set of accepted items outlives the queue: it refuses duplicates and
 * gives the total that progress is measured against. Going idle releases nothing, so a level's end
 * needs Unload.
 */
#include "game/shell/loading/LevelAssetsLoader.h"

#include "engine/core/Time.h"
#include "engine/render/textures/Sprite.h"
#include "game/assets/PreloadList.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/frame/GlobalUpdate.h"
#include "kit/base/runtime/time/Clock.h"
#include "kit/core/assets/loading/AssetLoader.h"
#include "kit/core/assets/paths/AssetReferencePath.h"
#include "kit/core/assets/spawning/SpawnPool.h"
#include "kit/core/gfx/particles/VFXParticleSystemPool.h"
#include "kit/core/presentation/VFXManager.h"

#include <algorithm>

namespace TansyGame {

using namespace OrvenKit;

namespace {

constexpr std::string_view kCommonPreloadList =
    "Assets/Resources/ScriptableObjects/Preload/LevelCommonPreloadList.prefab";

constexpr int32_t kLateUpdateOrder = 0;
constexpr float kHighPrioritySecondsPerFrame = 2;
/// The particle-system stock that a level keeps for its effects, by their quality.
constexpr int32_t kWaterLevelHigh = 800;
constexpr int32_t kWaterLevelMiddle = 600;
constexpr int32_t kWaterLevelLow = 400;

bool HasHighPriority()
{
    return EngineUtils::BackgroundLoadingPriority::current() == LoadingPriority::High;
}

void SetWaterLevels(PrefabPool& pool, int32_t high, int32_t average)
{
    PrefabPool::Settings settings = pool.settings();
    settings.waterLevelHigh = high;
    settings.waterLevelAvg = average;
    settings.Apply(pool);
}

// Raises the pool's water levels if needed, then stocks the pool by spawning instances and
// despawning each at once.
void FillPool(const HandleRef<PrefabPool>& pool, PreloadPoolSize size)
{
    if (!pool || size.num <= 0 || size.avg <= 0 || size.max <= 0) {
        return;
    }
    // Levels are raised here, never lowered, and a swapped pair still gives an average no higher
    // than the high level. With both levels at 0, an avg of 8 and a max of 5 give a high level of
    // 8 and an average of 5.
    SetWaterLevels(*pool, std::max({pool->settings().waterLevelHigh, size.avg, size.max}),
                   std::max(pool->settings().waterLevelAvg, std::min(size.avg, size.max)));

    const Ref<SpawnPool> spawnPool = pool->spawnPool();
    const SpawnPool::PreloadScope preloading;
    // The larger of the two counts applies: num 3 and max 6 allow up to six rounds.
    for (int32_t i = 0; spawnPool && i < std::max(size.num, size.max); ++i) {
        // Read anew each round, so the filling stops as soon as the free instances reach the high
        // level. A pool that is already full gets none.
        if (const int32_t limit = pool->settings().waterLevelHigh; limit > 0 && pool->freeCount() >= limit) {
            return;
        }
        constexpr AssetLoadOption kOptions = AssetLoadOption::InstantiatePrefab | AssetLoadOption::PreloadPrefab;
        if (const Ref<Transform> instance =
                spawnPool->Spawn(*pool->asset(), kOptions, pool->assetUsageScopeMask(), {}, pool->poolVariant())) {
            spawnPool->Despawn(instance);
        }
    }
}

// Returns null for the sound types, and Start then holds and follows nothing for them.
HandleRef<AssetReference> Load(const PreloadItem& item, DelegateTarget owner)
{
    switch (item.type) {
    case PreloadType::VFX:
        return AssetLoader::PreloadVFX(item.name, true);
    case PreloadType::Prefab:
        return AssetLoader::PreloadPrefab(item.name, true);
    case PreloadType::Generic:
        return AssetLoader::LoadGeneric(item.name, &Engine::TypeOf<Object>());
    case PreloadType::Sprite: {
        LoadGenericArgs args;
        args.subAssetName = item.spriteName;
        return AssetLoader::LoadGeneric(item.name, &Engine::TypeOf<Sprite>(), args);
    }
    case PreloadType::VFXPoolSetup: {
        // The size is captured by value because the callback can run after the load ends, when the
        // queue's item that `item` refers to is gone.
        const auto fill = [size = item.extra](HandleRef<AssetReference> reference, bool) {
            FillPool(reference ? reference->prefabPool() : nullptr, size);
        };
        return AssetLoader::PreloadVFX(item.name, true, 0, {owner, fill});
    }
    default:
        return nullptr;
    }
}

} // namespace

bool LevelAssetsLoader::PushLoadItem(std::string name, PreloadType type, int32_t instance, PreloadPoolSize extra)
{
    return Push({type, std::move(name), {}, instance, extra});
}

bool LevelAssetsLoader::PushLoadItem_Sprite(std::string sheetPath, std::string name)
{
    return !name.empty() && Push({PreloadType::Sprite, std::move(sheetPath), std::move(name), 0, {}});
}

bool LevelAssetsLoader::Push(PreloadItem item)
{
    // Items are compared by all their fields, so one path may be queued again with another type or
    // pool size. The set keeps its copy after the item has started.
    if (item.name.empty() || !m_loadItems.insert(item).second) {
        return false;
    }
    m_loadQueue.insert(std::move(item));
    SetEnabled(true);
    return true;
}

void LevelAssetsLoader::BuildLoadingItems_Common()
{
    // Entries with other loader types are passed over.
    PreloadList::ForEach(kCommonPreloadList, AssetLoadFlag::StrongReferences, [this](const AssetReferencePath& path) {
        if (path.loaderType == LoaderType::Prefab) {
            PushLoadItem(path.path, PreloadType::Prefab);
        } else if (path.loaderType == LoaderType::VFX) {
            PushLoadItem(path.path, PreloadType::VFX);
        }
    });
}

// Returns the loader to its empty state. The tick stops first, and a later push starts it again
// with fresh totals.
void LevelAssetsLoader::Unload()
{
    SetEnabled(false);
    m_loadQueue.clear();
    m_loadItems.clear();
    m_asyncLoadingQueue.clear();
    m_totalAsyncCount = 0;
    // The member list is emptied before the first handle is released, so nothing reached from a
    // release finds a half-released list.
    for (Held& held : std::exchange(m_held, {})) {
        // Undoes the stock that FillPool asked for. This has to come before the release, while the
        // reference still leads to its pool.
        if (held.type == PreloadType::VFXPoolSetup && held.reference && held.reference->prefabPool()) {
            SetWaterLevels(*held.reference->prefabPool(), 0, 0);
        }
        AssetLoader::ReleaseAssetHandle(held.reference);
    }
}

// Averages the share of items started with the share of asynchronous loads ended. With 4 of 10
// items still queued and 2 of 4 loads under way it is (0.6 + 0.5) / 2 = 0.55. Without followed
// loads the first share counts alone, and a loader with no items reports 1.
float LevelAssetsLoader::progress() const
{
    const auto shareDone = [](size_t left, int32_t total) {
        return total > 0 ? 1 - static_cast<float>(left) / static_cast<float>(total) : 1;
    };
    const float started = shareDone(m_loadQueue.size(), totalCount());
    return m_asyncLoadingQueue.empty() ? started
                                       : (started + shareDone(m_asyncLoadingQueue.size(), m_totalAsyncCount)) / 2;
}

void LevelAssetsLoader::OnEnabled()
{
    EngineUtils::RegisterGlobalLateUpdate({this, &LevelAssetsLoader::Tick}, kLateUpdateOrder);
}

void LevelAssetsLoader::OnDisabled()
{
    EngineUtils::UnregisterGlobalLateUpdate({this, &LevelAssetsLoader::Tick}, kLateUpdateOrder);
}

void LevelAssetsLoader::Tick()
{
    // Starting before watching lets a load that ends within this frame be dropped in the same
    // tick, which can then go idle at once.
    StartLoads();
    WatchLoads();
    if (!isLoading()) {
        GoIdle();
    }
}

void LevelAssetsLoader::StartLoads()
{
    const float deadline = Time::realNow() + kHighPrioritySecondsPerFrame;
    while (!m_loadQueue.empty()) {
        // The set sorts by type first, so taking its last item gives the highest type. The item
        // leaves the queue before it starts, so one whose start fails is not tried again.
        const auto next = m_loadQueue.extract(std::prev(m_loadQueue.end()));
        Utils::PCall([&] { Start(next.value()); });
        // Checked after the start, so each tick gets at least one item going, even if that item
        // alone uses up the time.
        if (!HasHighPriority() || Time::realNow() >= deadline) {
            return;
        }
    }
}

void LevelAssetsLoader::Start(const PreloadItem& item)
{
    const Reference reference = Load(item, this);
    if (!reference) {
        return;
    }
    // Held whether or not it is still loading, so that Unload releases it in either case.
    m_held.push_back({item.type, reference});
    if (reference->isLoading()) {
        m_asyncLoadingQueue.push_back({reference, Utils::GetSystemTicksSec()});
        ++m_totalAsyncCount;
    }
}

void LevelAssetsLoader::WatchLoads()
{
    // Read at each tick, so a change of priority also moves the limit of loads already under way.
    const int32_t timeout = HasHighPriority() ? 2 * DefaultAsyncTimeoutInSec : DefaultAsyncTimeoutInSec;
    const int32_t now = Utils::GetSystemTicksSec();
    std::erase_if(m_asyncLoadingQueue, [&](const Followed& load) {
        if (!load.reference || !load.reference->isLoading()) {
            return true;
        }
        // A load begun at second 100 is given up at 116 normally and at 131 with high priority. It
        // leaves this list but stays held, so Unload still releases it.
        const bool isOverdue = now - load.beginTimeSec > timeout;
        if (isOverdue) {
            ULogFile::sharedInstance().Log(kLoadTimedOutLine, load.reference->path());
        }
        return isOverdue;
    });
}

void LevelAssetsLoader::GoIdle()
{
    SetEnabled(false);
    // The next batch counts its asynchronous loads from zero; the accepted items and the held
    // handles stay.
    m_totalAsyncCount = 0;
    // The level's effects draw their particle systems from the pool: the richer they are, the larger its stock.
    const VFXQualityLevel quality =
        VFXManager::valid() ? VFXManager::sharedInstance()->qualityLevel() : VFXQualityLevel::Notset;
    // Without a VFXManager the quality is Notset, which gets the low stock like any other value
    // besides High and Middle.
    OrvenKit::Gfx::VFXParticleSystemPool::sharedInstance()->ResetStatus(
        quality == VFXQualityLevel::High     ? kWaterLevelHigh
        : quality == VFXQualityLevel::Middle ? kWaterLevelMiddle
                                             : kWaterLevelLow);
}

} // namespace TansyGame
