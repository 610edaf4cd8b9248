/*
 * Checks how long a subscription to an event lasts when a window or one of its parts ties it to
 * being open, being enabled or being alive, and who decides what a close button does. The probe
 * windows and the probe part all subscribe to one shared event, and each test raises it between
 * openings, closings, disablings and destructions, then compares the counters. The fixture
 * restarts the game with templates for these probes and renames existing window ids after them, so
 * this has to happen before a test opens anything. Counters are never reset, so each expected
 * number includes what was heard earlier in the same test.
 */
#include "engine/ui/controls/Button.h"
#include "game/ui/UI.h"
#include "support/game/WindowTest.h"

namespace TansyGame {
namespace {

Event<> heard;

/// Counts what it hears while open and while alive, and what its hooks hear as the window closes.
class HearingWindow final : public UIWindow {
    ENGINE_TYPE(HearingWindow, UIWindow);

public:
    int32_t heardWhileOpen = 0;
    int32_t heardWhileAlive = 0;
    // Starts at -1 so that an expected 0 also proves that OnBeforeClose ran.
    int32_t heardAsItCloses = -1;

private:
    void OnAwake() override
    {
        WhileAlive(heard.Subscribe([this] { ++heardWhileAlive; }));
    }
    void OnBeforeOpen() override
    {
        WhileOpen(heard.Subscribe([this] { ++heardWhileOpen; }));
    }
    void OnBeforeClose() override
    {
        // Raising the event inside the hook shows whether the WhileOpen subscription is still
        // there: the difference is 0 if it ended before the hook, and 1 if it would end only
        // afterwards.
        const int32_t before = heardWhileOpen;
        heard.Raise();
        heardAsItCloses = heardWhileOpen - before;
    }
};

/// Counts what it hears while enabled, and what its own hook hears as it is disabled.
class EnabledWindow final : public UIWindow {
    ENGINE_TYPE(EnabledWindow, UIWindow);

public:
    int32_t heardWhileEnabled = 0;
    int32_t heardAsItIsDisabled = -1;

private:
    void OnEnabled() override
    {
        WhileEnabled(heard.Subscribe([this] { ++heardWhileEnabled; }));
    }
    void OnDisabled() override
    {
        // The same measurement as in HearingWindow: one raise, and the difference tells whether
        // the WhileEnabled subscription outlived the start of the disabling.
        const int32_t before = heardWhileEnabled;
        heard.Raise();
        heardAsItIsDisabled = heardWhileEnabled - before;
        // Too late: the window is no longer enabled.
        WhileEnabled(heard.Subscribe([this] { ++heardWhileEnabled; }));
    }
};

/// A part of a window that counts what it hears while it is enabled and while it is alive.
class HearingPart final : public Widget {
    ENGINE_TYPE(HearingPart, Widget);

public:
    int32_t heardWhileEnabled = 0;
    int32_t heardWhileAlive = 0;

private:
    void OnCreate() override
    {
        WhileAlive(heard.Subscribe([this] { ++heardWhileAlive; }));
    }
    void OnEnabled() override
    {
        WhileEnabled(heard.Subscribe([this] { ++heardWhileEnabled; }));
    }
};

/// Gives its close button a job of its own, once: as it is prepared, or as it wakes if it was not.
class BackWindow final : public UIWindow {
    ENGINE_TYPE(BackWindow, UIWindow);

public:
    int32_t backs = 0;

private:
    void OnPrepare() override { GiveBackTheCloseButton(); }
    void OnAwake() override
    {
        // Reads the flag and clears it in one step, so a window that was prepared ahead does not
        // set the click a second time when it wakes.
        if (!std::exchange(m_wasPrepared, false)) {
            GiveBackTheCloseButton();
        }
    }
    void GiveBackTheCloseButton()
    {
        m_wasPrepared = true;
        UIExtension::OnClickSet(m_BtnClose, [this] { ++backs; });
    }

