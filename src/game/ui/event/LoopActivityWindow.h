#pragma once

#include "engine/core/Event.h"
#include "game/ui/framework/UIWindow.h"

#include <map>
#include <string>

namespace TansyGame {

class LoopActivityBase;
class ScrollViewNevigation;

/// The rotating event's window: a row of tabs, one for each page of the round, and the page of the tab that is on.
/// Opened from the lobby's button of the event; without the round's news yet, it asks and fills when told. It closes
/// itself once the round has ended.
class LoopActivityWindow final : public UIWindow {
    ENGINE_TYPE(LoopActivityWindow, UIWindow);

protected:
    void OnAwake() override;
    void OnBeforeOpen() override;
    void OnBeforeClose() override;
    void OnDispose() override;
    void OnFrame() override;

private:
    void OpenActivity();
    void ShowActivityByName(const std::string& name);

    Ref<Transform> m_ActivityNode;
    Ref<CommonList> m_ActivityListRoot;
    Ref<ScrollViewNevigation> m_ScrollViewNevigation;
    Ref<Button> m_BtnClose;
    std::map<std::string, Ref<LoopActivityBase>, std::less<>> m_ActivityDic;
    float m_TimeInterval = 0;
    Engine::Subscription m_openActivity;
};

} // namespace TansyGame
