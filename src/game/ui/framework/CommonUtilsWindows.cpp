/*
 * Opens, closes and queries windows through one registered WindowsManager. RegisterWindowManager
 * stores it in the Registered service, and GetWindowManager reads it back for each call, with null
 * meaning that there is none yet. Callers reach the windows in two ways: through the free
 * functions of CommonUtils, or through WindowLink, whose implementation here turns window names
 * and class names into ids and forwards to the same helpers. Open goes straight to the manager,
 * while the OpenOrRefresh helpers go through WindowIDsStaticCache.
 */
#include "game/ui/framework/CommonUtilsWindows.h"

#include "engine/core/Service.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/canvas/CanvasModifiers.h"
#include "game/features/player/CommonUtilsItems.h"
#include "game/features/player/NetItem.h"
#include "game/messages/ItemMessages.h"
#include "game/net/WindowLink.h"
#include "game/net/reconnect/NetReconnector.h"
#include "game/tables/Item.h"
#include "game/tables/Language.h"
#include "game/tables/MapsEffect.h"
#include "game/tools/CommonUtils.h"
#include "game/ui/framework/WindowIDsStatic.h"
#include "game/ui/framework/WindowIDsStaticCache.h"
#include "game/ui/framework/WindowsManager.h"
#include "game/ui/lobby/IconFlyWindow.h"
#include "game/ui/shell/WaitingWindow.h"
#include "game/ui/widgets/UIText.h"
#include "kit/base/data/Dataset.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/core/services/DeferredActionQueue.h"
#include "kit/core/services/SystemUI.h"