    Ref<Button> m_BtnClose;
    bool m_wasPrepared = false;
};

ENGINE_REGISTER(HearingWindow) {}
ENGINE_REGISTER(EnabledWindow) {}
ENGINE_REGISTER(HearingPart) {}
ENGINE_REGISTER(BackWindow)
{
    // The class uses m_BtnClose without ever assigning it, so the reference has to be filled from
    // outside through this registration.
    ENGINE_FIELDS(m_BtnClose);
}

constexpr std::string_view kTemplates = R"(
use "ui"
window "DialogProbe" {as = "HearingWindow", dialog {title = "Probe"}}
window "PageProbe" {as = "HearingWindow", page {title = "Probe"}}
window "BackProbe" {as = "BackWindow", dialog {title = "Probe"}}
window "EnabledProbe" {as = "EnabledWindow", dialog {title = "Probe"}}
template("UI/Window/Prefabs/PartProbe", box "PartProbe" {component "UIWindow" {}, box "Part" {component "HearingPart" {}}})
)";

class WindowLifetimes : public Testing::WindowTest {
protected:
    WindowLifetimes()
    {
        RestartWith({{"templates/lifetimeprobes.lua", std::string(kTemplates)}});
        dialog = WindowIDsStatic::MailWindow();
        page = WindowIDsStatic::TaskWindow();
        back = WindowIDsStatic::BagWindow();
        enabled = WindowIDsStatic::NoticeWindow();
        withPart = WindowIDsStatic::SettingWindow();
        // An id finds its template by its name, so each id takes the name of a probe in
        // kTemplates; the two must stay spelled alike.
        withPart->SetName("PartProbe");
        dialog->SetName("DialogProbe");
        page->SetName("PageProbe");
        back->SetName("BackProbe");
        enabled->SetName("EnabledProbe");
    }

