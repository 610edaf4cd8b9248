#pragma once

#include "game/ui/framework/UIWindow.h"

namespace TansyGame {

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
