/*
 * Runs one warning at a time as a routine that switches the banner, plays the sound and waits.
 * Ahead of the fight, the distinct warning texts of the current time line are collected and each
 * is put into the label once, so that the canvas makes room for it.
 */
#include "game/ui/battle/hud/BattleWarnings.h"

#include "engine/core/Service.h"
#include "engine/ui/canvas/Canvases.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/session/BattleUIOpt.h"
#include "game/battle/timeline/MapTimeLineController.h"
#include "game/battle/timeline/MonsterFactory.h"
#include "game/battle/timeline/TimeLineController.h"
#include "game/tools/SFX.h"
#include "game/ui/UI.h"

#include <algorithm>
#include <string>
#include <vector>

namespace TansyGame {

namespace {

constexpr std::string_view kWarningSound = "alert_elite";

} // namespace

ENGINE_REGISTER(BattleWarnings)
{
    ENGINE_FIELDS(m_warning_1, m_warning_text);
}

void BattleWarnings::Listen(UIWindow& window)
{
    window.WhileOpen(BattleUIOpt::sharedInstance()->onShowWarning.Subscribe(this, &BattleWarnings::ShowWarning));
}

void BattleWarnings::Dispose()
{
    StopAllRoutines();
    m_warning.Stop();
}

void BattleWarnings::ShowWarning(int32_t typeId, int32_t countDown)
{
    if (typeId < 1) {
        return;
    }
    // Stopped first, or the old count-down would go on and hide the new warning early.
    m_warning.Stop();
    m_warning_text->SetTextById(typeId);
    m_warning = StartRoutine(WarningRoutine(countDown));
}

void BattleWarnings::ShowTimeLineWarningsAhead()
{
    std::vector<int32_t> warnings;
    const Ref<BattleScene> scene = BattleScene::TryGet();
    if (const Ref<TimeLineController> timeLine = scene && scene->mapCtr() ? scene->mapCtr()->curTimeLine() : nullptr) {
        for (const Shared<MonsterFactory>& factory : timeLine->factories()) {
            // Skips ids below 1, as `ShowWarning` does, and repeats: 3, 0, 3, 5 leaves 3, 5.
            if (const int32_t text = factory->warningType();
                text > 0 && std::ranges::find(warnings, text) == warnings.end()) {
                warnings.push_back(text);
            }
        }
    }
    ShowWarningsAhead(warnings);
}

void BattleWarnings::ShowWarningsAhead(std::span<const int32_t> texts)
{
    if (!m_warning_1 || !m_warning_text || texts.empty()) {
        return;
    }
    // The state and the text are saved before the loop overwrites both.
    const bool shown = m_warning_1->activeSelf();
    const std::string own(m_warning_text->text());
    m_warning_1->SetActive(true);
    for (const int32_t text : texts) {
        m_warning_text->SetTextById(text);
        Engine::Service<Engine::Canvases>().MakeRoomForWhatShows();
    }
    m_warning_text->SetText(own);
    m_warning_1->SetActive(shown);
}

Routine BattleWarnings::WarningRoutine(int32_t countDown)
{
    // A count-down of 3 sounds and waits twice, then hides the banner on the third turn, after 2
    // seconds. With 1 it only hides, and with 0 or less the banner is left as it is.
    for (int32_t i = 0; i < countDown; ++i) {
        if (i < countDown - 1) {
            if (!m_warning_1->activeSelf()) {
                m_warning_1->SetActive(true);
            }
            SFX::PostUI(kWarningSound);
            co_await Seconds(1);
        } else {
            m_warning_1->SetActive(false);
        }
    }
}

} // namespace TansyGame
