#pragma once

#include "game/tables/runtime/Row.h"
#include "kit/base/collections/List.h"
#include "kit/base/runtime/singletons/Singleton.h"

namespace DBConfig {
class WarGameEffect;
}

namespace TansyGame {

/// The random effects that a war-game battle offers after some of its waves: up to three, drawn by weight from those
/// the player may still take, and re-rolled on request. Main thread only.
class WarGameEffectHelper final : public OrvenKit::Singleton<WarGameEffectHelper> {
public:
    using Effects = OrvenKit::List<Row<DBConfig::WarGameEffect>>;

    static constexpr int32_t kOfferSize = 3;

    /// At the start of a war-game battle.
    void Init();
    void UnInit();

    /// Draws the offer for the wave of that number.
    void RandomEffect(int32_t wave);
    /// Draws again, with the effects offered so far back in the pool.
    void RefreshEffect();

    const Effects& GetEffects() const { return m_RandomResult; }
    int32_t refreshCount() const { return m_RefreshCount; }

protected:
    void OnUninitialize() override { UnInit(); }

private:
    void InitPool(int32_t wave);
    int32_t GetWeight();
    Row<DBConfig::WarGameEffect> GetEffect();
    void GetEffectList();

    Effects m_EffectPool;
    OrvenKit::List<int32_t> m_RandomWeight;
    Effects m_RandomResult;
    int32_t m_RefreshCount = 0;
};

} // namespace TansyGame
