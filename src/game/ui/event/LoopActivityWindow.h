#pragma once

#include "game/ui/event/LoopActivityBase.h"
#include "game/ui/framework/UIWindow.h"
#include "kit/base/runtime/refs/HandleRef.h"

#include <map>
#include <string>

namespace OrvenKit {
class Timer;
}

namespace TansyGame {

class ScrollViewNevigation;

/// The rotating event's window: a row of tabs, one for each page of the round, and the page of the tab that is on.
/// Opened from the lobby's button of the event; without the round's news yet, it asks and fills when told. It closes
/// itself once the round has ended.
class LoopActivityWindow final : public UIWindow {
    ENGINE_TYPE(LoopActivityWindow, UIWindow);

protected:
    void OnAwake() override;
    void OnBeforeOpen() override;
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
};

/// The weapon's and the leader's windows of the rotating event: a menu of buttons over the round's background, each
/// opening its page over the whole window, and the time the round has left. Back leaves an open page first, and closes
/// the window when none is open. The two differ only in which tabs they show.
class LoopActivityMenuWindow : public UIWindow {
    ENGINE_TYPE(LoopActivityMenuWindow, UIWindow);

protected:
    void OnAwake() override;
    void OnBeforeOpen() override;
    void OnBeforeClose() override;
    void OnDispose() override;
    void OnFrame() override;

private:
    void OpenActivity();
    void OpenPage(Row<DBConfig::LoopActivityShow> row);
    void BackOrClose();
    void OnBackMainUI();
    void PlayerAnima();
    void ShowLeftTime();
    /// Stops the count of the time the round has left.
    void StopClock();
    void ReleaseBackground();

protected:
    /// Set by each window's constructor.
    LoopActivityWindowType m_LoopActivityWindowType = LoopActivityWindowType::LoopActivityWeapon;

private:
    Ref<Button> m_BtnClose;
    Ref<Transform> m_ActivityNode;
    Ref<Transform> m_ActivityBgNode;
    Ref<CommonList> m_ActivityBtnList;
    Ref<UIText> m_TxtActivityName;
    Ref<UIText> m_TxtActivityLeftTime;
    std::map<std::string, Ref<LoopActivityBase>, std::less<>> m_ActivityDic;
    Ref<SceneObject> m_BgResObj;
    HandleRef<OrvenKit::Timer> m_TimerRef;
    float m_TimeInterval = 0;
};

/// The weapon's window of the rotating event.
class LoopActivityWindow1 final : public LoopActivityMenuWindow {
    ENGINE_TYPE(LoopActivityWindow1, LoopActivityMenuWindow);

public:
    LoopActivityWindow1() { m_LoopActivityWindowType = LoopActivityWindowType::LoopActivityWeapon; }
};

/// The leader's window of the rotating event.
class LoopActivityWindow2 final : public LoopActivityMenuWindow {
    ENGINE_TYPE(LoopActivityWindow2, LoopActivityMenuWindow);

public:
    LoopActivityWindow2() { m_LoopActivityWindowType = LoopActivityWindowType::LoopActivityMaster; }
};

} // namespace TansyGame
