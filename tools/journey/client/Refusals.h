#pragma once

#include "engine/core/DelegateTarget.h"
#include "engine/core/Event.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace TansyGame {
class BaseMessage;
}

namespace Journey {

/// Holds the client to saying every refusal of the server's: an answer that carries a refusal (in the field that the
/// schema names for it, a value that the schema names as a refusal, or any negative one where it gives a tip for any
/// other) must show the tip that the schema declares for that refusal, or the answer's own words, within a second of
/// the game's clock, rising as a tip or on any label. One that the schema gives no tip, one whose tip has no words in
/// the player's language, and one that shows nothing or only other tips in that second, is unsaid. Each unsaid refusal
/// is named, with its answer, its value and the tips shown instead, as "TowerSweepRefusal.NoRow", so that a journey
/// that provokes it on purpose can expect it as an error. A client without windows is not held to it.
class Refusals : public Engine::EventTarget {
public:
    explicit Refusals(std::function<void(std::string)> onUnsaid) : m_onUnsaid(std::move(onUnsaid)) {}

    /// After each frame: follows the connection, looks at the labels, and reports what has stayed unsaid for a second.
    void Look();
    /// A tip that rose over the screen, in the words that it shows.
    void OnTip(std::string_view words);
    /// As the client quits: what is still unsaid will stay so.
    void Finish();

private:
    struct Pending {
        std::string refusal;
        /// The tip's words in the player's language, its placeholders cut out: the pieces that it shows in order.
        std::vector<std::string> pieces;
        /// The answer's own texts, which a window may show in the tip's place.
        std::vector<std::string> serverWords;
        double deadline = 0;
        bool isSaid = false;
        std::vector<std::string> otherTips;

        bool IsSaidBy(std::string_view shown) const;
    };

    void OnMessage(const TansyGame::BaseMessage& message, int32_t seen, int32_t);
    void Report(const Pending& pending);

    std::function<void(std::string)> m_onUnsaid;
    const void* m_networker = nullptr;
    Engine::Subscription m_messages;
    std::vector<Pending> m_pending;
};

} // namespace Journey
