#pragma once

#include "engine/core/Event.h"
#include "engine/core/Shared.h"
#include "engine/ui/Widget.h"
#include "game/Game.h"
#include "game/tables/runtime/Row.h"
#include "kit/base/collections/Delegate.h"
#include "kit/base/runtime/refs/HandleRef.h"

#include <span>
#include <string>
#include <string_view>

namespace DBConfig {
class Equip;
class WarGameEffect;
} // namespace DBConfig

namespace Engine {
class Button;
class Image;
} // namespace Engine

namespace OrvenKit {
class Timer;
}

namespace TansyGame {

class SkillAdapter;
class UIText;

/// As many digits as the largest count, and each of them, so that their glyphs are drawn too.
inline constexpr int32_t kEveryDigit = 1234567890;

/// Shapes and draws a label, unseen, with each of the longest texts that it may show, then gives it back its own text:
/// a count or a banner that later shows a longer text than before (a fifth digit) finds the room of its lists made.
void MakeRoomForTexts(UIText& label, std::span<const std::string> longest);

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
    void OnTeardown() override;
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
    HandleRef<OrvenKit::Timer> m_TimerRef;
    int32_t m_CD_Time = 0;
    int32_t m_Index = 0;
    float curTime = 0;
    Engine::Subscription m_weaponChange;
};

/// One card of the war game's choice of effects, with the level that taking it gives. Its button hands the effect's
/// id to `choose`.
class WarGameEffectItem final : public Widget {
    ENGINE_TYPE(WarGameEffectItem, Widget);

public:
    void SetEffectData(Row<DBConfig::WarGameEffect> cfg, OrvenKit::Delegate<int32_t> choose);

private:
    Ref<Image> m_Icon;
    Ref<Image> m_Quality;
    Ref<Image> m_EffectState;
    Ref<UIText> m_EffectName;
    Ref<UIText> m_EffectDesc;
    Ref<UIText> m_TxtLv;
    Ref<UIText> m_TxtLv1;
    Ref<UIText> m_TxtLv2;
    Ref<Button> m_BtnSelect;
};

} // namespace TansyGame
