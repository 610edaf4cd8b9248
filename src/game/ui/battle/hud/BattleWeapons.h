#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Widget.h"
#include "game/Game.h"
#include "game/tables/runtime/Row.h"

namespace DBConfig {
class Equip;
}

namespace Engine {
class Button;
class Image;
} // namespace Engine

namespace TansyGame {

class CommonList;
class UIText;

/// The button of one carried weapon. A switch starts the switch cool-down on the buttons of the weapons not in hand,
/// counted on the server's clock.
class BattleWeaponComponent final : public Widget {
    ENGINE_TYPE(BattleWeaponComponent, Widget);

public:
    void SetData(int32_t index, Row<DBConfig::Equip> equip);
    /// Marks the weapon at `index` on every button beside this one.
    void ChangeSelected(int32_t index);
    void SetSelected(int32_t index);
    /// Whether the cool-down still runs.
    bool ShowCdTime();
    int32_t cd() const { return m_CD_Time; }
    void SetCd(int32_t serverTime);
    void OnWeaponChange();

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    void Switch();
    static int32_t WeaponInHand();

    Ref<Image> m_SkillIcon;
    Ref<SceneObject> m_Mask;
    Ref<Button> m_BtnSkill;
    Ref<UIText> m_CD;
    Ref<SceneObject> m_Selected;
    Ref<Image> m_bg;
    int32_t m_CD_Time = 0;
    int32_t m_Index = 0;
    float curTime = 0;
};

/// The battle window's buttons of the weapons that the hero carries into the battle, when there are two or more;
/// none in an arena.
class BattleWeapons final : public Widget {
    ENGINE_TYPE(BattleWeapons, Widget);

public:
    void SetWeaponList();

private:
    Ref<CommonList> m_WeaponSkillList;
};

} // namespace TansyGame
