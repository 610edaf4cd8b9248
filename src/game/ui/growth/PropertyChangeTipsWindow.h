#pragma once

#include "game/ui/framework/UIWindow.h"
#include "kit/base/collections/Dictionary.h"

#include <vector>

namespace TansyGame {

/// The short pop-up of the lobby that tells how a change moved the hero's power and properties: a power line and a
/// line for each property changed. Changes in quick succession stack as several tips; the window closes a while
/// after the last one. Opened with the change set, property id to change, by `CommonUtils::ShowPropertyChange`.
class PropertyChangeTipsWindow final : public UIWindow {
    ENGINE_TYPE(PropertyChangeTipsWindow, UIWindow);

public:
    using Changes = OrvenKit::Dictionary<int32_t, int32_t>;

    void SetProperties(HandleRef<Dataset> args) override;

    float m_AutoCloseWaitTime = 2;

protected:
    void OnAwake() override;
    void OnBeforeOpen() override;
    void OnBeforeClose() override;
    void OnFrame() override;

private:
    Ref<RectTransform> GetTipsObj();
    void ReturnTipsObj(Ref<RectTransform> tip);
    void ShowTips(Ref<RectTransform> obj, const Changes& propertys);

    Ref<RectTransform> m_Obj;
    std::vector<Ref<RectTransform>> m_ListTipsObj;
    float m_ShowTime = 0;
};

} // namespace TansyGame
