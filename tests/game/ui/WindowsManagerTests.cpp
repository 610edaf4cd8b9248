/*
 * Exercises the windows manager: loading and opening windows, passing arguments, exclusive and
 * additive layers, history, events, groups and failures. Most tests put a spy window behind an
 * existing id; it writes down its hooks in order and can run an action from inside one of them,
 * which is how opening and closing are tried while another transition is under way. The tests
 * share two ids, one manager and the layers' settings, so a test that depends on a layer's
 * behaviour or history sets it before it opens a window. A further test loads the login scene
 * instead and takes the manager that the scene carries.
 */
#include "engine/render/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "game/net/WindowLink.h"
#include "game/net/WindowNames.h"
#include "game/ui/UI.h"
#include "game/ui/framework/WindowButtons.h"
#include "game/ui/framework/WindowListeners.h"
#include "kit/core/assets/loading/AssetLoader.h"
#include "support/allocations/Allocations.h"
#include "support/game/WindowTest.h"

namespace TansyGame {
namespace {

using Trace = std::vector<std::string>;

/// Notes its hooks, and does in each what the test asks.
class SpyWindow final : public UIWindow, public IOnAfterWindowOpen {
    ENGINE_TYPE(SpyWindow, UIWindow);

public:
    // Hands over the trace and leaves it empty, so each check sees only the hooks since the last
    // take.
    Trace TakeTrace() { return std::exchange(m_trace, {}); }

    // Actions keyed by the name that the hook passes to Note, such as "beforeOpen"; each runs the
    // first time its hook is noted and is then gone.
    std::map<std::string, std::function<void()>> once;
    // Counts calls through the IOnAfterWindowOpen interface, apart from the window's own hooks,
    // because the two can differ in number.
    int32_t heardOpenings = 0;

private:
    void OnAwake() override { Note("awake"); }
    void OnBeforeOpen() override { Note("beforeOpen"); }
    void OnAfterOpen() override { Note("afterOpen"); }
    void OnBeforeClose() override { Note("beforeClose"); }
    void OnAfterClose() override { Note("afterClose"); }
    void OnAfterWindowOpen() override { ++heardOpenings; }

    void Note(const std::string& hook)
    {
        // Noted before the action runs, so the hooks that the action sets off come after this one
        // in the trace.
        m_trace.push_back(hook);
        // Taking the entry out of the map before calling it keeps an action that opens or closes
        // the window from running again when the same hook is reached from within it.
        if (auto action = once.extract(hook)) {
            action.mapped()();
        }
    }

    Trace m_trace;
};

ENGINE_REGISTER(SpyWindow) {}

class Windows : public Testing::WindowTest {
protected:
    /// Gives an id a spy for its template, and loads it.
    Ref<SpyWindow> Spy(Ref<WindowID> id, const Value::Map& fields = {})
    {
        id->layerID = LayerIDsStatic::TopLayer();
        id->windowPrefab = SceneObject::CreateTemplate("Spy", &TypeOf<RectTransform>())->AddComponent<SpyWindow>();
        // The values go onto the template before LoadWindows makes the instance, which is how they
        // reach the window. SpyWindow declares none of the fields that the tests name, so they are
        // found among the inherited ones; an unknown name would leave nothing to call Set on.
        for (const auto& [name, value] : fields) {
            TypeOf<SpyWindow>().FindMember(name)->Set(*id->windowPrefab, value);
        }
        manager->LoadWindows({id});
        return id->windowInstance().As<SpyWindow>();
    }

