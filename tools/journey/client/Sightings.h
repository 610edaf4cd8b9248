#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace Journey {

/// Notes every window that opens in a run of the client, and what the script did last before it opened. A window that
/// the game opens after a tap or a key of the player's counts as reached by taps, unless a tester's panel was open at
/// that touch, or the script has opened a window by its id since: what follows then starts from a screen that no tap
/// reached, until the player's next touch.
class Sightings {
public:
    /// What brought a window up, from the least to the most telling.
    enum class Cause { Script, Game, Tap };

    /// Called with each window the first time it opens, and again whenever it opens for a more telling cause.
    explicit Sightings(std::function<void(std::string_view id, Cause)> onSeen) : m_onSeen(std::move(onSeen)) {}

    /// The player has touched the screen or pressed a key.
    void OnInput();
    /// The script has opened a window by its id.
    void OnScriptOpened();
    /// Looks at which windows are open now.
    void Look();

    static const char* NameOf(Cause cause);

private:
    std::function<void(std::string_view, Cause)> m_onSeen;
    /// Until the first touch, what opens is the game's own doing, as the login is.
    Cause m_cause = Cause::Game;
    /// By the ids' order.
    std::vector<bool> m_isOpen;
    std::vector<std::optional<Cause>> m_best;
};

} // namespace Journey
