#include "journey/client/Sightings.h"

#include "engine/scene/Scenes.h"
#include "engine/ui/console/DebugConsoleWindow.h"
#include "game/net/WindowNames.h"
#include "game/ui/framework/Window.h"
#include "game/ui/framework/WindowIDsStatic.h"

namespace Journey {

using namespace Engine;
using namespace TansyGame;

namespace {

/// By the ids' order, which is that of WindowIDsStatic::Values().
constexpr std::string_view kNames[] = {
#define WINDOW_ID(Name) WindowNames::Name,
#include "game/net/WindowIDs.inc"
#undef WINDOW_ID
};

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
    m_isOpen.resize(ids.size());
    m_best.resize(ids.size());
    for (size_t at = 0; at < ids.size(); ++at) {
        const bool isOpen = IsOpen(ids[at]);
        if (isOpen && !m_isOpen[at] && (!m_best[at] || *m_best[at] < m_cause)) {
            m_best[at] = m_cause;
            m_onSeen(kNames[at], m_cause);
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
