#pragma once

#include "engine/animation/Tween.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/entities/Entity.h"
#include "game/features/stages/BattleArgs.h"
#include "game/features/stages/SkillHurtData.h"
#include "game/ui/battle/TipsArrowCache.h"
#include "game/ui/framework/UIWindow.h"
#include "kit/base/collections/List.h"
#include "kit/base/collections/Queue.h"
#include "kit/base/values/ID.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Material;
class RectTransform;
class Slider;
} // namespace Engine

namespace TansyGame {

class BattleScene;
class BattleScoreAnimaController;
class PlayerUnit;
struct HurtShown;
enum class ScoreType : int32_t;

namespace Msg {
struct Item;
}

/// The heads-up display over every running battle: time or kills to go with the bosses' marks, counters, the hero's
/// gauges that follow it on the screen, the boss's bar, score pop-ups, warnings, map-event notices, arrows to what is
/// off the screen, the narrowed sight, and the parts of boss rush and war game; beside them the battle items, the
/// leader's skills, the weapons, the damage summary, the first battle's guides and the debug hooks. It is driven by
/// the battle's events; only progress, counters, the hero's gauges and the arrows follow every frame. It hands the end
/// of a battle to the result window, or straight back to the lobby when the player gave up.
class BattleWindow final : public UIWindow {
    ENGINE_TYPE(BattleWindow, UIWindow);

public:
    /// The map of the guided first battle, the only one where the control and experience guides show.
    static constexpr int32_t kGuidedMap = 1000;
    /// Seconds during which score gains are summed before one pop-up shows them.
    static constexpr float kScoreGap = 0.2F;
    /// Beyond a score banner's length, for the frames in which it starts and ends.
    static constexpr float kScoreFrameSlack = 0.1F;
    /// The width of the time bar when its holder is no rectangle.
    static constexpr float kDefaultBarWidth = 640;

    static Ref<BattleScene> battleScene();
    static PlayerUnit* player();

    void UpdatePlayerHp(float hp, float maxHp);
    void UpdateBossHp(float hp, float maxHp);
    void ShowScore(std::string_view text);
    /// Without awards for a battle whose end brings none.
    void OnQuitBattle(int32_t result, const List<Shared<Msg::Item>>* awards);

    // The battle's happenings.
    void ShowMissileCount(int32_t skillId, int32_t total, int32_t current);
    void ShowWarning(int32_t typeId, int32_t countDown);
    /// Shows the warning, hidden again before anything is drawn, with each of the texts (their ids) in turn: its label
    /// and the canvas take the room of each now, where the first warning of a fight shaped it in its frame.
    void ShowWarningsAhead(std::span<const int32_t> texts);
    /// The same for a notice that first shows minutes into a fight: a boss's death's, or the help that a bomb's
    /// pick-up shows. Nothing for a notice that is missing or showing.
    static void ShowNoticeAhead(const Ref<SceneObject>& notice);
    void OnBossSpawn(int32_t bossId);
    void OnBossDead(int32_t bossId);
    void OnEntityHpChanged(Entity entity, float hp, float maxHp);
    void OnShowMonsterArrow(Entity entity, int32_t id, int32_t limit);
    /// The arrows of the marked kinds of the time line, made as the window opens.
    void PrepareArrows();
    void OnShowItemArrow(Entity entity, int32_t id, int32_t limit);
    void OnArrowDelete(Entity entity);
    void OnViewChanged(float size, bool back, bool show);
    void OnAdItemSkillUse();
    void OnGameScroeChanged(ScoreType scoreType, int32_t score);
    /// The score counter, in the battles that count a score; false in the others.
    bool ShowGameScore();
    void OnMapEventActived(int32_t unitId, int32_t eventId);
    void OnMapEventFinished(int32_t unitId, int32_t eventId, bool success);
    void OnMapEventFailedCountDown(int32_t eventId, int32_t seconds);
    void OnGameWarTimeLineFinished(int32_t id);
    void OnGameWarTimeLineBegin(int32_t id);
    void OnSkillHurt(int32_t skillId, Entity host, Entity target, float damage);
    void OnEnemyMasterSpawn();
    /// The player feels the hero's hits.
    void OnUnitHurted(HurtShown hurt);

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

    const TipsArrowCache& tipsArrows() const { return m_tipsArrowCache; }
    int64_t bossRushDamage() const { return m_totalHurt; }
    int32_t bossHpBgIndex() const { return m_bossHpBgIndex; }

protected:
    void OnAwake() override;
    void OnAfterOpen() override;
    void OnBeforeClose() override;
    void OnDispose() override;
    void OnFrame() override;

private:
    /// Seconds that a notice stays up.
    static constexpr float kNoticeSeconds = 3;
    static constexpr int32_t kTextKillsLeft = 1000686;

    /// Whether there is a battle, and of this type.
    static bool IsType(const Ref<BattleScene>& scene, BattleArgs::Type type);
    /// The sprite of the boss's bar in one of its colours, from 1.
    static std::string BossBar(int32_t index);

