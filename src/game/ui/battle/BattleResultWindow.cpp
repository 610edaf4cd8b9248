/*
 * Shows how a battle ended, from arguments read by position: map name, kills, score, seconds,
 * outcome and, for some battles only, the awards. The war game puts the wave reached in place of
 * the score and the boss rush the hero's total damage; other battles keep the score and may add a
 * line about gold. When awards were passed, even an empty list, the score counts up from 0 and the
 * award cells appear after it. Closing stops that count, and both quit buttons lead to the lobby.
 */
#include "game/ui/battle/BattleResultWindow.h"

#include "game/battle/session/BattleScene.h"
#include "game/features/stages/NetWarGame.h"
#include "game/messages/ItemMessages.h"
#include "game/messages/StageMessages.h"
#include "game/messages/WarGameMessages.h"
#include "game/net/GameTime.h"
#include "game/net/NetShell.h"
#include "game/tools/SFX.h"
#include "game/tools/UITexts.h"
#include "game/ui/UI.h"
#include "game/ui/battle/BattleSkillWindow.h"
#include "game/ui/widgets/EquipItem.h"
#include "game/units/PlayerUnit.h"

#include <algorithm>

namespace TansyGame {

namespace {

constexpr int32_t kTextReached = 1000537;
constexpr int32_t kTextWaveLabel = 1000538;
constexpr int32_t kTextDamageLabel = 1000514;
constexpr int32_t kTextGoldPickedUp = 3500068;
constexpr int32_t kGoldItem = 201;

// Pads with a zero to at least two digits: 7 becomes "07", while 123 stays "123".
std::string BattleResultTwoDigits(int32_t value)
{
    return StringUtils::Format("{0:D2}", value);
}

void BackToLobby()
{
    NetShell::current().ChangeState(GameStateId::Lobby);
}

} // namespace

ENGINE_REGISTER(BattleResultWindow)
{
    ENGINE_FIELDS(m_WinNode, m_LoseNode, m_ChapterName, m_BattleBestLongTime, m_LoseBattleTime, m_KillCount, m_WinTitle,
                  m_GameScoreTitle, m_GameScore, m_ItemList, m_AwardsTitle, m_BtnQuit, m_BtnQuitFullScreen,
                  m_SkillRank);
}

void BattleResultWindow::OnAwake()
{
    UIExtension::OnClickSet(m_BtnQuit, &BackToLobby);
    UIExtension::OnClickSet(m_BtnQuitFullScreen, &BackToLobby);
    UIExtension::OnClickSet(m_SkillRank, [this] { windowsManager()->Open(WindowIDsStatic::SkillSummaryWindow()); });
}

void BattleResultWindow::OnBeforeOpen()
{
    windowsManager()->Close(WindowIDsStatic::BattleExpWindow());
    BattleSkillWindow::CloseForTheResult(windowsManager());
    const auto mapName = GetArg<std::string>(0);
    const auto kills = GetArg<int32_t>(1);
    const auto score = GetArg<int32_t>(2);
    const auto seconds = GetArg<int32_t>(3);
    const auto result = static_cast<Msg::BattleOutcome>(GetArg<int32_t>(4));
    const auto awards = GetArg<List<Shared<Msg::Item>>>(5);

    // Each node tests for its own outcome, so any other value hides both, while the sound below
    // treats everything but a win as a defeat.
    m_WinNode->SetActive(result == Msg::BattleOutcome::Win);
    m_LoseNode->SetActive(result == Msg::BattleOutcome::Lose);
    SFX::PostUI(result == Msg::BattleOutcome::Win ? "battle_win" : "battle_lose");
    m_ChapterName->SetText(mapName);
    // Only the last two of the four parts are used, z as minutes and w as seconds.
    const Vector4Int parts = GameTime::SplitTime(seconds);
    const std::string minutes = BattleResultTwoDigits(parts.z);
    const std::string secs = BattleResultTwoDigits(parts.w);
    m_BattleBestLongTime->SetText(DBConfig::Language::GetStringFormat(UITexts::kMinutesSeconds, minutes, secs));
    m_LoseBattleTime->SetText(minutes + ":" + secs);
    m_KillCount->SetText(std::to_string(kills));

    int64_t shown = score;
    const Ref<BattleScene> scene = BattleScene::TryGet();
    // Without a scene the type is -1, which sends the run to the last branch below. The boss rush
    // branch can therefore use `scene` without a test.
    const int32_t type = scene ? scene->battleType() : -1;
    // Stays 0 for battles measured by neither wave nor damage, and thereby selects the line about
    // gold instead.
    int32_t reached = 0;
    if (type == static_cast<int32_t>(BattleArgs::Type::WarGame)) {
        reached = kTextWaveLabel;
        shown = NetWarGame::sharedInstance().GetWarInfo().m_nowWave;
    } else if (type == static_cast<int32_t>(BattleArgs::Type::BossRush)) {
        reached = kTextDamageLabel;
        shown = scene->player() != nullptr ? scene->player()->skillTotalHurt() : 0;
    }
    if (reached != 0) {
        // The line under the map's name says what the run reached, whole, while the score below counts up to it.
        m_WinTitle->SetText(DBConfig::Language::GetStringFormat(kTextReached, DBConfig::Language::GetString(reached),
                                                                CommonUtils::ConvertNumber(shown, 100000)));
        m_GameScoreTitle->SetTextById(reached);
        m_WinTitle->sceneObject()->SetActive(true);
    } else {
        // Null tells that no awards were passed at all. TellOfGold then counts the kept gold as 0,
        // as it does for an empty list.
        TellOfGold(scene ? scene->player() : nullptr, GetArgNum() > 5 ? &awards : nullptr);
    }
    // The final value is set at once, for runs without an awards argument: for them ShowAwards is
    // not called and nothing counts up.
    m_GameScore->SetText(CommonUtils::ConvertNumber(shown, 100000));
    // Cleared so that cells of an earlier result are not seen while the score is still counting.
    m_ItemList->SetListData(0, [](int32_t, Ref<Transform>) {});
    // A defeat passes an empty list, and a challenge stage none at all: neither has awards to head.
    const bool hasAwards = GetArgNum() > 5 && awards.Count() > 0;
    m_AwardsTitle->SetActive(hasAwards);
    m_ItemList->sceneObject()->SetActive(hasAwards);
    // An empty list still goes in: its heading and list are hidden, but the score counts up all
    // the same.
    if (GetArgNum() > 5) {
        ShowAwards(shown, awards);
    }
    if (scene) {
        scene->Pause();
    }
}

void BattleResultWindow::TellOfGold(const PlayerUnit* hero, const List<Shared<Msg::Item>>* awards)
{
    // The battle counted the gold picked up as it came: where the awards hold another amount (a defeat keeps none, a
    // stage adds its own to what was picked up, a floor of the tower pays its own rewards), the line under the map's
    // name says how much was picked up and how much the rewards hold. Otherwise it has nothing to say, and takes no
    // room.
    const int64_t picked = hero != nullptr ? hero->goldCount() : 0;
    // Several gold entries add up, so 30 and 20 make 50. Empty entries are passed over.
    int64_t kept = 0;
    for (int32_t i = 0; awards != nullptr && i < awards->Count(); ++i) {
        if ((*awards)[i] && (*awards)[i]->m_cfgId == kGoldItem) {
            kept += (*awards)[i]->m_num;
        }
    }
    // 120 picked up and 0 kept shows the line, 120 and 120 hides it, and so does 0 picked up with
    // 50 kept, as the hero then gathered nothing to compare.
    const bool differs = picked > 0 && picked != kept;
    m_WinTitle->SetText(differs ? DBConfig::Language::GetStringFormat(kTextGoldPickedUp, picked, kept) : std::string());
    m_WinTitle->sceneObject()->SetActive(differs);
}

void BattleResultWindow::ShowAwards(int64_t score, List<Shared<Msg::Item>> awards)
{
    // Ascending by item id, so that entries of the same item stand side by side.
    awards.Sort([](const Shared<Msg::Item>& a, const Shared<Msg::Item>& b) { return a->m_cfgId < b->m_cfgId; });
    const Ref<UIText> text = m_GameScore;
    const Ref<CommonList> list = m_ItemList;
    // An earlier count must stop first, or two of them would write to the same label in turn.
    m_Tween.Kill();
    m_Tween = Tween::Between<int64_t>(this, 0, score, kScoreSeconds, [text](int64_t value) {
                  text->SetText(CommonUtils::ConvertNumber(value, 100000));
              }).OnComplete([text, list, score, awards] {
        // Sets the exact score at the end, whatever value the last step wrote. The list is filled
        // only now, so the awards follow the finished count, each cell playing its own animation.
        text->SetText(CommonUtils::ConvertNumber(score, 100000));
        list->SetListData<EquipItem>(
            awards.Count(),
            [awards](int32_t i, EquipItem& cell) {
                cell.SetData(awards[i], false);
                cell.PlayItemAnima();
            },
            true, kAwardInterval);
    });
}

void BattleResultWindow::OnBeforeClose()
{
    // Keeps the count from writing to the label, or filling the list on completion, once the
    // window is closing.
    m_Tween.Kill();
    m_Tween = {};
}

} // namespace TansyGame
