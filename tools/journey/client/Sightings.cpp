/*
 * Compares the windows open now with those the last look found, and reports newly opened ones
 * through m_onSeen with the cause in force. Input and script openings first look and then change
 * the cause, so a window already up is credited to what came before. A window that opens and
 * closes between two looks goes unnoticed.
 */
#include "journey/client/Sightings.h"

#include "engine/scene/Scenes.h"
#include "engine/ui/console/DebugConsoleWindow.h"
#include "game/ui/framework/Window.h"
#include "game/ui/framework/WindowIDsStatic.h"

namespace Journey {

using namespace Engine;
using namespace TansyGame;

namespace {

bool IsOpen(Ref<WindowID> id)
{
    const Ref<Window> window = id->windowInstance();
    return window && window->IsOpen();
}

/// A tester's panels, whose commands give and open what no player's tap would.
bool IsTestersPanelOpen()
{
    if (IsOpen(WindowIDsStatic::GmWindow()) || IsOpen(WindowIDsStatic::BattleGmWindow())) {
        return true;
    }
    const Ref<DebugConsoleWindow> console = Scenes::FindComponent<DebugConsoleWindow>();
    return console && console->isOpen();
}

} // namespace

void Sightings::OnInput()
{
    Look();
    m_cause = IsTestersPanelOpen() ? Cause::Script : Cause::Tap;
}

void Sightings::OnScriptOpened()
{
    Look();
    m_cause = Cause::Script;
}

void Sightings::Look()
{
    const std::vector<Ref<WindowID>>& ids = WindowIDsStatic::Values();
    const std::span<const std::string_view> names = WindowIDsStatic::Names();
    m_isOpen.resize(ids.size());
    m_best.resize(ids.size());
    for (size_t at = 0; at < ids.size(); ++at) {
        const bool isOpen = IsOpen(ids[at]);
        // Only the step from closed to open counts. A window first seen under Script is reported
        // again if it reopens under Tap, but after Tap it is not reported again.
        if (isOpen && !m_isOpen[at] && (!m_best[at] || *m_best[at] < m_cause)) {
            m_best[at] = m_cause;
            m_onSeen(names[at], m_cause);
        }
        m_isOpen[at] = isOpen;
    }
}

const char* Sightings::NameOf(Cause cause)
{
    switch (cause) {
    case Cause::Script:
        return "script";
    case Cause::Game:
        return "game";
    case Cause::Tap:
        return "tap";
    }
    return "";
}

} // namespace Journey
