/*
 * Turns the hero's damage by skill into list rows, each with a slider, a percentage and an icon.
 * RebuildLater posts one deferred action for any number of hits, and that action calls
 * ShowSkillSummary. The rows and their total are copied into members first, because the row
 * callback reads them from there by index. A tap on a row pauses the battle before the summary
 * window opens, and the window's close callback resumes it.
 */
#include "game/ui/battle/hud/BattleDamageSummary.h"

#include "engine/ui/controls/Slider.h"
#include "game/battle/session/BattleScene.h"
#include "game/tables/system/Global.h"
#include "game/ui/UI.h"
#include "game/ui/battle/BattleCells.h"
#include "game/ui/widgets/UIValues.h"
#include "game/units/PlayerUnit.h"
#include "kit/core/services/DeferredActionQueue.h"

#include <algorithm>

namespace TansyGame {

using namespace BattleCells;

ENGINE_REGISTER(BattleDamageSummary)
{
    ENGINE_FIELDS(m_skillSummary, m_skillSummaryNode);
}

void BattleDamageSummary::RebuildLater()
{
    // A crowd takes hundreds of hits a frame: the summary is rebuilt once, late in the frame, before it is drawn.
    if (!m_skillSummaryDue) {
        m_skillSummaryDue = true;
        DeferredActionQueue::PostAction(this, [this] {
            // Lowered before the rebuild, so that a hit counted from here on can post the next
            // one.
            m_skillSummaryDue = false;
            ShowSkillSummary();
        });
    }
}

void BattleDamageSummary::ShowSkillSummary()
{
    const Ref<BattleScene> battle = BattleScene::TryGet();
    const PlayerUnit* hero = battle ? battle->player() : nullptr;
    if (hero == nullptr) {
        m_skillSummary->SetListData(0, [](int32_t, Ref<Transform>) {});
        m_skillSummaryNode->SetActive(false);
        return;
    }
    List<SkillHurtData>& rows = m_skillSummaryRows;
    rows.Clear();
    // A copy, so that the sort below orders these rows and not the hero's own.
    rows.AddRange(hero->skillHurtSummary1());
    if (rows.Count() > 1) {
        // Ordered by key and not by damage, so rows do not swap places as the figures change.
        rows.Sort([](const SkillHurtData& a, const SkillHurtData& b) { return a.key < b.key; });
    }
    m_skillSummaryTotal = static_cast<double>(hero->skillTotalHurt());
    m_skillSummary->SetListData(rows.Count(), [this](int32_t i, Ref<Transform> row) {
        const SkillHurtData& data = m_skillSummaryRows[i];
        const double total = m_skillSummaryTotal;
        const Ref<Transform> sliderNode = Part(row, "slider");
        const Ref<Slider> slider = sliderNode ? sliderNode->GetComponent<Slider>() : nullptr;
        // Below 1 there is nothing to divide by, so the row shows an empty slider and "0%".
        if (total < 1) {
            if (slider) {
                slider->SetValue(0);
            }
            SetText(row, "value", "0%");
        } else {
            // Capped, since a skill's figure may exceed the total: 30 of 120 gives 0.25, and 130
            // of 120 gives 1.
            const double share = std::min(data.hurt / total, 1.0);
            if (slider) {
                slider->SetValue(static_cast<float>(share));
            }
            SetText(row, "value", StringUtils::Format("{0:F1}%", share * UIValues::kPercent));
        }
        // The icon's name comes from the global table by the skill's key: key 12 reads
        // "HudDamage_12". An empty entry leaves the row's sprite as it is.
        const std::string_view icon = DBConfig::Global::GetStringValue(StringUtils::Format("HudDamage_{0}", data.key));
        if (!icon.empty()) {
            SetConfigSprite(ImageOf(row, "icon"), icon);
        }
        if (const Ref<Button> button = row->GetComponent<Button>()) {
            UIExtension::OnClickSet(button, [this] {
                // The pause waits until a window manager is found: without a window to close,
                // nothing here would resume the battle.
                if (const Ref<WindowsManager> manager = CommonUtils::GetWindowManager()) {
                    if (const Ref<BattleScene> scene = BattleScene::TryGet()) {
                        scene->Pause();
                    }
                    manager->Open(WindowIDsStatic::SkillSummaryWindow(),
                                  Delegate<>(this, [this] { OnCloseSkillSummaryWindow(); }));
                }
            });
        }
    });
    m_skillSummaryNode->SetActive(rows.Count() > 0);
}

void BattleDamageSummary::OnCloseSkillSummaryWindow()
{
    if (const Ref<BattleScene> scene = BattleScene::TryGet()) {
        scene->Resume();
    }
}

} // namespace TansyGame
