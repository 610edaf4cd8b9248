#pragma once

#include "engine/entities/Entity.h"
#include "game/features/stages/BattleArgs.h"
#include "game/features/stages/SkillHurtData.h"
#include "game/ui/framework/UIWindow.h"
#include "kit/base/collections/List.h"

#include <string>
#include <string_view>

namespace TansyGame {

class BattleArrows;
class BattleBossBar;
class BattleBossRush;
class BattleCounters;
class BattleHeroGauges;
class BattleNotices;
class BattleScene;
class BattleScorePopUps;
class BattleSight;
class BattleWarGame;
class BattleWarnings;
class PlayerUnit;
enum class ScoreType : int32_t;

namespace Msg {
struct Item;
}

/// The heads-up display over every running battle. Each of its concerns is a part of its own on the window's node,
/// which the window opens, drives and closes: the counters with the bosses' marks (`BattleCounters`), the hero's
/// gauges (`BattleHeroGauges`), the boss's bar (`BattleBossBar`), the score pop-ups (`BattleScorePopUps`), the
/// warnings (`BattleWarnings`), the notices (`BattleNotices`), the arrows to what is off the screen (`BattleArrows`),
/// the narrowed sight (`BattleSight`), and the parts of boss rush (`BattleBossRush`) and war game (`BattleWarGame`).
/// A part hears the battle's events that it alone answers; the window hears those that several answer and hands them
/// to each in turn. Beside them stand the battle items, the leader's skills, the weapons, the damage summary, the
/// first battle's guides and the debug hooks. Only progress, counters, the hero's gauges and the arrows follow every
/// frame. It hands the end of a battle to the result window, or straight back to the lobby when the player gave up.
class BattleWindow final : public UIWindow {
    ENGINE_TYPE(BattleWindow, UIWindow);

public:
    /// The map of the guided first battle, the only one where the control and experience guides show.
    static constexpr int32_t kGuidedMap = 1000;

    static Ref<BattleScene> battleScene();
    static PlayerUnit* player();
    /// Whether there is a battle, and of this type.
    static bool IsType(const Ref<BattleScene>& scene, BattleArgs::Type type);

    void UpdatePlayerHp(float hp, float maxHp);
    void UpdateBossHp(float hp, float maxHp);
    void ShowScore(std::string_view text);
    /// Without awards for a battle whose end brings none.
    void OnQuitBattle(int32_t result, const List<Shared<Msg::Item>>* awards);

    // The battle's happenings that several parts answer.
    void OnBossSpawn(int32_t bossId);
    void OnBossDead(int32_t bossId);
    void OnEntityHpChanged(Entity entity, float hp, float maxHp);
    void OnGameScroeChanged(ScoreType scoreType, int32_t score);
    void OnSkillHurt(int32_t skillId, Entity host, Entity target, float damage);
    void OnEnemyMasterSpawn();

    // The side panels.
    void ShowBattleItems();
    void ShowMasterSkills();
    void SetWeaponList();
    void ShowSkillSummary();
    void OnCloseSkillSummaryWindow();
    void ShowGuid();
    void OnClickGuidBtn();
    void LevelUp_slot();
    /// The first level's guide writes its key in the middle of play: its text is made as the window starts to listen,
    /// and the key's entry made ready where it is not stored yet.
    void PrepareExpGuide();
    static std::string GetControllGuidKey();
    static std::string GetExpGuidKey();
    void InitEditorNode();
    void OnClickGM();
    /// The battle tools stand over the debug column, which goes while they are open rather than peek out below them.
    void HideEditorNode() { m_editorNode->SetActive(false); }
    void ShowEditorNode() { m_editorNode->SetActive(true); }
    void ForgetTheTools();
    void ShowDebugInfo();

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
    void StageMainEnd_slot(int32_t result, const List<Shared<Msg::Item>>& awards);
    void ChallengeStageEnd_slot();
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
    Ref<Button> m_btnPause;
    // Side panels.
    Ref<SceneObject> m_monster_left_node;
    Ref<Transform> m_battleItemRoot;
    Ref<SceneObject> m_battleItemNode;
    Ref<CommonList> m_master_skill_list;
    Ref<CommonList> m_WeaponSkillList;
    Ref<CommonList> m_skillSummary;
    Ref<SceneObject> m_skillSummaryNode;
    /// A rebuild of the summary is posted for this frame.
    bool m_skillSummaryDue = false;
    /// The summary's rows and the damage they share, as last shown; kept so that a rebuild allocates nothing.
    List<SkillHurtData> m_skillSummaryRows;
    double m_skillSummaryTotal = 0;
    Ref<SceneObject> m_expGuid;
    Ref<SceneObject> m_controllGuid;
    Ref<Button> m_controllGuidBtn;
    Ref<SceneObject> m_editorNode;
    Ref<Button> m_clear_skill_cd_btn;
    Ref<Button> m_gmNode;
    Ref<Button> m_BtnShowUI;
    Ref<UIText> m_monsterCount;

    List<int32_t> m_masterSkills;
    bool m_levelUpHeard = false;
    std::string m_expGuideKey;
    bool m_subscribed = false;
};

} // namespace TansyGame
