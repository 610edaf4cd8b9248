/*
 * Carries shared interface requests, such as tips, confirmations, item details, jumps to features
 * and the waiting overlay, to the windows that show them. RegisterWindowManager must run first: it
 * stores the manager that Open and the layer functions use, and hands the waiting and debug-tip
 * functions to SystemUI. Requests go through Open, which leaves an open window alone, or through
 * OpenOrRefresh, which also passes new values to one already shown. StartWaiting returns the token
 * that StopWaiting later needs.
 */
#include "engine/core/Application.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "engine/scene/Scenes.h"
#include "game/guides/UnlockManager.h"
#include "game/messages/ItemMessages.h"
#include "game/net/NetShell.h"
#include "game/net/reconnect/NetReconnector.h"
#include "game/signals/ItemSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/Item.h"
#include "game/tables/Language.h"
#include "game/tables/MainMenu.h"
#include "game/tables/MapsEffect.h"
#include "game/tools/CommonUtils.h"
#include "game/tools/WindowIDsStaticCache.h"
#include "game/ui/framework/WindowIDsStatic.h"
#include "game/ui/framework/WindowsManager.h"
#include "game/ui/lobby/IconFlyWindow.h"
#include "game/ui/shell/ConfirmWindow.h"
#include "game/ui/shell/WaitingWindow.h"
#include "kit/base/logging/FunctionCallStack.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/core/services/DeferredActionQueue.h"
#include "kit/core/services/SystemUI.h"

