/*
 * Fills a small partner portrait from the player's partner record and the role, star and skill
 * tables. SetInfo draws the whole portrait and hands the selection mark to Select, which can also
 * be called alone to move the mark without redrawing the rest. The star cells take their numbers
 * from a member that SetInfo works out before it fills the list.
 */
#include "game/ui/widgets/growth/PartnerHeadItem.h"

#include "game/features/growth/NetRole.h"
#include "game/features/growth/PartnerData.h"
#include "game/tables/Role.h"
#include "game/tables/combat/Skill.h"
#include "game/tables/growth/PartnerStars.h"
#include "game/ui/UI.h"

namespace TansyGame {

ENGINE_REGISTER(PartnerHeadItem)
{
    ENGINE_FIELDS(m_role_icon, m_role_lv_text, m_starList, m_skill_bg, m_skill_icon, m_skill_tag, m_selected, m_lockGo);
}

void PartnerHeadItem::SetInfo(int32_t partnerId, bool isSelect, bool isLock)
{
    const Shared<PartnerData> data = NetRole::sharedInstance().GetPartnerData(partnerId);
    if (!data) {
        return;
    }
    m_data = data;
    m_lockGo->SetActive(isLock);
    Select(isSelect);
    m_role_lv_text->SetText(std::to_string(data->level()));
    if (const Row<DBConfig::Role> role = data->roleCfg()) {
        CommonUtils::SetSpriteByConfigPath(m_role_icon, role->HeadIcon);
    }
    m_curStar = data->starLv();
    m_starList->sceneObject()->SetActive(m_curStar >= 1);
    if (m_curStar >= 1) {
        // The first star of the current block of five. Taking one off before dividing keeps a full
        // block together: 7 stars start at 6 and fill two cells, 10 stars also start at 6 and fill
        // five.
        m_startStar = kStarsABlock * ((m_curStar - 1) / kStarsABlock) + 1;
        m_starList->SetListData(m_curStar - m_startStar + 1, [this, partnerId](int32_t i, Ref<Transform> cell) {
            if (const Row<DBConfig::PartnerStars> star =
                    DBConfig::PartnerStars::GetWithLevel(partnerId, m_startStar + i)) {
                CommonUtils::SetSpriteByConfigPath(cell->Find("icon")->GetComponent<Image>(), star->StarBg);
            }
        });
    }
    const Row<DBConfig::Skill> skill = DBConfig::Skill::GetSkillByGroupAndLevel(data->skillId1(), 1);
    m_skill_bg->SetActive(static_cast<bool>(skill));
    if (skill) {
        CommonUtils::SetSpriteByConfigPath(m_skill_icon, skill->Icon);
        m_skill_tag->sceneObject()->SetActive(!skill->IconTag.empty());
        if (!skill->IconTag.empty()) {
            CommonUtils::SetSpriteByConfigPath(m_skill_tag, skill->IconTag);
        }
    }
}

void PartnerHeadItem::Select(bool isSelect)
{
    // Leaves the object alone when the mark already stands as asked.
    if (m_selected->activeSelf() != isSelect) {
        m_selected->SetActive(isSelect);
    }
}

} // namespace TansyGame
