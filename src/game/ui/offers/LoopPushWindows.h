#pragma once

#include "game/tables/runtime/Row.h"
#include "game/ui/framework/UIWindow.h"

#include <string_view>

namespace DBConfig {
class LoopActivityShow;
}

namespace TansyGame {

/// The pop-up that advertises the role or the weapon of the rotating event's round: the round's banner, and the way
/// to where it is won. The pop-up pushes open it through its menu row, with the push entry's id as argument 1. Go ends
/// the pushes; closing lets the next one show.
class LoopPushWindow : public UIWindow {
    ENGINE_TYPE(LoopPushWindow, UIWindow);

public:
    /// The round's row of the window's draws, whose banner this is; none without a round.
    Row<DBConfig::LoopActivityShow> GetLoopActivityShow() const;
    /// The round's banner, or the window's own without a round or a row for it.
    std::string BannerName() const;

protected:
    void OnBeforeOpen() override;
    void OnDispose() override;

    /// Which of the event's windows the banner is made for, and the banner of a round without one.
    int32_t m_TemplateType = 0;
    std::string_view m_DefaultBanner;

private:
    void Release();

    Ref<Button> m_BtnGo;
    Ref<Transform> m_ShowNode;
    Ref<SceneObject> m_BgResObj;
};

/// The event's role.
class RolePushWindow final : public LoopPushWindow {
    ENGINE_TYPE(RolePushWindow, LoopPushWindow);

public:
    RolePushWindow()
    {
        m_TemplateType = 3;
        m_DefaultBanner = "Role_109_PushItem";
    }
};

/// The event's weapon.
class WeaponPushWindow final : public LoopPushWindow {
    ENGINE_TYPE(WeaponPushWindow, LoopPushWindow);

public:
    WeaponPushWindow()
    {
        m_TemplateType = 2;
        m_DefaultBanner = "Weapon_1_PushItem";
    }
};

} // namespace TansyGame