    Ref<WindowID> dialog;
    Ref<WindowID> page;
    Ref<WindowID> back;
    Ref<WindowID> enabled;
    Ref<WindowID> withPart;
};

TEST_F(WindowLifetimes, HearWhileOpenUntilTheyCloseAndWhileAliveUntilTheyAreDestroyed)
{
    const Ref<HearingWindow> window = Open(dialog).As<HearingWindow>();
    heard.Raise();
    EXPECT_EQ(window->heardWhileOpen, 1);
    EXPECT_EQ(window->heardWhileAlive, 1);

    window->Close();
    Settle();
    // A 0 here also rules out the initial -1, so the hook did run.
    EXPECT_EQ(window->heardAsItCloses, 0) << "ended before the window's own hooks";
    heard.Raise();
    EXPECT_EQ(window->heardWhileOpen, 1);
    EXPECT_EQ(window->heardWhileAlive, 3) << "the hook's and this one";

    // Each opening takes its own, and the last one's is gone.
    Open(dialog);
    heard.Raise();
    EXPECT_EQ(window->heardWhileOpen, 2);

    // Destroyed while open, it hears nothing more, though its memory lasts until the end of the frame.
    const HearingWindow& destroyed = *window;
    // The counters are read through the plain reference from here on, since the Ref does not
    // outlive the object that it names.
    DestroyNow(window->sceneObject());
    heard.Raise();
    EXPECT_EQ(destroyed.heardWhileOpen, 2);
    EXPECT_EQ(destroyed.heardWhileAlive, 4);
}

TEST_F(WindowLifetimes, HearWhileEnabledUntilTheyAreDisabledOrDestroyed)
{
    const Ref<EnabledWindow> window = Open(enabled).As<EnabledWindow>();
    heard.Raise();
    EXPECT_EQ(window->heardWhileEnabled, 1);

    // Deactivated while it stays open.
    window->sceneObject()->SetActive(false);
    EXPECT_TRUE(window->IsOpen());
    // The hook has run although the window still counts as open: disabling ends only what was tied
    // to being enabled.
    EXPECT_EQ(window->heardAsItIsDisabled, 0) << "ended before the window's own hook";
    heard.Raise();
    EXPECT_EQ(window->heardWhileEnabled, 1) << "nor one taken while disabled";

    // Each enabling takes its own, and the last one's is gone.
    window->sceneObject()->SetActive(true);
    heard.Raise();
    EXPECT_EQ(window->heardWhileEnabled, 2);
    // Disabling the component alone must act like deactivating its object: the raise in between is
    // missed, and the one after enabling takes the count from 2 to 3.
    window->SetEnabled(false);
    heard.Raise();
    window->SetEnabled(true);
    heard.Raise();
    EXPECT_EQ(window->heardWhileEnabled, 3);

    const EnabledWindow& destroyed = *window;
    DestroyNow(window->sceneObject());
    heard.Raise();
    EXPECT_EQ(destroyed.heardWhileEnabled, 3);
}

TEST_F(WindowLifetimes, TheirPartsHearWhileTheWindowShowsThemAndWhileAliveUntilItIsDestroyed)
{
    const Ref<Window> window = Open(withPart);
    const Ref<HearingPart> part = window->GetComponentInChildren<HearingPart>();
    heard.Raise();
    EXPECT_EQ(part->heardWhileEnabled, 1);

    window.As<UIWindow>()->Close();
    Settle();
    heard.Raise();
    EXPECT_EQ(part->heardWhileEnabled, 1) << "the closed window's part is hidden with it";

    Open(withPart);
    heard.Raise();
    EXPECT_EQ(part->heardWhileEnabled, 2) << "each showing takes its own, and the last one's is gone";
    // Three raises so far: shown, hidden and shown again. The part hears all three while alive,
    // but only the first and the last while enabled.
    EXPECT_EQ(part->heardWhileAlive, 3);

    const HearingPart& destroyed = *part;
    DestroyNow(window->sceneObject());
    heard.Raise();
    EXPECT_EQ(destroyed.heardWhileEnabled, 2);
    EXPECT_EQ(destroyed.heardWhileAlive, 3);
}

TEST_F(WindowLifetimes, CloseByTheCloseButtonOfTheirDialogOrPage)
{
    for (const Ref<WindowID> id : {dialog, page}) {
        SCOPED_TRACE(id->name());
        const Ref<Window> window = Open(id);
        // The dialog's button lies under its panel, while the page's lies directly under the
        // window's root.
        Tap(id == dialog ? "DialogProbe/Panel/BtnClose" : "PageProbe/BtnClose");
        EXPECT_FALSE(window->IsOpen());
    }
}

TEST_F(WindowLifetimes, KeepTheJobThatTheyGiveTheirCloseButton)
{
    const Ref<BackWindow> window = Open(back).As<BackWindow>();
    Tap("BackProbe/Panel/BtnClose");
    // One tap counts once and leaves the window ready, so the window's own job runs and the usual
    // closing does not.
    EXPECT_EQ(window->backs, 1);
    EXPECT_TRUE(window->IsReady());
}

TEST_F(WindowLifetimes, MadeAheadHaveTheirCloseButtonsWiredAndKeepTheJobThatTheyGiveThem)
{
    for (const Ref<WindowID> id : {dialog, back}) {
        SCOPED_TRACE(id->name());
        manager->LoadWindows({id});
        // Preparing before the first opening takes the path through OnPrepare, so OnAwake must
        // then leave the button alone.
        id->windowInstance()->Prepare();
        const Ref<Window> window = Open(id);
        Tap(fmt::format("{}/Panel/BtnClose", id->name()));
        if (id == back) {
            EXPECT_EQ(window.As<BackWindow>()->backs, 1);
        }
        // The same tap closes the plain dialog, whose button was wired ahead, but leaves the back
        // window open, since that one put its own job on the button.
        EXPECT_EQ(window->IsOpen(), id == back);
    }
}

} // namespace
} // namespace TansyGame
