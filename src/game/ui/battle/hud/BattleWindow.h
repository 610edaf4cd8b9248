#pragma once

#include "engine/entities/Entity.h"
#include "game/features/stages/BattleArgs.h"
#include "game/ui/framework/UIWindow.h"
#include "kit/base/collections/List.h"

#include <string_view>

namespace TansyGame {

class BattleArrows;
class BattleBossBar;
class BattleBossRush;
class BattleCounters;
class BattleDamageSummary;
class BattleDebugHooks;
class BattleGuides;
class BattleHeroGauges;
class BattleItemBar;
class BattleLeaderSkills;
class BattleNotices;
class BattleScene;
class BattleScorePopUps;
class BattleSight;
class BattleWarGame;
class BattleWarnings;
class BattleWeapons;
class PlayerUnit;
enum class ScoreType : int32_t;

namespace Msg {
struct Item;
}

/// The heads-up display over every running battle. Each of its concerns is a part of its own on the window's node,
/// which the window opens, drives and closes: the counters with the bosses' marks (`BattleCounters`), the hero's
/// gauges (`BattleHeroGauges`), the boss's bar (`BattleBossBar`), the score pop-ups (`BattleScorePopUps`), the
/// warnings (`BattleWarnings`), the notices (`BattleNotices`), the arrows to what is off the screen (`BattleArrows`),
/// the narrowed sight (`BattleSight`), the parts of boss rush (`BattleBossRush`) and war game (`BattleWarGame`), and
/// beside them the battle items (`BattleItemBar`), the leader's skills (`BattleLeaderSkills`), the weapons
/// (`BattleWeapons`), the damage summary (`BattleDamageSummary`), the first battle's guides (`BattleGuides`) and the
/// debug hooks (`BattleDebugHooks`). A part hears the battle's events that it alone answers; the window hears those
/// that several answer and hands them to each in turn. Only progress, counters, the hero's gauges and the arrows
/// follow every frame. It hands the end of a battle to the result window, or straight back to the lobby when the player
/// gave up.
class BattleWindow final : public UIWindow {
    ENGINE_TYPE(BattleWindow, UIWindow);

public:
    static Ref<BattleScene> battleScene();
    static PlayerUnit* player();
    /// Whether there is a battle, and of this type.
    static bool IsType(const Ref<BattleScene>& scene, BattleArgs::Type type);

    void UpdatePlayerHp(float hp, float maxHp);
    void UpdateBossHp(float hp, float maxHp);
    void ShowScore(std::string_view text);
    /// Without awards for a battle whose end brings none.
    void OnQuitBattle(int32_t result, const List<Shared<Msg::Item>>* awards);

    // The battle's happenings that the window answers, handing each to the parts that it concerns.
    void OnBossSpawn(int32_t bossId);
    void OnBossDead(int32_t bossId);
    void OnEntityHpChanged(Entity entity, float hp, float maxHp);
    void OnGameScroeChanged(ScoreType scoreType, int32_t score);
    void OnSkillHurt(int32_t skillId, Entity host, Entity target, float damage);
    void OnEnemyMasterSpawn();

    /// Parts that a caller may drive by itself.
    BattleGuides& guides() const;
    BattleSight& sight() const;
    BattleWarnings& warnings() const;

protected:
    void OnAwake() override;
    void OnAfterOpen() override;
    void OnBeforeClose() override;
    void OnDispose() override;
    void OnFrame() override;

private:
    void RegisterEvents();
    void ClearEvents();
    /// The stick goes while any pop-up stands over the battle, whose veil it would show through as it fades in and out.
    void OnPopUpOpening(Ref<Window> window);
    void OnPopUpClosed(Ref<Window> window);
    void OnStageMainEnd(int32_t result, const List<Shared<Msg::Item>>& awards);
    void OnChallengeStageEnd();
    void OnClickPause();
    /// The score's banners, and the room of the fullest picture of a fight, as the window opens.
    void InitScore();
    void CloseExpWindow();

    // The parts.
    Ref<BattleCounters> m_counters;
    Ref<BattleHeroGauges> m_heroGauges;
    Ref<BattleBossBar> m_bossBar;
    Ref<BattleScorePopUps> m_scorePopUps;
    Ref<BattleWarnings> m_warnings;
    Ref<BattleNotices> m_notices;
    Ref<BattleArrows> m_arrows;
    Ref<BattleSight> m_sight;
    Ref<BattleBossRush> m_bossRush;
    Ref<BattleWarGame> m_warGame;
    Ref<BattleItemBar> m_itemBar;
    Ref<BattleLeaderSkills> m_leaderSkills;
    Ref<BattleWeapons> m_weapons;
    Ref<BattleDamageSummary> m_damageSummary;
    Ref<BattleGuides> m_guides;
    Ref<BattleDebugHooks> m_debugHooks;
    Ref<Button> m_btnPause;
    bool m_subscribed = false;
};

} // namespace TansyGame
