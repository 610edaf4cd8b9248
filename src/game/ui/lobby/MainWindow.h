#pragma once

#include "engine/animation/Tween.h"
#include "game/ui/framework/UIWindow.h"
#include "kit/base/collections/List.h"

namespace Engine {
class LayoutHints;
}

namespace TansyGame {

/// The lobby's base: the bar of main buttons at the bottom, the bars and pages that it opens, and the mask that covers
/// the lobby while new features are presented.
class MainWindow final : public UIWindow {
    ENGINE_TYPE(MainWindow, UIWindow);

public:
    struct ButtonData {
        Ref<RectTransform> transform;
        float width = 0;
    };

    void SetMask(bool isShow);

protected:
    void OnAfterOpen() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDispose() override;
    virtual void OnAfterWindowOpen();

private:
    void InitUI();
    void Select(int32_t index);
    void SetButtonState(const ButtonData& data, bool isSelect);
    void DoButtonAnima(const ButtonData& data, bool isSelect);
    /// A page of the bottom layer is opening: a main button's page selects that button, and the campaign's own bars
    /// show over the campaign's page alone.
    void OnPageOpening(Ref<Window> window);

    Ref<Transform> m_MainBtnList;
    Ref<SceneObject> m_Activity;
    Ref<SceneObject> m_Mask;
    int32_t m_SelectIndex = 2;
    int32_t m_LastSelect = -1;
    OrvenKit::List<ButtonData> m_ChildInfo;
    ID64 m_DelayId = 0;
    bool m_WasOpened = false;
    bool m_FollowsPages = false;
};

} // namespace TansyGame
