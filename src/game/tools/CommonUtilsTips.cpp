// Tips, questions, the waiting overlay and the jumps to features, which reach the windows through `WindowLink`.

#include "engine/core/Application.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "game/guides/UnlockManager.h"
#include "game/messages/ItemMessages.h"
#include "game/net/NetShell.h"
#include "game/net/WindowLink.h"
#include "game/net/WindowNames.h"
#include "game/signals/ItemSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/Language.h"
#include "game/tables/MainMenu.h"
#include "game/tools/CommonUtils.h"
#include "kit/base/logging/FunctionCallStack.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/core/services/EngineAPIWrapper.h"

#include <array>

namespace TansyGame::CommonUtils {

namespace {

constexpr int32_t kTextNotUnlocked = 1010110;
constexpr int32_t kTipCannotOpenPage = 3600063;
constexpr int32_t kMenuOfSubMenus = 512;

// Holds the last token given out. StartWaiting raises it before use, so tokens start at 1.
struct WaitingTokens {
    int32_t last = 0;
};

void ShowAndLogTips(const std::string& text, bool isLog)
{
    ShowTips(text);
    if (isLog) {
        ULogFile::sharedInstance().Log(text);
    }
}

bool MenuIsUnlock(int32_t menuId)
{
    return UnlockManager::sharedInstance().MenuIsUnlock(menuId);
}

} // namespace

// A missing menu, or one whose SysType names a system that is still locked, ends the jump without
// a tip. Otherwise a hosting parent is clicked first, even if the menu itself turns out to be
// locked, and then the menu opens through its own button or, when it has none, by its window name.
void JumpToSystem(int32_t menuId, bool isCloseOther, bool isHideSystemUnlockTips, SValue para)
{
    const Row<DBConfig::MainMenu> menu = DBConfig::MainMenu::Get(menuId);
    if (!menu || (menu->SysType > 0 && !MenuIsUnlock(menu->SysType))) {
        return;
    }
    UnlockManager& unlocks = UnlockManager::sharedInstance();
    const Row<DBConfig::MainMenu> parent = DBConfig::MainMenu::Get(menu->SysType);
    if (parent && parent->ShowButton == kMenuOfSubMenus) {
        // The menu's own entry is told which menu was asked for as well, not only the parent that hosts it.
        if (!para.HasValue()) {
            para = SValue::Ctor(menuId);
        }
        if (const Shared<IUnlock> parentButton = unlocks.GetMenu(parent->id)) {
            parentButton->SetWindowPara(para);
            parentButton->OnButtonClick();
        }
    }
    if (const Shared<IUnlock> button = unlocks.GetMenu(menuId)) {
        if (button->IsUnlock()) {
            if (isCloseOther) {
                WindowLink::Get().CloseTopLayer();
            }
            button->SetWindowPara(para);
            button->OnButtonClick();
        } else if (!isHideSystemUnlockTips) {
            ShowTips(kTextNotUnlocked);
        }
        // A registered button settles the jump, locked or not, so the window is not opened a
        // second time below.
        return;
    }
    if (!MenuIsUnlock(menuId)) {
        if (!isHideSystemUnlockTips) {
            ShowTips(kTextNotUnlocked);
        }
    } else {
        WindowLink::Get().OpenOrRefreshClass(menu->WindowName, menu, para);
    }
}

void ShowTips(std::string_view desc)
{
    WindowLink::Get().OpenOrRefresh(WindowNames::RollUpTipsWindow, desc);
}

void OpenPage(std::string_view url, std::function<void()> opened)
{
    // Without its scheme the address fits the tip's line, and reads as a player would type it.
    const size_t scheme = url.find("://");
    std::string shown(scheme == std::string_view::npos ? url : url.substr(scheme + 3));
    // The callback owns `shown` and `opened`, so it needs nothing from this call if it runs after
    // the return, when the text behind `url` may be gone. A page that fails to open shows the tip
    // and leaves `opened` uncalled; an empty `opened` is allowed.
    OrvenKit::EngineAPIWrapper::Application::OpenURL(
        url, [shown = std::move(shown), opened = std::move(opened)](bool isOpened) {
            if (!isOpened) {
                ShowTips(kTipCannotOpenPage, shown);
            } else if (opened) {
                opened();
            }
        });
}

void ShowTips(int32_t textId, bool isLog)
{
    // An id whose text is empty shows nothing and logs nothing.
    if (const std::string text = DBConfig::Language::GetString(textId); !text.empty()) {
        ShowAndLogTips(text, isLog);
    }
}

void ShowTips(int32_t textId, FormatArg value, bool isLog)
{
    // The format is tested before the value is filled in, so an empty text gives no tip at all.
    if (const std::string format = DBConfig::Language::GetString(textId); !format.empty()) {
        ShowAndLogTips(StringUtils::FormatFastList(format, {value}), isLog);
    }
}

// Lets a caller turn the result of a check straight into a tip: 0 means that nothing was refused.
// Any other id returns true, even when its text is empty and no tip appears.
bool ShowRefusal(int32_t tip, bool isLog)
{
    if (tip == 0) {
        return false;
    }
    ShowTips(tip, isLog);
    return true;
}

void ShowDebugTips(std::string_view desc)
{
    // Outside the editor, and with debugging off, the text is dropped.
    if (UDebug::enabled() || Application::profile().isEditor) {
        ShowTips("[开发模式] " + std::string(desc));
    }
}

void ShowPropertyChange(const Dictionary<int32_t, int32_t>& changes)
{
    // Changes that arrive outside the lobby are dropped, not kept for later.
    if (NetShell::current().curStateId() == GameStateId::Lobby) {
        WindowLink::Get().OpenOrRefresh(WindowNames::PropertyChangeTipsWindow, changes);
    }
}

void ShowCommonItemTips(const List<Shared<Msg::Item>>& items, const List<Shared<Msg::Equip>>& equips, int32_t reason)
{
    WindowLink::Get().Open(WindowNames::GetItemWindow, items, equips, reason);
}

void OpenConfirmWindow(std::string_view title, std::string_view content, std::string_view yes, std::string_view no,
                       const Delegate<>& yesCallback, const Delegate<>& noCallback, ConfirmType type)
{
    // As the confirm window reads them: the title, the content and the two buttons.
    const std::array<std::string, 4> texts{std::string(title), std::string(content), std::string(yes), std::string(no)};
    WindowLink::Get().Open(WindowNames::ConfirmWindow, texts, yesCallback, noCallback, type);
}

void OpenIconFlyWindow()
{
    // When FlyIcons returns false the coin change is signalled here at once, so that its listeners
    // still hear of it.
    if (!WindowLink::Get().FlyIcons()) {
        Sig().Item.CoinChange.Raise();
    }
}

int32_t StartWaiting(MessageType msgType, float timeout)
{
    // The count goes up with each call, so two waits that overlap have different tokens and
    // StopWaiting can be told which one to end.
    const int32_t token = ++Service<WaitingTokens>().last;
    const FunctionCallStackScope scope(Time::frameCount());
    WindowLink::Get().OpenOrRefresh(WindowNames::WaitingWindow, msgType, timeout, token, Time::frameCount());
    return token;
}

int32_t StartWaiting(float timeout)
{
    return StartWaiting(MessageType::MSG_Undefined, timeout);
}

bool StopWaiting(int32_t token)
{
    return WindowLink::Get().StopWaiting(token);
}

} // namespace TansyGame::CommonUtils
