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
    Ref<BattleScene> m_scene;
    /// The lists that the choices are offered in, shared with the window: one that the window still holds from the
    /// last choice and one to fill for the next, where each choice copied its offer into a new list in a new box.
    std::array<Shared<List<int32_t>>, 2> m_offers;
};

} // namespace TansyGame
