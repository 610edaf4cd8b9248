#pragma once

#include "engine/ui/Widget.h"
#include "game/ui/framework/UIWindow.h"

#include <vector>

namespace TansyGame {

class ISkill;

/// One skill of the hero on the pause screen and in a box's prize list: icon, corner tag and stars of its level.
class BattlePauseSkillItem final : public Widget {
    ENGINE_TYPE(BattlePauseSkillItem, Widget);

public:
    /// An empty slot for null.
    void SetSkillData(const ISkill* skill);
    /// A group at a level, whether the hero holds it or not.
    void SetSkillData(int32_t group, int32_t level);

private:
    void ShowSkill(int32_t group, int32_t level);

    Ref<Image> m_SkillIcon;
    Ref<Image> m_SkillTag;
    Ref<CommonList> m_StarList;
    Ref<SceneObject> m_NoneSkill;
};

/// The strip of what the battle has gathered, one entry per code.
class BattleResCoin final : public Widget {
    ENGINE_TYPE(BattleResCoin, Widget);

public:
    /// 0 an empty entry, 1 the monsters killed, 2 the player's tickets.
    void SetCoinList(const std::vector<int32_t>& param);

private:
    Ref<CommonList> m_CoinList;
};

/// Stops the battle and shows the skills the hero has gathered, with the ways on, out and to the damage ranking.
/// Only its go-on button resumes: who else closes it resumes the battle himself.
class BattlePauseWindow final : public UIWindow {
    ENGINE_TYPE(BattlePauseWindow, UIWindow);

protected:
    void OnAwake() override;
    void OnBeforeOpen() override;

private:
    void GoOn();
    void GiveUp();

    Ref<Button> m_BtnGo;
    Ref<Button> m_BtnMain;
    Ref<Button> m_BtnSkillRank;
    Ref<BattleResCoin> m_Rescoin;
    Ref<CommonList> m_ActiveSkillList;
    Ref<CommonList> m_PassiveSkillList;
    Ref<CommonList> m_PetSkillList;
};

} // namespace TansyGame
