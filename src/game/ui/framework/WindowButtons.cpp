/*
 * Turns a button's click into a call on the window framework. The base subscribes to the button as
 * the component is created, and the subclasses reach the manager through the window above them,
 * except `OpenWindowOnClick`, which goes by the window's name alone.
 */
#include "game/ui/framework/WindowButtons.h"

#include "engine/core/types/Fields.h"
#include "engine/ui/controls/Button.h"
#include "game/ui/framework/WindowsManager.h"

namespace TansyGame {

namespace {

// Names that match no group are dropped, so two names with one unknown give one group; order and
// duplicates stay.
WindowsManager::Groups FindGroups(const std::vector<std::string>& names)
{
    WindowsManager::Groups groups;
    for (const std::string& name : names) {
        if (const Ref<GroupID> group = GroupIDsStatic::Find(name)) {
            groups.push_back(group);
        }
    }
    return groups;
}

} // namespace

ENGINE_REGISTER(BackOnClick) {}
ENGINE_REGISTER(CloseLastOnClick) {}
ENGINE_REGISTER(CloseParentOnClick) {}

ENGINE_REGISTER(OpenWindowOnClick)
{
    ENGINE_FIELDS(m_targetWindow);
}

ENGINE_REGISTER(LoadGroupsOnClick)
{
    ENGINE_FIELDS(m_targetGroupToLoad);
}

ENGINE_REGISTER(UnloadGroupsOnClick)
{
    ENGINE_FIELDS(m_targetGroupToUnload);
}

// Searched anew at each call, through inactive nodes too.
Ref<Window> WindowButtonBase::ParentWindow() const
{
    return GetComponentInParent<Window>(Inactive::Include);
}

// The button must sit below a window that has been given its manager.
Ref<WindowsManager> WindowButtonBase::windowsManager() const
{
    return ParentWindow()->windowsManager();
}

void WindowButtonBase::OnCreate()
{
    GetComponent<Button>()->onClick.Add(this, &WindowButtonBase::OnClick);
}

void BackOnClick::OnClick()
{
    windowsManager()->Back();
}

void CloseLastOnClick::OnClick()
{
    windowsManager()->CloseLast();
}

void CloseParentOnClick::OnClick()
{
    windowsManager()->Close(ParentWindow()->windowID());
}

void OpenWindowOnClick::OnClick()
{
    WindowIDsStatic::Find(m_targetWindow)->Open();
}

void LoadGroupsOnClick::OnClick()
{
    windowsManager()->LoadGroup(FindGroups(m_targetGroupToLoad));
}

void UnloadGroupsOnClick::OnClick()
{
    windowsManager()->UnloadGroup(FindGroups(m_targetGroupToUnload));
}

} // namespace TansyGame