    const Ref<WindowID> a = WindowIDsStatic::MailWindow();
    const Ref<WindowID> b = WindowIDsStatic::TaskWindow();
};

using WindowAllocations = Testing::HeapCounted<Windows>;

TEST_F(Windows, WakeAtTheirFirstOpeningAndReadTheirArguments)
{
    const Ref<SpyWindow> window = Spy(a);
    EXPECT_EQ(window->name(), "Spy [MailWindow]");
    // Loading alone runs no hook; waking waits for the first opening.
    EXPECT_EQ(window->TakeTrace(), Trace{});

    manager->Open(a, "text", ConfirmType::ItemChange, 2.0F);
    // The window is already open, so this call changes nothing: below there are still three
    // arguments, and the first is still "text".
    manager->Open(a, "ignored");
    EXPECT_TRUE(window->IsReady());
    EXPECT_EQ(window->rectTransform()->size(), manager->canvasRect()->size());
    EXPECT_EQ(window->GetArgNum(), 3);
    EXPECT_EQ(window->GetArg<std::string>(0), "text");
    // Arguments convert when read: the enum value comes back as the number 2, and 2.0F at the next
    // index as the integer 2.
    EXPECT_EQ(window->GetArg<int32_t>(1), 2);
    EXPECT_EQ(window->GetArg<int32_t>(2), 2);
    // Only indices 0 to 2 were given, so index 3 yields the fallback.
    EXPECT_EQ(window->GetArg(3, 7), 7);

    window->Close();
    EXPECT_FALSE(window->sceneObject()->activeSelf());
    a->Open();
    // Opened again without arguments, the window no longer holds "text"; index 0 reads as 0 here
    // and not as the fallback 7.
    EXPECT_EQ(window->GetArg(0, 7), 0);
    EXPECT_EQ(window->TakeTrace(),
              (Trace{"awake", "beforeOpen", "afterOpen", "beforeClose", "afterClose", "beforeOpen", "afterOpen"}));
    // The window opened twice but the interface was called once. With m_cacheInterfacesInstance
    // set to false, OpenDespiteAFailingHook expects two calls for two openings.
    EXPECT_EQ(window->heardOpenings, 1);
}

TEST_F(Windows, LoadingAWindowAgainKeepsTheOneItHasAndItsState)
{
    const Ref<SpyWindow> window = Spy(a);
    manager->Open(a, "text");
    // Sharing the template gives the second id something to be made from, so the call below has
    // one window to keep and one to make.
    b->windowPrefab = a->windowPrefab;
    manager->LoadWindows({a, b});
    EXPECT_EQ(a->windowInstance(), window) << "the loaded window is kept";
    EXPECT_TRUE(window->IsOpen());
    EXPECT_EQ(window->GetArg<std::string>(0), "text");
    EXPECT_TRUE(b->windowInstance()) << "the other is loaded beside it";
    EXPECT_NE(b->windowInstance(), window);
}

/// A window opened in the middle of a fight, as a level's choice and a chest's are, takes its arguments into the list
/// that it kept from its last opening, and reads a shared list where it lies: each opening handed it a new list.
TEST_F(WindowAllocations, TakeTheirArgumentsIntoTheListKeptFromTheirLastOpening)
{
    // Both ways must lead to this one id: the link opens it by its name, and the checks then read
    // the same spy.
    const Ref<WindowID> choice = WindowIDsStatic::BattleSkillWindow();
    const Ref<SpyWindow> window = Spy(choice);
    const auto offer = MakeShared<List<int32_t>>(List<int32_t>{4, 5, 6});
    struct Way {
        std::string_view name;
        std::function<void(int32_t)> open;
    };
    const Way ways[] = {
        {"by the manager", [&](int32_t n) { manager->Open(choice, offer, n, 1.5F); }},
        {"through the link",
         [&](int32_t n) { WindowLink::Get().Open(WindowNames::BattleSkillWindow, offer, n, 1.5F); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // The hooks' trace, the history and the focus' lists reach their room.
        for (int32_t n = 0; n < 3; ++n) {
            way.open(n);
            window->Close();
        }
        // The count is taken after the warm-up and compared right after the opening, before the
        // checks and the closing can add to it. The first way's trace holds 13 hooks by now, awake
        // and then four for each of three rounds; where a vector doubles its room to 16, the two
        // hooks of the measured opening still fit. The hook names are also short enough for a
        // string to hold them without the heap.
        const uint64_t before = Testing::AllocationCount();
        way.open(7);
        EXPECT_EQ(Testing::AllocationCount() - before, 0u);
        // Compares addresses, not contents: the window must read the very list that was offered,
        // not a copy.
        EXPECT_EQ(window->FindArgObject<List<int32_t>>(0), offer.get());
        EXPECT_EQ(window->GetArg<int32_t>(1), 7);
        EXPECT_EQ(window->GetArg<float>(2), 1.5F);
        window->Close();
        // Taking the trace also takes its room away, so the next way needs the warm-up rounds
        // again.
        window->TakeTrace();
    }
}

TEST_F(Windows, OpenedAgainWhileOpenWarnNobodyAndGoIntoTheHistoryOnce)
{
    // Without this the history check below would say nothing about the second opening.
    LayerIDsStatic::TopLayer()->includedOnHistory = true;
    Spy(a);
    int32_t warned = 0;
    const Delegate<> count = [&] { ++warned; };
    manager->SubscribeToWindowEvent(WindowEvent::OnWillOpen, a, count);
    manager->Open(a);
    manager->Open(a);
    EXPECT_EQ(warned, 1);
    EXPECT_EQ(manager->history(), WindowsManager::WindowIds{a});
}

TEST_F(Windows, MayBeClosedOrOpenedFromAnyHook)
{
    const Ref<SpyWindow> window = Spy(a);
    // "awake" has to come first, since the window wakes only at its first opening; later in the
    // list its action would never run.
    for (const char* hook : {"awake", "beforeOpen", "afterOpen"}) {
        SCOPED_TRACE(hook);
        window->once[hook] = [&] { window->Close(); };
        a->Open();
        EXPECT_FALSE(window->IsOpen());
        EXPECT_FALSE(window->sceneObject()->activeSelf());
        // The last hook is from the closing, so the interrupted opening did not carry on with its
        // remaining hooks afterwards.
        EXPECT_EQ(window->TakeTrace().back(), "afterClose");
    }
    // The second loop needs an open window to close, and each of its rounds leaves the window open
    // for the next.
    a->Open();
    for (const char* hook : {"beforeClose", "afterClose"}) {
        SCOPED_TRACE(hook);
        window->once[hook] = [&] { a->Open(); };
        window->Close();
        EXPECT_TRUE(window->IsReady());
        EXPECT_TRUE(window->sceneObject()->activeSelf());
        EXPECT_EQ(window->TakeTrace().back(), "afterOpen");
    }
}

TEST_F(Windows, OpenDespiteAFailingHook)
{
    // The field is set so that the interface is called at each opening, which lets the count at
    // the end show whether the failed opening reached it.
    const Ref<SpyWindow> window = Spy(a, {{"m_cacheInterfacesInstance", false}});
    window->once["beforeOpen"] = [] { throw std::runtime_error("broken hook"); };
    a->Open();
    EXPECT_TRUE(window->IsReady());
    EXPECT_EQ(log.Take("broken hook"), 1);

    window->Close();
    a->Open();
    // Two openings, two calls: the exception in beforeOpen did not keep the first opening from
    // telling the interface.
    EXPECT_EQ(window->heardOpenings, 2);
}

TEST_F(Windows, AbandonATransitionForTheOppositeOne)
{
    const Ref<WindowID> help = WindowIDsStatic::CommonHelpTipsWindow();
    Trace events;
    manager->SubscribeToWindowEvent(WindowEvent::OnOpened, help, [&] { events.push_back("opened"); });
    manager->SubscribeToWindowEvent(WindowEvent::OnClosed, help, [&] { events.push_back("closed"); });

    help->Open();
    RunFrames(3);
    // Three frames are too few for this window to finish opening, so the closing that follows
    // interrupts it; the second opening then interrupts that closing.
    EXPECT_FALSE(help->windowInstance()->IsReady());
    manager->Close(help);
    RunFrames(3);
    help->Open();
    Settle();
    // Only the transition that ran to its end is reported: neither the abandoned opening nor the
    // abandoned closing raises an event.
    EXPECT_EQ(events, Trace{"opened"});
    // The panel must end at full scale and not stay at a size that an abandoned transition left it
    // with.
    EXPECT_EQ(Node("CommonHelpTipsWindow/Panel")->localScale(), Vector3(1, 1, 1));

    Tap("CommonHelpTipsWindow/BtnClose");
    EXPECT_EQ(events, (Trace{"opened", "closed"}));
    EXPECT_FALSE(Exists("CommonHelpTipsWindow"));
}

/// A window's back button goes back to the window that it replaced, and leaves the first window of the history open.
TEST_F(Windows, ABackButtonGoesBackToTheWindowItReplacedAndNoFurther)
{
    LayerIDsStatic::TopLayer()->behaviour = LayerBehaviour::Exclusive;
    LayerIDsStatic::TopLayer()->includedOnHistory = true;
    const Ref<SpyWindow> first = Spy(a);
    const Ref<SpyWindow> second = Spy(b);
    const auto tapBack = [](const Ref<SpyWindow>& window) {
        // The button is made under the window itself, so BackOnClick acts from within that window,
        // and the click is delivered directly, without a pointer on the screen.
        const Ref<SceneObject> back = SceneObject::Create("Back", window->transform(), TypeOf<RectTransform>());
        back->AddComponent<Button>();
        back->AddComponent<BackOnClick>();
        back->GetComponent<Button>()->OnPointerClick({});
    };
    manager->Open(a);
    manager->Open(b);
    tapBack(second);
    EXPECT_EQ(manager->GetAllOpenWindows(), WindowsManager::Windows{first});
    tapBack(first);
    // The first window is the only one left in the history, so its back button has nowhere to go
    // and must not close it.
    EXPECT_EQ(manager->GetAllOpenWindows(), WindowsManager::Windows{first});
}

TEST_F(Windows, OfAnExclusiveLayerReplaceEachOtherAndGoBack)
{
    LayerIDsStatic::TopLayer()->behaviour = LayerBehaviour::Exclusive;
    LayerIDsStatic::TopLayer()->includedOnHistory = true;
    const Ref<SpyWindow> first = Spy(a);
    const Ref<SpyWindow> second = Spy(b);
    int32_t transitions = 0;
    const Delegate<> count = [&] { ++transitions; };
    manager->SubscribeToTransitionEvent(a, b, count);
    // The same delegate is subscribed twice on purpose; the count of 1 below shows that the repeat
    // is not called as well.
    manager->SubscribeToTransitionEvent(a, b, count);

    manager->Open(a, 5);
    // With a single entry in the history, going back does nothing, so the first window is still
    // open to be replaced by the second.
    manager->Back();
    manager->Open(b);
    EXPECT_EQ(manager->GetAllOpenWindows(), WindowsManager::Windows{second});
    EXPECT_EQ(manager->focusedWindow(), second);
    EXPECT_EQ(transitions, 1);

    manager->Back();
    EXPECT_EQ(manager->GetAllOpenWindows(), WindowsManager::Windows{first});
    EXPECT_EQ(manager->history(), WindowsManager::WindowIds{a});
    // The window was first opened with 5, but going back opens it without its earlier arguments.
    EXPECT_EQ(first->GetArgNum(), 0);
    EXPECT_FALSE(CommonUtils::IsCloseAllUIByLayer(LayerIDsStatic::TopLayer()));
    manager->CloseLast();
    // The first call closes the one window left; this one meets an emptied history and must do no
    // harm.
    manager->CloseLast();
    EXPECT_TRUE(CommonUtils::IsCloseAllUIByLayer(LayerIDsStatic::TopLayer()));
}

TEST_F(Windows, WarnEveryWindowOfAnExclusiveLayerAndGoBackAcrossAdditiveOnes)
{
    LayerIDsStatic::TopLayer()->behaviour = LayerBehaviour::Exclusive;
    const Ref<SpyWindow> first = Spy(a);
    const Ref<SpyWindow> second = Spy(b);
    std::vector<Ref<Window>> warned;
    manager->SubscribeToAnyWindowEvent(WindowEvent::OnWillClose, [&](Ref<Window> window) { warned.push_back(window); });
    manager->Open(a);
    // Drops the warnings that opening the first window caused, so that only those of the second
    // opening are compared.
    warned.clear();
    manager->Open(b);
    // Every instance of the layer, closed ones and the one that opens too, in the order of the ids.
    EXPECT_EQ(warned, manager->GetWindowsByLayer(LayerIDsStatic::TopLayer()));
    EXPECT_LT(std::ranges::find(warned, second), std::ranges::find(warned, first));
    // Needed beside the comparison above, which would also hold if the first window were missing,
    // since the search would then give the end.
    EXPECT_NE(std::ranges::find(warned, first), warned.end());
    manager->Close(b);

    // Two additive layers, both in the history: going back closes the newer and leaves, or reopens, the older.
    for (const Ref<LayerID> layer : {LayerIDsStatic::BottomLayer(), LayerIDsStatic::MiddleLayer()}) {
        layer->behaviour = LayerBehaviour::Additive;
        layer->includedOnHistory = true;
    }
    a->layerID = LayerIDsStatic::BottomLayer();
    b->layerID = LayerIDsStatic::MiddleLayer();
    for (const bool closedBefore : {false, true}) {
        SCOPED_TRACE(closedBefore);
        // Both rounds must start from an empty history, or the entries of the first would change
        // where Back leads in the second.
        while (!manager->history().empty()) {
            manager->CloseLast();
        }
        manager->Open(a);
        manager->Open(b);
        if (closedBefore) {
            manager->Close(a);
        }
        manager->Back();
        // Both rounds end alike: in the first the older window was never closed, in the second
        // going back has to open it again.
        EXPECT_EQ(manager->GetAllOpenWindows(), WindowsManager::Windows{first});
        EXPECT_EQ(manager->history(), WindowsManager::WindowIds{a});
    }
    manager->Back();
    EXPECT_TRUE(first->IsOpen()) << "one entry stays";

    // A window of a layer kept out of the history adds nothing to it.
    LayerIDsStatic::TopLayer()->includedOnHistory = false;
    b->layerID = LayerIDsStatic::TopLayer();
    manager->Open(b);
    EXPECT_TRUE(second->IsOpen());
    EXPECT_EQ(manager->history(), WindowsManager::WindowIds{a});
}

TEST_F(Windows, AnUnloadedWindowIsToldAboutBeforeItGoes)
{
    const Ref<WindowID> loading = WindowIDsStatic::LoadingWindow();
    Open(loading);
    std::vector<Ref<WindowID>> told;
    manager->SubscribeToAnyWindowEvent(WindowEvent::OnWindowWillBeDestroyed,
                                       [&told](Ref<Window> window) { told.push_back(window->windowID()); });
    // The window is unloaded while open, and the subscriber asks it for its id, so the event must
    // come while the window can still answer.
    manager->UnloadGroup({GroupIDsStatic::LoadingGroup()});
    EXPECT_EQ(told, std::vector<Ref<WindowID>>{loading});
}

TEST_F(Windows, LoadAndUnloadByGroup)
{
    const Ref<WindowID> loading = WindowIDsStatic::LoadingWindow();
    const Ref<Window> window = Open(loading);
    manager->UnloadGroup({GroupIDsStatic::LoadingGroup()});
    // The Ref is checked only after frames have run, which gives the destruction time to take
    // effect.
    RunFrames();
    EXPECT_FALSE(window);
    EXPECT_TRUE(Open(loading)->IsReady());

    // Whatever a group lists must load, or the level that waits for it never starts.
    manager->LoadGroup(GroupIDsStatic::Values());
    for (const Ref<WindowID> id : manager->GetAllWindowsForGroups(GroupIDsStatic::Values())) {
        // Stops the test here on failure, because the next line uses the instance.
        ASSERT_TRUE(id->HasWindowInstance()) << id->name();
        // The class name of each loaded window must lead back to its own id, which ties the names
        // of the classes to those of the ids.
        EXPECT_EQ(WindowIDsStaticCache::GetID(id->windowInstance()->GetType().name()), id) << id->name();
    }
}

TEST_F(Windows, ThatCannotBeMadeAreReportedOnce)
{
    a->SetName("Unwritten");
    a->Open();
    // No template has the new name, so the id has nothing to make a window from. Log.Take returns
    // how often the line was logged, and a single attempt must log it once.
    EXPECT_EQ(log.Take("Window Prefab on Unwritten is null"), 1);
    b->layerID = nullptr;
    b->Open();
    EXPECT_EQ(log.Take("TaskWindow has no layer assigned"), 1);
}

TEST_F(Windows, AreRefusedWithoutAnId)
{
    const WindowsManager::Windows openBefore = manager->GetAllOpenWindows();
    const WindowsManager::WindowIds historyBefore = manager->history();
    // The two calls go to different overloads, one with a list of values and one with a dataset,
    // and each must log the refusal, hence the count of 2.
    WindowIDsStaticCache::TryGetOrOpenWindow(nullptr, {SValue::Ctor(1)});
    WindowIDsStaticCache::TryGetOrOpenWindow(nullptr, HandleRef<Dataset>());
    EXPECT_EQ(log.Take("TryGetOrOpenWindow: no window id, nothing opens"), 2);
    EXPECT_EQ(WindowIDsStaticCache::TryGetOrOpenWindow<SpyWindow>(1), nullptr) << "no id names the spy's class";
    EXPECT_EQ(log.Take("TryGetOrOpenWindow: no window id names SpyWindow"), 1);
    // A refusal must leave no trace in the manager: the open windows and the history match the
    // copies taken at the start.
    EXPECT_EQ(manager->GetAllOpenWindows(), openBefore);
    EXPECT_EQ(manager->history(), historyBefore);
}

TEST_F(Windows, MakeRoomOnceOnAWideScreen)
{
    Screen::SetSize(1080, 1920);
    const Ref<SpyWindow> window = Spy(a, {{"m_isAdaptive", true}});
    a->Open();
    EXPECT_EQ(window->rectTransform()->offsetMax().y, 120);
    window->Close();
    a->Open();
    // The room of 120 made at the first opening is not there at the second, so it is neither kept
    // nor added again.
    EXPECT_EQ(window->rectTransform()->offsetMax().y, 0);
}

using LoginScene = Testing::AssetTest;

TEST_F(LoginScene, CarriesTheWindowManager)
{
    Testing::LoadSampleTables();
    // Its first window needs the rest of the game.
    WindowIDsStatic::LoginWindow()->windowPrefab =
        SceneObject::CreateTemplate("Spy", &TypeOf<RectTransform>())->AddComponent<SpyWindow>();
    ASSERT_TRUE(AssetLoader::LoadScene("Assets/Scenes/output/Login.scene", "Login"));
    RunFrames(3);
    // This fixture has no manager of its own, so it is reached through an id, which also shows
    // that the scene's manager has attached itself to the ids.
    const Ref<WindowsManager> manager = WindowIDsStatic::LoginWindow()->windowsManager();
    ASSERT_TRUE(manager);
    EXPECT_TRUE(manager->IsWindowOpen(WindowIDsStatic::LoginWindow()));
    EXPECT_EQ(WindowIDsStatic::MailWindow()->groupID, GroupIDsStatic::MainGroup());
    EXPECT_TRUE(WindowIDsStatic::ConfirmWindow()->HasWindowInstance());
}

} // namespace
} // namespace TansyGame

namespace TansyGame {
namespace {

TEST_F(Windows, StayWithTheFirstManagerWhenALaterLoginBringsAnother)
{
    const Ref<SpyWindow> spy = Spy(WindowIDsStatic::LevelUpWindow());
    manager->Open(WindowIDsStatic::LevelUpWindow());
    Settle();

    // The level that the next login loads carries a manager of its own, and goes with it.
    const Ref<SceneObject> other = RectTransform::Create("OtherRoot")->sceneObject();
    // The frames run on both sides of the destruction let the second manager come up and then go,
    // the two moments at which it could take over the ids or clear them.
    other->AddComponent<WindowsManager>();
    RunFrames();
    Engine::Destroy(other);
    RunFrames();

    EXPECT_TRUE(spy);
    // The id must still point to the first manager, and the window opened by it must have survived
    // both steps.
    EXPECT_EQ(WindowIDsStatic::LevelUpWindow()->windowsManager(), manager);
    EXPECT_TRUE(spy->IsOpen());
}

} // namespace
} // namespace TansyGame
