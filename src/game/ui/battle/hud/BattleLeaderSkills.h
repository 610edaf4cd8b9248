#pragma once

#include "engine/core/Shared.h"
#include "engine/ui/Widget.h"
#include "game/Game.h"
#include "kit/base/collections/List.h"
#include "kit/base/runtime/refs/HandleRef.h"

namespace Engine {
class Button;
class Image;
} // namespace Engine

namespace OrvenKit {
class Timer;
}

namespace TansyGame {

class CommonList;
class SkillAdapter;
class UIText;

/// The button of one of the leader's skills, with the whole seconds of its cool-down over it. A tap while it cools
/// does nothing.
class BattleMasterSkillComponent final : public Widget {
    ENGINE_TYPE(BattleMasterSkillComponent, Widget);

public:
    void SetData(int32_t skillId);
    void CoolDown();
    void CancelTimer();
    /// Whether the skill still cools.
    bool ShowCdTime();

protected:
    void OnTeardown() override;

private:
    void Use();

    Ref<SceneObject> m_cdNode;
    Ref<UIText> m_cdTxt;
    Ref<Image> m_icon;
    Ref<Button> m_btn;
    HandleRef<OrvenKit::Timer> m_TimerRef;
    Shared<SkillAdapter> m_skill;
    int32_t m_skillId = 0;
    bool m_isCoolDown = false;
};

/// The battle window's buttons of the leader's skills: a button for each of the active skills of the battle's leader,
/// whether the player has the leader or not.
class BattleLeaderSkills final : public Widget {
    ENGINE_TYPE(BattleLeaderSkills, Widget);

public:
    void ShowMasterSkills();

private:
    Ref<CommonList> m_master_skill_list;
    List<int32_t> m_masterSkills;
};

} // namespace TansyGame
