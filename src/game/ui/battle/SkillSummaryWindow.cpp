/*
 * Copies the hero's damage totals by skill group as the window opens, adds them up and gives each
 * row its share of the sum. The rows are a snapshot, so damage dealt later does not show until the
 * next opening. Closing runs the opener's action.
 */
#include "game/ui/battle/SkillSummaryWindow.h"

#include "engine/ui/controls/Slider.h"
#include "game/battle/session/BattleScene.h"
#include "game/tables/combat/Skill.h"
#include "game/ui/UI.h"
#include "game/ui/battle/BattleCells.h"
#include "game/ui/widgets/LoopList.h"
#include "game/ui/widgets/UIValues.h"
#include "game/units/PlayerUnit.h"

#include <vector>

namespace TansyGame {

using namespace BattleCells;

namespace {

constexpr int32_t kSuperSkill = 2;

} // namespace

ENGINE_REGISTER(SkillHurt)
{
    ENGINE_FIELDS(skillIcon, skillName, skillHurt, slider, sliderValue, normalSkill, superSkill);
}

void SkillHurt::Show(int32_t showId, int32_t showType, double hurt, double total)
{
    // An id without a row leaves the cell as it was.
    const Row<DBConfig::Skill> row = DBConfig::Skill::Get(showId);
    if (!row) {
        return;
    }
    SetConfigSprite(skillIcon, row->Icon);
    skillName->SetTextById(row->Name);
    skillHurt->SetText(CommonUtils::ConvertNumber(static_cast<int64_t>(hurt), 100000));
    // 300 of 1200 gives 0.25, which sets the slider as it is and the label after kPercent scales
    // it.
    const auto share = static_cast<float>(hurt / total);
    slider->SetValue(share);
    sliderValue->SetText(StringUtils::Format("{0}%", StringUtils::Format("{0:F}", share * UIValues::kPercent)));
    superSkill->SetActive(showType == kSuperSkill);
    normalSkill->SetActive(showType != kSuperSkill);
}

ENGINE_REGISTER(SkillSummaryWindow)
{
    ENGINE_FIELDS(skillList);
}

void SkillSummaryWindow::OnBeforeOpen()
{
    m_onCloseAction = GetArg<Delegate<>>(0);
    totalHurt = 0;
    std::vector<SkillHurtData> rows;
    const Ref<BattleScene> scene = BattleScene::TryGet();
    if (const PlayerUnit* hero = scene ? scene->player() : nullptr) {
        for (const auto& [group, data] : hero->skillHurtSummary()) {
            rows.push_back(data);
            totalHurt += data.hurt;
        }
    }
    const double total = totalHurt;
    // Rows and sum are captured by value, because the list may fill cells after this method has
    // returned and its locals are gone.
    skillList->SetListData(static_cast<int32_t>(rows.size()), [rows, total](int32_t i, Ref<Transform> row) {
        if (const Ref<SkillHurt> line = row->GetComponent<SkillHurt>()) {
            const SkillHurtData& data = rows[static_cast<size_t>(i)];
            line->Show(data.showId, data.showType, data.hurt, total);
        }
    });
}

void SkillSummaryWindow::OnBeforeClose()
{
    // Emptied before it runs, so that it cannot run twice for one opening.
    if (const Delegate<> action = std::exchange(m_onCloseAction, {})) {
        action();
    }
}

void SkillSummaryWindow::OnDispose()
{
    // Dropped without being run.
    m_onCloseAction = {};
}

} // namespace TansyGame
