/*
 * Checks that the player is told of each refusal that the server sends. Look keeps a subscription
 * to the current connection; OnMessage picks out the answers that carry a refusal and queues each
 * with the words that would say it and a deadline. Tips mark queued refusals as said when they
 * rise, and Look compares the rest with the labels on every frame. What runs out of time, or is
 * still unsaid at Finish, is handed to the callback as one line of text.
 */
#include "journey/client/Refusals.h"

#include "engine/core/Clock.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/text/Label.h"
#include "engine/ui/text/RichText.h"
#include "game/messages/AllMessages.h"
#include "game/net/Networker.h"
#include "game/net/WindowLink.h"
#include "game/tables/system/Language.h"

#include <fmt/format.h>

#include <algorithm>
#include <regex>

namespace Journey {

using namespace Engine;
using namespace TansyGame;

namespace {

// Counted on the game's clock. The texts in Report say "within a second", so they have to change
// along with it.
constexpr double kPatienceSeconds = 1;

/// An answer that carries a refusal, and the tips of its refusals.
struct Carrier {
    // Has to match the message before `read` or `words` is called, since both cast to the answer's
    // type without a check.
    MessageType id;
    std::string_view results;
    std::string_view answer;
    int32_t (*read)(const BaseMessage&);
    // Gives 0 for a value that has no tip.
    int32_t (*tipOf)(int32_t);
    // Gives null for a value that the schema does not name.
    const ResultTip* (*find)(int32_t);
    /// The answer's texts: a window may show the server's own words in place of the tip.
    std::vector<std::string> (*words)(const BaseMessage&);
};

template <class Answer>
std::vector<std::string> WordsOf(const BaseMessage& message)
{
    std::vector<std::string> words;
    Answer::VisitFields(static_cast<const Answer&>(message), [&](std::string_view, const auto& field) {
        if constexpr (std::is_same_v<std::decay_t<decltype(field)>, std::string>) {
            // Empty texts are left out, because an empty string is found in any label and would
            // make the refusal count as said at once.
            if (const std::string shown = RichText::Strip(field); !shown.empty()) {
                words.push_back(shown);
            }
        }
    });
    return words;
}

// The included list has two kinds of rows. Here RESULT_NAME expands to nothing, so that only the
// carriers make entries; kNames below includes the same list the other way round.
const Carrier kCarriers[] = {
#define RESULT_CARRIER(results, answer, field)                                                                         \
    {Msg::answer::ID,                                                                                                  \
     #results,                                                                                                         \
     #answer,                                                                                                          \
     [](const BaseMessage& message) -> int32_t { return static_cast<const Msg::answer&>(message).m_##field; },         \
     &Msg::results::TipOf,                                                                                             \
     &Msg::results::Find,                                                                                              \
     &WordsOf<Msg::answer>},
#define RESULT_NAME(results, name)
#include "game/messages/ResultCarriers.inc"
#undef RESULT_CARRIER
#undef RESULT_NAME
};

struct RefusalName {
    std::string_view results;
    int32_t value;
    std::string_view name;
};

// A row with TowerSweepRefusal and NoRow becomes {"TowerSweepRefusal",
// Msg::TowerSweepRefusal::kNoRow, "NoRow"}.
const RefusalName kNames[] = {
#define RESULT_CARRIER(results, answer, field)
#define RESULT_NAME(results, name) {#results, Msg::results::k##name, #name},
#include "game/messages/ResultCarriers.inc"
#undef RESULT_CARRIER
#undef RESULT_NAME
};

// Looks for both the type and the number, since the same number can stand for different refusals
// in different types.
std::string NameOf(std::string_view results, int32_t value)
{
    const auto* found = std::ranges::find_if(
        kNames, [&](const RefusalName& each) { return each.results == results && each.value == value; });
    return found != std::end(kNames) ? fmt::format("{}.{}", results, found->name)
                                     : fmt::format("{}, a value that it does not name", results);
}

/// The words of a tip between its placeholders ("{0}", "{1:N0}"), without markup.
std::vector<std::string> PiecesOf(const std::string& format)
{
    static const std::regex placeholder(R"(\{\d+(:[^}]*)?\})");
    const std::string words = RichText::Strip(format);
    std::vector<std::string> pieces;
    // The -1 asks for the text between the matches: "Need {0} more gems" gives "Need " and " more
    // gems".
    std::sregex_token_iterator piece(words.begin(), words.end(), placeholder, -1);
    for (; piece != std::sregex_token_iterator(); ++piece) {
        // A tip that begins with a placeholder yields an empty first piece. A tip of placeholders
        // alone yields no pieces at all.
        if (piece->length() > 0) {
            pieces.push_back(*piece);
        }
    }
    return pieces;
}

/// Whether `shown` reads the tip: its pieces in order, whatever stands in for the placeholders and around them.
bool ReadsPieces(std::string_view shown, const std::vector<std::string>& pieces)
{
    size_t at = 0;
    for (const std::string& piece : pieces) {
        at = shown.find(piece, at);
        if (at == std::string_view::npos) {
            return false;
        }
        // The search goes on behind the piece just found, so that pieces cannot overlap. With
        // "Need " and " gems" against "Need 5 gems", the first is found at 0, and the second is
        // sought from 5 and found at 6.
        at += piece.size();
    }
    return true;
}

} // namespace

// Either the whole tip or any one of the server's texts is enough. Without the check for empty
// pieces, a refusal that has no tip would be said by any label, since ReadsPieces finds nothing
// missing in an empty list.
bool Refusals::Pending::IsSaidBy(std::string_view shown) const
{
    return (!pieces.empty() && ReadsPieces(shown, pieces)) ||
           std::ranges::any_of(serverWords,
                               [&](const std::string& words) { return shown.find(words) != std::string_view::npos; });
}

void Refusals::Look()
{
    // The connection is made once the game has started, and again after a restart of the game's scene.
    const void* networker = Networker::valid() ? &Networker::sharedInstance() : nullptr;
    if (networker != m_networker) {
        m_networker = networker;
        m_messages = networker ? Networker::sharedInstance().handleMessageHook.Subscribe(this, &Refusals::OnMessage)
                               : Subscription();
    }
    // Spares the search through the scene's labels on frames when nothing is waiting.
    if (m_pending.empty()) {
        return;
    }
    std::vector<std::string> labels;
    for (const Ref<Label> label : Scenes::FindComponents<Label>()) {
        labels.push_back(RichText::Strip(label->text()));
    }
    const double now = Clock::Seconds();
    std::erase_if(m_pending, [&](Pending& pending) {
        // What OnTip has already marked is not compared again, only removed.
        pending.isSaid = pending.isSaid ||
                         std::ranges::any_of(labels, [&](const std::string& shown) { return pending.IsSaidBy(shown); });
        if (pending.isSaid) {
            return true;
        }
        // Stands after the comparison, so that words which show on the very frame that reaches the
        // deadline still count. A refusal received at 12.0 is kept at 12.9 and reported at 13.0.
        if (now < pending.deadline) {
            return false;
        }
        // The callback runs while the list is being filtered, so it must not call back into
        // anything that changes m_pending.
        Report(pending);
        return true;
    });
}

// Only marks, and leaves the removal to Look or Finish. One tip can settle several refusals, and
// for those that it does not say, it is kept for the report.
void Refusals::OnTip(std::string_view words)
{
    const std::string shown = RichText::Strip(words);
    for (Pending& pending : m_pending) {
        if (pending.IsSaidBy(shown)) {
            pending.isSaid = true;
        } else {
            pending.otherTips.push_back(shown);
        }
    }
}

// Reports without regard to the deadline, but passes over what a tip has settled since the last
// Look. The list is emptied, so a second call reports nothing.
void Refusals::Finish()
{
    for (const Pending& pending : m_pending) {
        if (!pending.isSaid) {
            Report(pending);
        }
    }
    m_pending.clear();
}

void Refusals::OnMessage(const BaseMessage& message, int32_t seen, int32_t)
{
    if (seen != 0) {
        return;
    }
    const auto* carrier =
        std::ranges::find_if(kCarriers, [&](const Carrier& each) { return each.id == message.GetId(); });
    if (carrier == std::end(kCarriers)) {
        return;
    }
    // A value that the schema does not name is no refusal, such as a lost battle's, unless it gives a tip for any
    // other.
    const int32_t value = carrier->read(message);
    const int32_t tip = carrier->tipOf(value);
    // Zero and above never count. A negative value counts if it has a name or a tip, so a named
    // one without a tip is still held to being said.
    if (value >= 0 || (carrier->find(value) == nullptr && tip == 0)) {
        return;
    }
    // A client without windows, such as one that a journey runs without a scene, has nowhere to say anything.
    if (!WindowLink::Get().HasManager()) {
        return;
    }
    // Without a tip the words stay empty and give no pieces, so that only the server's own texts
    // can settle the refusal.
    const std::string words = tip != 0 ? DBConfig::Language::GetString(tip) : "";
    Pending pending{.refusal =
                        fmt::format("{} refused {} ({})", carrier->answer, value, NameOf(carrier->results, value)),
                    .pieces = PiecesOf(words),
                    .serverWords = carrier->words(message),
                    .deadline = Clock::Seconds() + kPatienceSeconds};
    // Adds why the refusal may go unsaid, or which words were expected, so that the report can be
    // read by itself.
    if (tip == 0) {
        pending.refusal += ", which has no tip to say it";
    } else if (words.empty()) {
        pending.refusal += fmt::format(", whose tip {} has no words in the player's language", tip);
    } else {
        pending.refusal += fmt::format(", whose tip reads \"{}\"", words);
    }
    m_pending.push_back(std::move(pending));
}

void Refusals::Report(const Pending& pending)
{
    // Joins the tips in quotes, as in "A", "B"; the separator is left out while the text is still
    // empty.
    std::string tips;
    for (const std::string& each : pending.otherTips) {
        tips += fmt::format("{}\"{}\"", tips.empty() ? "" : ", ", each);
    }
    m_onUnsaid(pending.otherTips.empty()
                   ? fmt::format("{}: nothing said it within a second", pending.refusal)
                   : fmt::format("{}: only other tips rose within a second: {}", pending.refusal, tips));
}

} // namespace Journey
