#pragma once

#include "game/ui/framework/UIWindow.h"

#include <string_view>

namespace TansyGame {

/// The folder of the pop-ups' banners, each a prefab named by what it advertises.
constexpr std::string_view kPushBannerFolder = "UI/Window/Prefabs/Main/";

/// The pop-up that advertises a feature or an offer: a banner of the offer and the way to it. The pop-up pushes open
/// it through its menu row, with the push entry's id as argument 1.
class AdPushWindow final : public UIWindow {
    ENGINE_TYPE(AdPushWindow, UIWindow);

public:
    static constexpr std::string_view c_DefaultFundResName = "Fund_1_PushItem";

    /// The banner of a push entry's offer, or nothing for an entry that advertises no fund.
    static std::string GetFundRes(int32_t checkType, int32_t checkValue);

protected:
    void OnBeforeOpen() override;
    void OnDispose() override;

private:
    void Release();

    Ref<Button> m_BtnGo;
    Ref<SceneObject> m_ShowNode;
    Ref<SceneObject> m_BgResObj;
};

} // namespace TansyGame