    void RegisterEvents();
    void ClearEvents();
    /// The stick goes while any pop-up stands over the battle, whose veil it would show through as it fades in and out.
    void OnPopUpOpening(Ref<Window> window);
    void OnPopUpClosed(Ref<Window> window);
    void StageMainEnd_slot(int32_t result, const List<Shared<Msg::Item>>& awards);
    void ChallengeStageEnd_slot();
    void OnClickPause();
    void UpdatePlayerUI(Vector3 world);
    void UpdateGameProgress();
    void InitGamePoint();
    /// Gives the counters the room of the longest counts that they may show, as the window opens.
    void MakeRoomForCounts();
    void InitScore();
    void MakeRoomForEveryBannerAtOnce(std::span<const Ref<BattleScoreAnimaController>> banners,
                                      std::span<const std::string> longest);
    void InitBossRushScore();
    void SetBossRushScore(int64_t hurt);
    void InitWarGameInfo();
    void OpenWarEffects();
    Ref<Material> viewMat();
    void ShowViewMask(float size, bool back);
    void HideViewMask();
    Routine WarningRoutine(int32_t countDown);
    void CloseExpWindow();
    void HideLater(ID64& pending, Ref<SceneObject> node, float seconds, bool clearsId);
    void CancelHides();

    // Mode groups, progress and counters.
    Ref<SceneObject> m_game_type_1;
    Ref<SceneObject> m_game_type_2;
    Ref<Slider> m_gameProgress;
    Ref<SceneObject> m_gameTimeNode;
    Ref<UIText> m_gameTime;
    Ref<UIText> m_killCount;
    Ref<UIText> m_goldCount;
    Ref<Transform> m_gamePointRoot;
    // War game.
    Ref<SceneObject> m_gamewarKIllCountNode;
    Ref<UIText> m_gamewarKIllCount;
    Ref<SceneObject> m_timeline_start_node;
    Ref<UIText> m_timeline_start_txt;
    Ref<Button> m_btnEffects;
    // Score.
    Ref<SceneObject> m_total_score_node;
    Ref<UIText> m_gameScoreTxt;
    Ref<UIText> m_scoreTitle; ///< Names what the counter counts: the score, a boss rush's damage, or nothing by a wave.
    Ref<Transform> m_scoreShowNode;
    Ref<SceneObject> m_scoreItem;
    Ref<SceneObject> m_monster_left_node;
    // The hero's gauges.
    Ref<RectTransform> m_playerRoot;
    Ref<Image> m_playerHpImg;
    Ref<Image> m_bulletNum;
    Ref<SceneObject> m_skillCoolRoot;
    // The boss's bar, and boss rush.
    Ref<SceneObject> m_bossNode;
    Ref<Image> m_bossHp;
    Ref<Image> m_bossHpBack;
    Ref<UIText> m_bossHpValue;
    Ref<SceneObject> m_BossRushBoxNode;
    Ref<Image> m_BossRushBox;
    Ref<UIText> m_BossRushLv;
    // Notices.
    Ref<SceneObject> m_warning_1;
    Ref<UIText> m_warning_text;
    Ref<SceneObject> m_warning_eventNode;
    Ref<SceneObject> m_warning_event_active_Node;
    Ref<SceneObject> m_warning_event_finished_Node;
    Ref<UIText> m_event_name;
    Ref<UIText> m_event_desc;
    Ref<UIText> m_event_finished_text;
    Ref<SceneObject> m_event_success_node;
    Ref<SceneObject> m_event_failed_node;
    Ref<UIText> m_event_failed_text;
    Ref<SceneObject> m_event_time_node;
    Ref<UIText> m_event_time_text;
    Ref<SceneObject> m_helpNodeGo;
    Ref<SceneObject> m_bossDeadTipsNodeGo;
    // Arrows and sight.
    Ref<Transform> m_TipsNode;
    Ref<Transform> m_TipsRoot;
    Ref<Transform> m_topTrans;
    Ref<Image> m_ViewMaskNode;
    Ref<Button> m_btnPause;
    // Side panels.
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

    ID64 m_showHelpNode;
    ID64 m_showBossDeadWarning;
    ID64 m_showTimelineStart;
    ID64 m_eventStart;
    ID64 m_eventEnd;
    TipsArrowCache m_tipsArrowCache;
    Ref<Material> m_ViewMaskMat;
    float m_lastViewSize = 1;
    Tween m_viewTween;
    float cd = kScoreGap;
    float lastShowScoreTime = 0;
    int32_t totalScore = 0;
    List<int32_t> m_masterSkills;
    float m_lastTime = 0;
    int32_t m_lastKillCount = 0;
    int32_t m_lastGoldCount = 0;
    int32_t m_lastBossBoxLv = 1;
    int32_t m_bossHpBgIndex = 1;
    int64_t m_curHurt = 0;
    int64_t m_totalHurt = 0;
    RoutineHandle m_warning;
    Queue<Ref<RectTransform>> m_scoreQueue;
    /// The pop-up showing, until it is back in the queue.
    Ref<RectTransform> m_scoreShowing;
    bool m_levelUpHeard = false;
    std::string m_expGuideKey;
    bool m_subscribed = false;
};

} // namespace TansyGame
