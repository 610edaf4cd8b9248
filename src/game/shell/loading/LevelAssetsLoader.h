#pragma once

#include "kit/base/runtime/refs/HandleRef.h"
#include "kit/base/runtime/singletons/BehaviourSingleton.h"

#include <compare>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace OrvenKit {
class AssetReference;
}

namespace TansyGame {

/// The higher ones start first. Sounds and their banks load when they are played, so those items only count.
enum class PreloadType : int32_t { VFX, SFX, Sprite, Prefab, Generic, SoundBank, VFXPoolSetup };

/// For `VFXPoolSetup`: how many instances to make, and the pool's water levels. Nothing is made unless all are above 0.
struct PreloadPoolSize {
    int32_t num = 0;
    int32_t avg = 0;
    int32_t max = 0;

    auto operator<=>(const PreloadPoolSize&) const = default;
};

struct PreloadItem {
    PreloadType type = PreloadType::VFX;
    /// The asset's path, or the sound's name.
    std::string name;
    std::string spriteName;
    int32_t instance = 0;
    PreloadPoolSize extra;

    auto operator<=>(const PreloadItem&) const = default;
};

/// Loads a level's assets before the level is shown, and holds them until `Unload`. It starts one item a frame, or as
/// many as fit into two seconds while loading has high priority.
class LevelAssetsLoader final : public OrvenKit::BehaviourSingleton<LevelAssetsLoader> {
    ENGINE_TYPE(LevelAssetsLoader, OrvenKit::BehaviourSingleton<LevelAssetsLoader>);

public:
    /// Twice as long at high priority.
    static constexpr int32_t DefaultAsyncTimeoutInSec = 15;
    /// Logged with the asset's path when the loader stops waiting for its load.
    static constexpr std::string_view kLoadTimedOutLine = "[LevelAssetsLoader] Async loading timeout. '{0}'";

    /// These refuse an empty name, and an item that they have accepted since the last `Unload`.
    bool PushLoadItem(std::string name, PreloadType type, int32_t instance = 0, PreloadPoolSize extra = {});
    bool PushLoadItem_Sprite(std::string sheetPath, std::string name);
    /// Queues what every battle needs.
    void BuildLoadingItems_Common();
    void Unload();

    int32_t totalCount() const { return static_cast<int32_t>(m_loadItems.size()); }
    bool isLoading() const { return !m_loadQueue.empty() || !m_asyncLoadingQueue.empty(); }
    float progress() const;

private:
    using Reference = OrvenKit::HandleRef<OrvenKit::AssetReference>;

    struct Held {
        PreloadType type;
        Reference reference;
    };

    struct Followed {
        Reference reference;
        int32_t beginTimeSec;
    };

    void OnEnabled() override;
    void OnDisabled() override;

    bool Push(PreloadItem item);
    void Tick();
    void StartLoads();
    void Start(const PreloadItem& item);
    void WatchLoads();
    void GoIdle();

    std::set<PreloadItem> m_loadItems;
    std::set<PreloadItem> m_loadQueue;
    std::vector<Held> m_held;
    std::vector<Followed> m_asyncLoadingQueue;
    /// Since the loader was last idle.
    int32_t m_totalAsyncCount = 0;
};

} // namespace TansyGame
