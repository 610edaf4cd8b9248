#pragma once

#include "engine/core/Delegate.h"
#include "game/ui/framework/UIWindow.h"

namespace TansyGame {

class BoxSkillDetailItem;

/// Introduces the new skill of a stage the first time it is played: the role that brings it, and the skill beside the
/// super skill it leads to. The battle's flow waits for the action that it is opened with.
class BattleSkillDetailWindow final : public UIWindow {
    ENGINE_TYPE(BattleSkillDetailWindow, UIWindow);

protected:
    void OnBeforeOpen() override;
    void OnBeforeClose() override;

private:
    Ref<Image> m_SkillRole;
    Ref<UIText> m_SkillName;
    Ref<BoxSkillDetailItem> m_Skill1;
    Ref<BoxSkillDetailItem> m_SkillSuper;
    Delegate<> m_closeAction;
};

} // namespace TansyGame
