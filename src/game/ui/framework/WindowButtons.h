#pragma once

#include "engine/scene/Behaviour.h"
#include "game/Game.h"

#include <string>
#include <vector>

// Components that give a window's button its job in the template, without any code in the window.

namespace TansyGame {

class Window;
class WindowsManager;

/// Hears the button on its own node.
class WindowButtonBase : public Behaviour {
    ENGINE_TYPE(WindowButtonBase, Behaviour);

protected:
    virtual void OnClick() = 0;
    Ref<Window> ParentWindow() const;
    Ref<WindowsManager> windowsManager() const;

    void OnCreate() override;
};

class BackOnClick final : public WindowButtonBase {
    ENGINE_TYPE(BackOnClick, WindowButtonBase);
    void OnClick() override;
};

class CloseLastOnClick final : public WindowButtonBase {
    ENGINE_TYPE(CloseLastOnClick, WindowButtonBase);
    void OnClick() override;
};

class CloseParentOnClick final : public WindowButtonBase {
    ENGINE_TYPE(CloseParentOnClick, WindowButtonBase);
    void OnClick() override;
};

// Windows and groups are given by name.

class OpenWindowOnClick final : public WindowButtonBase {
    ENGINE_TYPE(OpenWindowOnClick, WindowButtonBase);
    void OnClick() override;

    std::string m_targetWindow;
};

class LoadGroupsOnClick final : public WindowButtonBase {
    ENGINE_TYPE(LoadGroupsOnClick, WindowButtonBase);
    void OnClick() override;

    std::vector<std::string> m_targetGroupToLoad;
};

class UnloadGroupsOnClick final : public WindowButtonBase {
    ENGINE_TYPE(UnloadGroupsOnClick, WindowButtonBase);
    void OnClick() override;

    std::vector<std::string> m_targetGroupToUnload;
};

} // namespace TansyGame