namespace TansyGame::CommonUtils {

namespace {

// Compared with an item's Type in ShowItemInfo, where it takes precedence over the UseType.
constexpr int32_t kItemTypeChoiceChest = 10;
// Bounds how long StopWaitingWindow's queued task may wait for the window to become ready.
constexpr float kLongestStopDelay = 300;

// The one slot shared by RegisterWindowManager, which writes it, and GetWindowManager, which reads
// it. It is null until the first registration.
struct Registered {
    Ref<WindowsManager> windowManager;
};

/// A window that is open already ignores this.
void Open(Ref<WindowID> id, const auto&... args)
{
    // Without a manager the request is dropped, not kept for later.
    if (const Ref<WindowsManager> manager = GetWindowManager()) {
        manager->Open(id, args...);
    }
}

void OpenOrRefresh(Ref<WindowID> id, const auto&... props)
{
    // Each argument is wrapped in an SValue in call order, so the window receives them by position
    // and a caller must keep to the order the window reads.
    WindowIDsStaticCache::TryGetOrOpenWindow(id, std::initializer_list<SValue>{SValue::Ctor(props)...});
}

/// The arguments as the properties 0, 1, 2...
void OpenOrRefreshProperties(Ref<WindowID> id, WindowLink::Args props)
{
    // No arguments are passed on as a null handle, not as an empty Dataset, so nothing is taken
    // from the pool.
    if (props.empty()) {
        WindowIDsStaticCache::TryGetOrOpenWindow(id, HandleRef<Dataset>());
        return;
    }
    const Shared<Dataset> dataset = Dataset::FromPool();
    // The deleter calls Dispose and frees nothing, as the Shared above still owns the Dataset.
    // Being declared after it, the lease ends first, while the pointer is still valid. Dispose
    // thus runs on each way out, but only after TryGetOrOpenWindow has returned.
    const std::unique_ptr<Dataset, void (*)(Dataset*)> lease(dataset.get(), [](Dataset* used) { used->Dispose(); });
    for (const SValue& property : props) {
        dataset->Add(property);
    }
    WindowIDsStaticCache::TryGetOrOpenWindow(id, HandleRef<Dataset>(dataset));
}

bool IsOpen(Ref<WindowID> id)
{
    // A null id and an id without an instance both count as not open, so callers may pass the
    // result of a failed name lookup.
    const Ref<Window> window = id ? id->windowInstance() : nullptr;
    return window && window->IsOpen();
}

void CloseTopLayer()
{
    const Ref<WindowsManager> manager = GetWindowManager();
    if (!manager) {
        return;
    }
    // Empty entries and windows that are already closed are passed over.
    for (const Ref<Window>& window : manager->GetWindowsByLayer(LayerIDsStatic::TopLayer())) {
        if (window && window->IsOpen()) {
            manager->Close(window);
        }
    }
}

// False has two meanings: no waiting window is open, or the window is not ready and the stop has
// been put off. In the second case the token may still be stopped later, so a caller must not take
// false as proof that nothing will happen.
bool StopWaitingWindow(int32_t token)
{
    const Ref<WaitingWindow> window = WindowIDsStaticCache::GetWindow<WaitingWindow>();
    if (!window || !window->IsOpen()) {
        return false;
    }
    if (window->IsReady()) {
        return window->Stop(token);
    }
    // The task repeats the readiness test and calls Stop only once it holds. Its result tells the
    // queue whether the work is done, and Stop's own result is not passed on, since the caller has
    // already been answered.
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

/// The windows as the services and the battle see them, over the registered manager.
class ManagerWindowLink final : public WindowLink {
public:
    bool OpenWith(std::string_view window, Args args) override
    {
        const Ref<WindowsManager> manager = GetWindowManager();
        if (manager) {
            manager->OpenWith(WindowIDsStatic::Named(window), args);
        }
        // True says that there was a manager to ask, not that the window opened.
        return manager != nullptr;
    }

    void OpenOrRefreshWith(std::string_view window, Args args) override
    {
        // A name without an id is ignored without notice, as this method has no result to report
        // it.
        if (const Ref<WindowID> id = WindowIDsStatic::Named(window)) {
            OpenOrRefreshProperties(id, args);
        }
    }

    bool OpenOrRefreshClassWith(std::string_view windowClass, Args args) override
    {
        const Ref<WindowID> id = WindowIDsStaticCache::GetID(windowClass);
        if (id) {
            OpenOrRefreshProperties(id, args);
        }
        // The result tells whether the class has an id, so a caller can tell an unknown class from
        // a known one; it does not report on the opening.
        return id != nullptr;
    }

    void Close(std::string_view window) override
    {
        if (const Ref<WindowsManager> manager = GetWindowManager()) {
            manager->Close(WindowIDsStatic::Named(window));
        }
    }

    void Load(std::string_view window) override
    {
        const Ref<WindowsManager> manager = GetWindowManager();
        if (const Ref<WindowID> id = WindowIDsStatic::Named(window); manager && id && id->HasTemplate()) {
            // Loading comes first because it is what can give the id an instance; the instance is
            // then prepared but not opened. If there is still none, Prepare is skipped.
            manager->LoadWindows({id});
            if (const Ref<Window> instance = id->windowInstance()) {
                instance->Prepare();
            }
        }
    }

    bool CanOpen(std::string_view window) const override
    {
        const Ref<WindowID> id = WindowIDsStatic::Named(window);
        // These are the conditions that Load checks too. Whether the window is already open plays
        // no part.
        return GetWindowManager() && id && id->HasTemplate();
    }

    // The qualifier is needed: inside the class the plain name means this method, which would then
    // call itself without end.
    void CloseTopLayer() override { CommonUtils::CloseTopLayer(); }
    bool HasManager() const override { return GetWindowManager() != nullptr; }
    bool IsOpen(std::string_view window) const override { return CommonUtils::IsOpen(WindowIDsStatic::Named(window)); }
    bool IsTopLayerClear() const override { return IsCloseAllUIByLayer(LayerIDsStatic::TopLayer()); }

    std::optional<WindowState> WindowOfClass(std::string_view windowClass) const override
    {
        const Ref<WindowID> id = WindowIDsStaticCache::GetID(windowClass);
        // An unknown class gives nullopt, while a known class whose window was never created gives
        // a state with isOpen false.
        if (!id) {
            return std::nullopt;
        }
        return WindowState{.isOpen = CommonUtils::IsOpen(id),
                           .isOnTopLayer = id->layerID == LayerIDsStatic::TopLayer()};
    }

    void Unfade() override
    {
        if (const Ref<WindowsManager> manager = GetWindowManager()) {
            // The group sits on the manager's own object, so its alpha applies to what lies
            // beneath it in the hierarchy.
            if (const Ref<CanvasGroup> group = manager->GetComponent<CanvasGroup>()) {
                group->SetAlpha(1);
            }
        }
    }

    bool StopWaiting(int32_t token) override { return StopWaitingWindow(token); }

    bool FlyIcons() override
    {
        const FlyIconMap& from = IconFlyDataManager::fromItems();
        const FlyIconMap& to = IconFlyDataManager::toItems();
        // A flight needs both ends: with three sources and no target the answer is false and the
        // window is not touched.
        if (from.Count() == 0 || to.Count() == 0) {
            return false;
        }
        // Copies: the window keeps them, and screens go on registering.
        WindowIDsStaticCache::TryGetOrOpenWindow(
            WindowIDsStatic::IconFlyWindow(),
            {SValue::Ctor(MakeShared<FlyIconMap>(from)), SValue::Ctor(MakeShared<FlyIconMap>(to))});
        return true;
    }

    void ShowTips(Text text, bool isLog) override
    {
        // The test is for the presence of a value, so a value of 0 still takes the form with a
        // value.
        if (text.value) {
            CommonUtils::ShowTips(text.id, *text.value, isLog);
        } else {
            CommonUtils::ShowTips(text.id, isLog);
        }
    }

    bool isConfirmWindowOpen() const override
    {
        const Ref<WindowsManager> windows = GetWindowManager();
        return windows && windows->IsWindowOpen(WindowIDsStatic::ConfirmWindow());
    }

    void OpenConfirmWindow(Question question) override
    {
        using DBConfig::Language;
        const auto [id, value] = question.content;
        // The text id of the no answer also picks the kind of window: 0 gives a window with yes
        // alone, and any other id gives yes and no. The content is formatted only when it carries
        // a value.
        CommonUtils::OpenConfirmWindow(Language::GetString(question.title),
                                       value ? Language::GetStringFormat(id, *value) : Language::GetString(id),
                                       Language::GetString(question.yes), Language::GetString(question.no),
                                       question.onYes, question.onNo,
                                       question.no != 0 ? ConfirmType::YesOrNo : ConfirmType::Yes);
    }

    void CloseConfirmWindow() override { CloseOpenConfirmWindow(); }
};

} // namespace

void InstallWindowLink()
{
    // The link stores no manager and looks it up on each call, so it can be installed before
    // RegisterWindowManager has run.
    WindowLink::Install(std::make_unique<ManagerWindowLink>());
}

// The manager must not be null, as its scene object is used at once. A later call replaces the
// stored manager. Keeping the object across scene loads matters because the slot goes on referring
// to it, and the SystemUI hooks are set here so that lower layers can show waiting and tips.
void RegisterWindowManager(Ref<WindowsManager> manager)
{
    Service<Registered>().windowManager = manager;
    Scenes::KeepAcrossLoads(manager->sceneObject());
    SystemUI::hooks() = {[](float waitTime) { return StartWaiting(waitTime); }, &StopWaiting, &ShowDebugTips};
    ULogFile::sharedInstance().Log("RegisterWindowManager");
}

Ref<WindowsManager> GetWindowManager()
{
    return Service<Registered>().windowManager;
}

// True only says that the main window exists and is open; other windows may be open over it.
bool IsMain()
{
    const Ref<Window> main = WindowIDsStatic::MainWindow()->windowInstance();
    return main && main->IsOpen();
}

bool IsCloseAllUIByLayer(Ref<LayerID> layer)
{
    const Ref<WindowsManager> manager = GetWindowManager();
    if (!manager) {
        // With no manager there are no windows, so the layer counts as clear.
        return true;
    }
    for (const Ref<Window> window : manager->GetWindowsByLayer(layer)) {
        // The first open window settles the answer, so at most one is logged, and only while
        // debugging is enabled.
        if (window->IsOpen()) {
            if (UDebug::enabled()) {
                ULogFile::sharedInstance().Log("在top层有界面开启：{0}", window);
            }
            return false;
        }
    }
    return true;
}

void OpenHelpWindow(int32_t titleId, int32_t tipsId)
{
    OpenOrRefresh(WindowIDsStatic::CommonHelpTipsWindow(), titleId, tipsId);
}

void CheckAccountState()
{
    const Ref<WindowsManager> windows = GetWindowManager();
    // valid() is asked before sharedInstance(), so the reconnector is used only when there is one.
    // Accounts other than guests see nothing.
    if (windows && NetReconnector::valid() && NetReconnector::sharedInstance()->IsGuestAccount()) {
        windows->Open(WindowIDsStatic::SwitchAccountWindow());
    }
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
    // This goes through Open, so a request made while the window is already showing is dropped
    // together with its two callbacks.
    Open(WindowIDsStatic::ItemChangeConfirmWindow(), from, to, costNum, yesCallback, noCallback);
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
    // The order of the tests matters: an item of Type 10 that also has the box UseType opens the
    // choice window, not the box window. Whatever matches neither test gets the general one.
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
    // The effect's texts are resolved here, so the window gets finished strings and needs no
    // knowledge of MapsEffect. The row must not be null.
    OpenOrRefresh(WindowIDsStatic::ItemInfoWindow(), target, DBConfig::Language::GetString(effect->Name),
                  DBConfig::Language::GetString(effect->Des));
}

bool ShowCostItemNode(Ref<Image> icon, Ref<UIText> valueText, int32_t itemId, int32_t needNum, bool showLimit,
                      bool hideHasNum)
{
    // For an unknown id the icon stays as it was, but the count is still written and the result
    // still given.
    if (const Row<DBConfig::Item> item = DBConfig::Item::Get(itemId)) {
        SetSpriteByConfigPath(icon, item->Icon);
    }
    const int32_t held = NetItem::sharedInstance().GetItemNumByID(itemId);
    const bool isEnough = held >= needNum;
    if (hideHasNum) {
        valueText->SetText(ConvertNumber(needNum));
    } else {
        // The limit caps only what is shown. Holding 5 with 3 needed reads 3/3 with it and 5/3
        // without, both in white; holding 2 reads 2/3 in red either way. The returned answer rests
        // on the uncapped number, and is the same when the held number is hidden.
        const int32_t shown = showLimit ? std::min(held, needNum) : held;
        valueText->SetText(StringUtils::FormatFast("<color={0}>{1}</color>/{2}", isEnough ? "#ffffff" : "#ff0000",
                                                   ConvertNumber(shown), ConvertNumber(needNum)));
    }
    return isEnough;
}

} // namespace TansyGame::CommonUtils
