#pragma once

#include "engine/core/Service.h"
#include "engine/core/types/Flags.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace TansyGame {

/// What the login flow asks of the login window, which lies above it and is the one screen of this kind. The login
/// state tells the flow where to find it; before that, and in a test without one, there is none.
class LoginScreen {
public:
    /// The window's groups of elements.
    enum class UIElement : int32_t {
        None = 0,
        /// The developers' choice of an address, for when there is no list of servers.
        ServerList = 1,
        AccountInputField = 2,
        LoginMode = 4,
        StartButton = 8,
        GuestTips = 16,
        /// Shown by ShowGuestID alone.
        GuestIDView = 32,
        All = -1,
    };

    /// Where the flow finds the window: the login state installs its own, for the rest of the run. This one finds
    /// none.
    class Finder {
    public:
        virtual ~Finder() = default;
        /// With `open`, opens the window if it is not; without, gives it only once it is fully open. Null without one.
        virtual LoginScreen* Find(bool /*open*/) { return nullptr; }
    };

    static LoginScreen* Find(bool open) { return slot().finder->Find(open); }
    /// Replaces it for the rest of the run, and gives back the one that it replaces.
    static std::unique_ptr<Finder> Install(std::unique_ptr<Finder> finder)
    {
        return std::exchange(slot().finder, std::move(finder));
    }

    virtual ~LoginScreen() = default;

    /// Of the groups in `mask`, shows those in `activeElements` and hides the others.
    virtual void SetUIElements(UIElement activeElements, UIElement mask) = 0;
    /// Offers the start button to a player who has logged in before, and the modes to any other.
    virtual void ResetUIElements() = 0;
    /// An empty text hides the notice.
    virtual void ShowServerNote(std::string_view text) = 0;
    /// The chosen server's address. Also gives it as a text, which is empty when the default had to serve.
    virtual std::string GetIPPortFromUI(std::string& ip, int32_t& port, bool savePrefs = false) const = 0;

private:
    struct Slot {
        std::unique_ptr<Finder> finder = std::make_unique<Finder>();
    };
    static Slot& slot() { return Engine::Service<Slot>(); }
};

ENGINE_FLAGS(LoginScreen::UIElement);

} // namespace TansyGame
