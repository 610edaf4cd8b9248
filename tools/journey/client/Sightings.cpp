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

struct Named {
    std::string_view name;
    Ref<WindowID> (*id)();
};

constexpr Named kWindows[] = {
#define WINDOW_ID(Name) {WindowNames::Name, &WindowIDsStatic::Name},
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
    for (const Named& each : kWindows) {
        const bool isOpen = IsOpen(each.id());
        bool& wasOpen = m_isOpen[std::string(each.name)];
        if (isOpen && !wasOpen) {
            const auto [best, isNew] = m_best.try_emplace(std::string(each.name), m_cause);
            if (isNew || best->second < m_cause) {
                best->second = m_cause;
                m_onSeen(best->first, m_cause);
            }
        }
        wasOpen = isOpen;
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
