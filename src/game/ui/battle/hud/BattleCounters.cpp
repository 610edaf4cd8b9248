/*
 * Fills the battle window's counters from the running battle scene. Reset puts the labels in their
 * ordinary state, and CountDamage, CountWaves or HideForArena then change that for the other kinds
 * of battle, so they have to come after it. UpdateGameProgress polls the scene and compares it
 * with the last values shown, writing a label only when its number has changed. The score label
 * has several writers: ShowGameScore in ordinary battles, ShowDamage with damage, and ShowWave
 * with the wave's number.
 */
#include "game/ui/battle/hud/BattleCounters.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Slider.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/timeline/MapTimeLineController.h"
#include "game/battle/timeline/TimeLineController.h"
#include "game/ui/UI.h"
#include "game/ui/battle/hud/BattleWindow.h"
#include "game/ui/battle/hud/TextsAhead.h"
#include "game/units/PlayerUnit.h"

#include <algorithm>

namespace TansyGame {

using Type = BattleArgs::Type;

namespace {

constexpr int32_t kTextKillsLeft = 1000686;
constexpr int32_t kTextWaveNumber = 1000512;
constexpr int32_t kTextScore = 3500040;
constexpr int32_t kTextDamageDone = 3500055;

} // namespace

ENGINE_REGISTER(BattleCounters)
{
    ENGINE_FIELDS(m_game_type_1, m_game_type_2, m_gameProgress, m_gameTimeNode, m_gameTime, m_killCount, m_goldCount,
                  m_gamePointRoot, m_gamewarKIllCountNode, m_gamewarKIllCount, m_total_score_node, m_gameScoreTxt,
                  m_scoreTitle);
}

void BattleCounters::Reset()
{
    m_game_type_1->SetActive(true);
    m_game_type_2->SetActive(false);
    m_gameProgress->SetValue(0);
    MakeRoomForCounts();
    m_gameTime->SetText("");
    // No battle time is negative, so the counters below show the time left even before the clock moves.
    m_lastTime = -1;
    m_gameTimeNode->SetActive(true);
    m_total_score_node->SetActive(true);
    if (m_scoreTitle) {
        m_scoreTitle->sceneObject()->SetActive(true);
        m_scoreTitle->SetTextById(kTextScore);
    }
    m_gamewarKIllCount->SetText("");
    m_gamewarKIllCountNode->SetActive(false);
}

void BattleCounters::HideForArena()
{
    m_game_type_1->SetActive(false);
    m_gameTimeNode->SetActive(false);
    m_total_score_node->SetActive(false);
}

// A war game drives the bar by kills and returns early, so the time never overwrites it there;
// other battles drive it by time. Kills, time and gold are each compared with their last shown
// value, which spares building the same text again every frame.
void BattleCounters::UpdateGameProgress()
{
    const Ref<BattleScene> scene = BattleScene::TryGet();
    if (!scene) {
        return;
    }
    if (BattleWindow::IsType(scene, Type::WarGame)) {
        const int32_t killed = scene->monsterKilledCount();
        if (killed != m_lastKillCount) {
            m_lastKillCount = killed;
            const int32_t need = scene->needKillCount();
            // With 20 kills needed and 5 made, the bar stands at a quarter and the label is given
            // 15; a need of zero leaves the bar empty.
            m_gameProgress->SetValue(need != 0 ? static_cast<float>(killed) / static_cast<float>(need) : 0);
            ShowKillsLeft(need - killed);
        }
        return;
    }
    const float time = scene->gameTime();
    if (time != m_lastTime) {
        m_lastTime = time;
        const float total = scene->gameTolalTime();
        m_gameProgress->SetValue(total != 0 ? time / total : 0);
        // Both times lose their fraction before the subtraction, so the label moves in whole
        // seconds: 300 in total with 12.7 gone gives 288. Past the end it stays at zero.
        const int32_t left = std::max(static_cast<int32_t>(total) - static_cast<int32_t>(time), 0);
        m_gameTime->SetText(CommonUtils::GetTime(static_cast<float>(left)));
    }
    const int32_t killed = scene->monsterKilledCount();
    if (killed != m_lastKillCount) {
        m_lastKillCount = killed;
        m_killCount->SetText(std::to_string(killed));
    }
    if (const PlayerUnit* hero = scene->player(); hero != nullptr && hero->goldCount() != m_lastGoldCount) {
        m_lastGoldCount = hero->goldCount();
        m_goldCount->SetText(std::to_string(m_lastGoldCount));
    }
}

// Gives up unless the total time is above zero, as each mark's place is a share of that total.
void BattleCounters::InitGamePoint()
{
    const Ref<BattleScene> scene = BattleScene::TryGet();
    if (!scene || scene->gameTolalTime() <= 0 || !scene->mapCtr()) {
        return;
    }
    const float total = scene->gameTolalTime();
    const Ref<RectTransform> bar = m_gamePointRoot->As<RectTransform>();
    const float width = bar ? bar->sizeDelta().x : kDefaultBarWidth;
    if (m_gamePointRoot->childCount() < 1) {
        return;
    }
    // The first child is only the pattern to clone, so markers start from index 1. Those already
    // under the root are used again before new ones are made.
    const Ref<Transform> pattern = m_gamePointRoot->child(0);
    int32_t used = 1;
    const int32_t now = scene->mapCtr()->currentTime();
    for (const Shared<BossNode>& node : scene->mapCtr()->bossNodes()) {
        Ref<Transform> marker = used < m_gamePointRoot->childCount()
                                    ? m_gamePointRoot->child(used)
                                    : pattern->sceneObject()->CloneUnder(m_gamePointRoot)->transform();
        ++used;
        marker->sceneObject()->SetActive(true);
        // The start time is divided by 1000 to match the total, and the half taken off measures
        // from the bar's middle. A start of 60000 in a battle of 240 gives 0.25 - 0.5 = -0.25,
        // which on a bar 640 wide is 160 left of the middle.
        const float share = static_cast<float>(node->startTime) / 1000 / total - 0.5F;
        marker->SetLocalPosition(Vector3(width * share, 0, 0));
        // The node gets its marker's image before Refresh, so that the refresh has this marker to
        // work on.
        node->stateUI = marker->GetComponent<Image>();
        node->Refresh(now);
    }
    // Markers beyond the number of boss nodes are hidden, not destroyed, and can serve a later
    // call.
    for (int32_t i = used; i < m_gamePointRoot->childCount(); ++i) {
        m_gamePointRoot->child(i)->sceneObject()->SetActive(false);
    }
}

void BattleCounters::MakeRoomForCounts()
{
    const std::string count[] = {std::to_string(kEveryDigit)};
    for (const Ref<UIText>& label : {m_killCount, m_goldCount}) {
        if (label) {
            MakeRoomForTexts(*label, count);
        }
    }
    if (m_gameScoreTxt) {
        // The shortened forms come from the same ConvertNumber call and threshold as ShowGameScore
        // and ShowDamage use, so the room is made for texts written the way the label will get
        // them.
        const std::string score[] = {std::to_string(kEveryDigit),
                                     CommonUtils::ConvertNumber(kEveryDigit, kScoreShortFrom),
                                     CommonUtils::ConvertNumber(kScoreShortFrom, kScoreShortFrom)};
        MakeRoomForTexts(*m_gameScoreTxt, score);
    }
}

// A war game and a boss rush return false with the label untouched, since it holds the wave or the
// damage there. A missing scene counts as a score of 0.
bool BattleCounters::ShowGameScore()
{
    const Ref<BattleScene> scene = BattleScene::TryGet();
    if (BattleWindow::IsType(scene, Type::WarGame) || BattleWindow::IsType(scene, Type::BossRush)) {
        return false;
    }
    m_gameScoreTxt->SetText(CommonUtils::ConvertNumber(scene ? scene->gameScore() : 0, kScoreShortFrom));
    return true;
}

void BattleCounters::CountDamage()
{
    m_game_type_1->SetActive(false);
    if (m_scoreTitle) {
        m_scoreTitle->SetTextById(kTextDamageDone);
    }
    m_gameScoreTxt->SetText("0");
}

void BattleCounters::ShowDamage(int64_t damage)
{
    m_gameScoreTxt->SetText(CommonUtils::ConvertNumber(damage, kScoreShortFrom));
}

void BattleCounters::CountWaves(int32_t wave)
{
    m_gamewarKIllCountNode->SetActive(true);
    m_game_type_2->SetActive(true);
    m_game_type_1->SetActive(false);
    m_gameProgress->SetValue(0);
    m_gameTime->SetText("");
    // Stands at zero until UpdateGameProgress sees the number of kills change and writes the real
    // remainder.
    ShowKillsLeft(0);
    // The counter tells the wave, which names itself.
    if (m_scoreTitle) {
        m_scoreTitle->sceneObject()->SetActive(false);
    }
    m_gameScoreTxt->SetText(DBConfig::Language::GetStringFormat(kTextWaveNumber, wave));
}

void BattleCounters::ShowWave(int32_t order)
{
    m_gameScoreTxt->SetText(DBConfig::Language::GetStringFormat(kTextWaveNumber, order));
    ShowKillsLeft(0);
}

void BattleCounters::ShowKillsLeft(int32_t left)
{
    m_gamewarKIllCount->SetText(DBConfig::Language::GetStringFormat(kTextKillsLeft, left));
}

// Each label's own text is saved before the long digits replace it. Call RestoreCounts before
// calling this again: a second call clears the saved texts and would keep the digits as the
// labels' own.
void BattleCounters::ShowLongestCounts()
{
    const std::string counted = std::to_string(kEveryDigit);
    m_heldCounts.clear();
    for (const Ref<UIText>& label : {m_killCount, m_goldCount, m_gameScoreTxt}) {
        if (label) {
            m_heldCounts.emplace_back(label, label->text());
            label->SetText(counted);
        }
    }
}

// Puts back the texts as they were when saved, so anything written to these labels in between is
// lost. The list is then emptied, and a repeated call changes nothing.
void BattleCounters::RestoreCounts()
{
    for (const auto& [label, own] : m_heldCounts) {
        label->SetText(own);
    }
    m_heldCounts.clear();
}

} // namespace TansyGame
