#pragma once

#include "engine/core/Delegate.h"
#include "engine/ui/Widget.h"
#include "game/ui/framework/UIWindow.h"

namespace TansyGame {

class LoopList;

/// One row of the damage summary: the skill that stands for a damage group, what the group dealt, and its share.
class SkillHurt final : public Widget {
    ENGINE_TYPE(SkillHurt, Widget);

public:
    /// `showType` 2 marks a super skill.
    void Show(int32_t showId, int32_t showType, double hurt, double total);

private:
    Ref<Image> skillIcon;
    Ref<UIText> skillName;
    Ref<UIText> skillHurt;
    Ref<Slider> slider;
    Ref<UIText> sliderValue;
    Ref<SceneObject> normalSkill;
    Ref<SceneObject> superSkill;
};

/// The damage that each of the hero's skill groups has dealt in this battle, in the order in which they first dealt
/// it. It neither pauses nor resumes the battle: its opener does, through the action it passes.
class SkillSummaryWindow final : public UIWindow {
    ENGINE_TYPE(SkillSummaryWindow, UIWindow);

protected:
    void OnBeforeOpen() override;
    void OnBeforeClose() override;
    void OnDispose() override;

private:
    Ref<LoopList> skillList;
    double totalHurt = 0;
    Delegate<> m_onCloseAction;
};

} // namespace TansyGame