namespace TansyGame::CommonUtils {

namespace {

constexpr int32_t kTextNotUnlocked = 1010110;
constexpr int32_t kItemTypeChoiceChest = 10;
constexpr int32_t kUseTypeBox = 3;
constexpr float kLongestStopDelay = 300;

struct Registered {
    Ref<WindowsManager> windowManager;
};

/// A window that is open already ignores this.
void Open(Ref<WindowID> id, const auto&... args)
{
    // A request made before a manager is registered is dropped, not queued.
    if (const Ref<WindowsManager> manager = GetWindowManager()) {
        manager->Open(id, args...);
    }
}

void OpenOrRefresh(Ref<WindowID> id, const auto&... props)
{
    // The values are wrapped in the order given and carry no names, so a caller must keep the
    // order that the window expects.
    WindowIDsStaticCache::TryGetOrOpenWindow(id, std::initializer_list<SValue>{SValue::Ctor(props)...});
}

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

constexpr int32_t kMenuOfSubMenus = 512;

void CloseTopLayer()
{
    const Ref<WindowsManager> manager = GetWindowManager();
    if (!manager) {
        return;
    }
    for (const Ref<Window>& window : manager->GetWindowsByLayer(LayerIDsStatic::TopLayer())) {
        // The layer's list can hold empty or closed entries, which are passed over.
        if (window && window->IsOpen()) {
            manager->Close(window);
        }
    }
}

} // namespace

void RegisterWindowManager(Ref<WindowsManager> manager)
{
    Service<Registered>().windowManager = manager;
    // Keeps the stored reference good when another scene is loaded.
    Scenes::KeepAcrossLoads(manager->sceneObject());
    // The lambda picks the overload that takes just a time. What it returns is the token that the
    // stop hook is later given.
    SystemUI::hooks() = {[](float waitTime) { return StartWaiting(waitTime); }, &StopWaiting, &ShowDebugTips};
    ULogFile::sharedInstance().Log("RegisterWindowManager");
}

Ref<WindowsManager> GetWindowManager()
{
    return Service<Registered>().windowManager;
}

bool IsMain()
{
    const Ref<Window> main = WindowIDsStatic::MainWindow()->windowInstance();
    // A main window that has no instance counts as closed.
    return main && main->IsOpen();
}

bool IsCloseAllUIByLayer(Ref<LayerID> layer)
{
    const Ref<WindowsManager> manager = GetWindowManager();
    if (!manager) {
        // Without a manager no window can be open, so the layer counts as closed.
        return true;
    }
    for (const Ref<Window> window : manager->GetWindowsByLayer(layer)) {
        if (window->IsOpen()) {
            if (UDebug::enabled()) {
                ULogFile::sharedInstance().Log("在top层有界面开启：{0}", window);
            }
            return false;
        }
    }
    return true;
}

// Two locks are tested at different points. A locked parent system ends the jump at once and
// without a tip, while a locked menu is found out only after a hosting parent has been clicked,
// and shows a tip unless `isHideSystemUnlockTips` is set. A SysType of 0 or less skips the first
// test.
void JumpToSystem(int32_t menuId, bool isCloseOther, bool isHideSystemUnlockTips, SValue para)
{
    const Row<DBConfig::MainMenu> menu = DBConfig::MainMenu::Get(menuId);
    if (!menu || (menu->SysType > 0 && !MenuIsUnlock(menu->SysType))) {
        return;
    }
    UnlockManager& unlocks = UnlockManager::sharedInstance();
    const Row<DBConfig::MainMenu> parent = DBConfig::MainMenu::Get(menu->SysType);
    if (parent && parent->ShowButton == kMenuOfSubMenus) {
        if (const Shared<IUnlock> parentButton = unlocks.GetMenu(parent->id)) {
            // The menu's id stands in when the caller gave no value: a jump to menu 12 with an
            // empty `para` hands the parent 12.
            parentButton->SetWindowPara(para.HasValue() ? para : SValue::Ctor(menuId));
            parentButton->OnButtonClick();
        }
    }
    if (const Shared<IUnlock> button = unlocks.GetMenu(menuId)) {
        if (button->IsUnlock()) {
            if (isCloseOther) {
                // This comes before the click, or the window that the click opens could be closed
                // along with the others.
                CloseTopLayer();
            }
            button->SetWindowPara(para);
            button->OnButtonClick();
        } else if (!isHideSystemUnlockTips) {
            ShowTips(kTextNotUnlocked);
        }
        return;
    }
    if (!MenuIsUnlock(menuId)) {
        if (!isHideSystemUnlockTips) {
            ShowTips(kTextNotUnlocked);
        }
    } else if (const Ref<WindowID> window = WindowIDsStaticCache::GetID(menu->WindowName)) {
        // Reached for an unlocked menu that has no button. A WindowName without an id opens
        // nothing and shows no tip.
        OpenOrRefresh(window, menu, para);
    }
}

void ShowTips(std::string_view desc)
{
    // The other ShowTips overloads and ShowDebugTips end up here.
    OpenOrRefresh(WindowIDsStatic::RollUpTipsWindow(), desc);
}

void ShowTips(int32_t textId, bool isLog)
{
    if (const std::string text = DBConfig::Language::GetString(textId); !text.empty()) {
        ShowAndLogTips(text, isLog);
    }
}

void ShowTips(int32_t textId, FormatArg value, bool isLog)
{
    if (const std::string format = DBConfig::Language::GetString(textId); !format.empty()) {
        ShowAndLogTips(StringUtils::FormatFastList(format, {value}), isLog);
    }
}

void ShowDebugTips(std::string_view desc)
{
    if (UDebug::enabled() || Application::profile().isEditor) {
        ShowTips("[开发模式] " + std::string(desc));
    }
}

void ShowPropertyChange(const Dictionary<int32_t, int32_t>& changes)
{
    if (NetShell::current().curStateId() == GameStateId::Lobby) {
        OpenOrRefresh(WindowIDsStatic::PropertyChangeTipsWindow(), changes);
    }
}

void ShowCommonItemTips(const List<Shared<Msg::Item>>& items, const List<Shared<Msg::Equip>>& equips, int32_t reason)
{
    Open(WindowIDsStatic::GetItemWindow(), items, equips, reason);
}

void OpenHelpWindow(int32_t titleId, int32_t tipsId)
{
    OpenOrRefresh(WindowIDsStatic::CommonHelpTipsWindow(), titleId, tipsId);
}

void CheckAccountState()
{
    const Ref<WindowsManager> windows = GetWindowManager();
    // valid() is asked before sharedInstance(), so the instance is not touched when there is no
    // reconnector.
    if (windows && NetReconnector::valid() && NetReconnector::sharedInstance()->IsGuestAccount()) {
        windows->Open(WindowIDsStatic::SwitchAccountWindow());
    }
}

void OpenConfirmWindow(std::string_view title, std::string_view content, std::string_view yes, std::string_view no,
                       const Delegate<>& yesCallback, const Delegate<>& noCallback, ConfirmType type)
{
    const ConfirmWindow::Texts texts{std::string(title), std::string(content), std::string(yes), std::string(no)};
    Open(WindowIDsStatic::ConfirmWindow(), texts, yesCallback, noCallback, type);
}

void CloseOpenConfirmWindow()
{
    if (const Ref<WindowsManager> manager = GetWindowManager()) {
        manager->Close(WindowIDsStatic::ConfirmWindow());
    }
}

void OpenItemChangeConfirmWindow(const Shared<Msg::Item>& from, const Shared<Msg::Item>& to, int32_t costNum,
                                 const Delegate<>& yesCallback, const Delegate<>& noCallback)
{
    Open(WindowIDsStatic::ItemChangeConfirmWindow(), from, to, costNum, yesCallback, noCallback);
}

void OpenIconFlyWindow()
{
    const FlyIconMap& from = IconFlyDataManager::fromItems();
    const FlyIconMap& to = IconFlyDataManager::toItems();
    // A flight needs both a start and an end, so when either map is empty the coin change is
    // signalled straight away.
    if (from.Count() == 0 || to.Count() == 0) {
        Sig().Item.CoinChange.emit();
        return;
    }
    // Copies: the window keeps them, and screens go on registering.
    WindowIDsStaticCache::TryGetOrOpenWindow(
        WindowIDsStatic::IconFlyWindow(),
        {SValue::Ctor(MakeShared<FlyIconMap>(from)), SValue::Ctor(MakeShared<FlyIconMap>(to))});
}

void ShowRewardPreview(Ref<Transform> target, const List<Shared<Msg::Item>>& itemList)
{
    Open(WindowIDsStatic::RewardPreviewWindow(), target, itemList);
}

void ShowItemInfo(Row<DBConfig::Item> item, bool isBag)
{
    if (!item) {
        return;
    }
    // Type is tested before UseType, so an item of type 10 opens the selection window even if its
    // UseType is 3.
    if (item->Type == kItemTypeChoiceChest) {
        OpenOrRefresh(WindowIDsStatic::SelectMoreItemWindow(), item, isBag);
    } else if (item->UseType == kUseTypeBox) {
        OpenOrRefresh(WindowIDsStatic::ItemBoxUseWindow(), item, isBag);
    } else {
        OpenOrRefresh(WindowIDsStatic::ItemUseBaseWindow(), item, isBag);
    }
}

void ShowBuffInfo(Ref<Transform> target, Row<DBConfig::MapsEffect> effect)
{
    // Name and Des are text ids, turned into words here. `effect` must not be null.
    OpenOrRefresh(WindowIDsStatic::ItemInfoWindow(), target, DBConfig::Language::GetString(effect->Name),
                  DBConfig::Language::GetString(effect->Des));
}

int32_t StartWaiting(MessageType msgType, float timeout)
{
    // The token is taken before the window opens, because the window has to know it to match a
    // later stop.
    const int32_t token = WaitingWindow::GenStopToken();
    const FunctionCallStackScope scope(Time::frameCount());
    OpenOrRefresh(WindowIDsStatic::WaitingWindow(), msgType, timeout, token, Time::frameCount());
    return token;
}

int32_t StartWaiting(float timeout)
{
    return StartWaiting(MessageType::MSG_Undefined, timeout);
}

// True can come only from the Stop of a window that is open and ready. With no open window there
// is nothing to stop. One that is open but not yet ready gets its stop later, and the caller still
// sees false.
bool StopWaiting(int32_t token)
{
    const Ref<WaitingWindow> window = WindowIDsStaticCache::GetWindow<WaitingWindow>();
    if (!window || !window->IsOpen()) {
        return false;
    }
    if (window->IsReady()) {
        return window->Stop(token);
    }
    // Window and token are captured by value, since the task can run after this call has returned.
    // It stops nothing and returns false until the window is ready.
    const auto stopOnceReady = [window, token] {
        const bool isReady = window->IsReady();
        if (isReady) {
            window->Stop(token);
        }
        return isReady;
    };
    DeferredActionQueue::PostTask(window, stopOnceReady, kLongestStopDelay);
    return false;
}

} // namespace TansyGame::CommonUtils
