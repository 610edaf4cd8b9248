#pragma once

#include "engine/ui/Widget.h"
#include "game/Game.h"

namespace Engine {
class Image;
}

namespace TansyGame {

class BattleBossBar;
class BattleCounters;
class PlayerUnit;
class UIText;

/// The battle window's part in a boss rush: the damage dealt fills boxes of rewards, one after another, shown as the
/// box reached with its level beside the boss's bar; the bar empties as the damage nears the next box, and takes a new
/// colour at each. The score counts the damage.
class BattleBossRush final : public Widget {
    ENGINE_TYPE(BattleBossRush, Widget);

public:
    /// As the window opens, in every battle: the box hidden and no damage.
    void Reset();
    /// In a boss rush, after `Reset`: the box and the bar shown, the bar full, the counter at no damage.
    void InitBossRushScore(BattleBossBar& bar, BattleCounters& counters);
    /// The hero's side dealt `damage`: the bar shows, and while there is a hero the box, the bar and the counter of
    /// the hero's damage follow. Nothing outside a boss rush.
    void OnDamage(BattleBossBar& bar, BattleCounters& counters, float damage, const PlayerUnit* hero);

    int64_t bossRushDamage() const { return m_totalHurt; }

private:
    void SetBossRushScore(BattleBossBar& bar, int64_t hurt);

    Ref<SceneObject> m_BossRushBoxNode;
    Ref<Image> m_BossRushBox;
    Ref<UIText> m_BossRushLv;
    int32_t m_lastBossBoxLv = 1;
    int64_t m_curHurt = 0;
    int64_t m_totalHurt = 0;
};

} // namespace TansyGame
