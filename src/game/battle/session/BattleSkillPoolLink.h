#pragma once

#include "engine/core/Ref.h"
#include "game/Game.h"
#include "game/units/skills/SkillHelper.h"

#include <array>

namespace TansyGame {

class BattleScene;

/// What the battle's skill pool reaches of the running battle: its map, its interface status and its hero, and the
/// skill choice and skill box windows that it opens over it.
class BattleSkillPoolLink final : public SkillPoolBattle {
public:
    explicit BattleSkillPoolLink(Ref<BattleScene> scene) : m_scene(scene) {}

    /// Gives the skill pool a link to this battle, kept for the run; the pool holds it weakly.
    static void Connect(Ref<BattleScene> scene);

    int32_t mapId() const override;
    int32_t mainWeaponId() const override;
    BattleUIStatus curStatus() const override;
    void SetCurStatus(BattleUIStatus status) override;
    void SetStartUpLevel(int32_t level) override;
    void Pause() override;
    bool hasEnded() const override;
    SkillPoolHero* player() override;
    void ShowSkillChoice(const List<int32_t>& groups) override;
    void ShowSkillBox(const List<Row<DBConfig::SkillRogueGroup>>& pool, const List<int32_t>& winningIndexes,
                      const List<int32_t>& shown) override;

private:
    using PoolRows = List<Row<DBConfig::SkillRogueGroup>>;
    /// Lists handed to a window, shared with it: one that the window may still hold from the last time and one to
    /// write the next into, where each opening copied its lists into new ones in new boxes.
    template <class T>
    using Kept = std::array<Shared<T>, 2>;

    template <class T>
    static const Shared<T>& WriteOver(Kept<T>& kept, const T& from);

    Ref<BattleScene> m_scene;
    /// What the level's choices offer.
    Kept<List<int32_t>> m_offers;
    /// A chest's pool, the indexes that its reels stop at and the skills that it gives.
    Kept<PoolRows> m_boxPools;
    Kept<List<int32_t>> m_boxWinners;
    Kept<List<int32_t>> m_boxPrizes;
};

} // namespace TansyGame
