/*
 * Two windows that stand in for each other: a floating button that carries the name of the
 * selected server, and the command window behind it. Each opens the other by its window id as it
 * closes itself. A flag set between the start and the end of a drag tells the click handler
 * whether a press was a tap. The command window fills its list once, on awake, and afterwards only
 * the clock changes by itself.
 */
#include "game/ui/settings/GmWindows.h"

#include "engine/core/Text.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/InputField.h"
#include "game/guides/ADPushManager.h"
#include "game/guides/UnlockManager.h"
#include "game/net/GameTime.h"
#include "game/tables/Gm.h"
#include "game/ui/UI.h"
#include "game/ui/widgets/PresentationComponents.h"
#include "launcher/servers/ServerListDataHelper.h"

namespace TansyGame {

// The floating button.

ENGINE_REGISTER(GMButton)
{
    ENGINE_FIELDS(btn, txtBtn);
}

void GMButton::OpenCommands()
{
    const Ref<WindowsManager> manager = CommonUtils::GetWindowManager();
    manager->Open(WindowIDsStatic::GmWindow());
    manager->Close(WindowIDsStatic::GmButton());
}

void GMButton::OnAwake()
{
    UIExtension::OnClickSet(btn, [] { OpenCommands(); });
}

void GMButton::OnFirstFrame()
{
    size = btn->transform().As<RectTransform>()->size();
    txtBtn->SetText(Launcher::ServerListDataHelper::curSelectedServer());
}

void GMButton::OnPointerClick(const PointerEvent& /*event*/)
{
    // A click that arrives in the middle of a drag is the release of that drag and opens nothing.
    // This holds only while the click comes before OnEndDrag clears the flag.
    if (!dragging) {
        OpenCommands();
    }
}

void GMButton::OnBeginDrag(const PointerEvent& /*event*/)
{
    dragging = true;
}

void GMButton::OnDrag(const PointerEvent& event)
{
    // The button hangs from the middle of the window, so its place is the pointer's from there.
    const Ref<RectTransform> button = btn->transform().As<RectTransform>();
    const Ref<RectTransform> space = button->parent().As<RectTransform>();
    // A pointer that has no point in the parent's plane gives no value, and the button then stays
    // where it was.
    if (const std::optional<Vector2> local = space->ScreenToLocal(event.position)) {
        // With a parent rect running from 0 to 200, the centre is 100, so a local x of 150 becomes
        // an anchored x of 50.
        button->SetAnchoredPosition(*local - space->rect().center());
    }
}

void GMButton::OnEndDrag(const PointerEvent& /*event*/)
{
    dragging = false;
}

// The command window.

ENGINE_REGISTER(GMWindow)
{
    ENGINE_FIELDS(back, m_ScrollRect, m_UnlockSystem, m_serverTime, m_AdPush, m_PushId);
}

void GMWindow::OnAwake()
{
    UIExtension::OnClickSet(back, [this] {
        Close();
        CommonUtils::GetWindowManager()->Open(WindowIDsStatic::GmButton());
    });
    m_GMKeys.clear();
    for (const Row<DBConfig::Gm> row : DBConfig::Gm::All()) {
        m_GMKeys.push_back(row->id);
    }
    if (!m_GMKeys.empty()) {
        // Rows find their record by position through m_GMKeys, so its order and length must not
        // change while the list uses it.
        m_ScrollRect->SetListData<OrderNode>(static_cast<int32_t>(m_GMKeys.size()), [this](int32_t i, OrderNode& node) {
            node.SetData(DBConfig::Gm::Get(m_GMKeys[i]));
        });
    }
    UIExtension::OnClickSet(m_UnlockSystem, {this, &GMWindow::UnlockSystem});
    UIExtension::OnClickSet(m_AdPush, {this, &GMWindow::AdPush});
}

void GMWindow::UnlockSystem()
{
    UnlockManager& unlocks = UnlockManager::sharedInstance();
    // Raised before the check, so that the check already sees it. Nothing in this window lowers it
    // again.
    unlocks.GM_UnlockAll = true;
    unlocks.CheckSystemUnlock();
}

void GMWindow::AdPush()
{
    // " 12 " pushes 12; text that is no whole number pushes nothing and says nothing.
    if (const std::optional<int32_t> id = Text::ParseInt32(Text::Trim(m_PushId->text()))) {
        ADPushManager::sharedInstance().Push(*id);
    }
}

void GMWindow::OnFixedStep()
{
    m_serverTime->SetText(GameTime::GetServerDate().ToString("yyyy-MM-dd HH:mm:ss"));
}

} // namespace TansyGame
