#pragma once

#include "devserver/game/realm/Player.h"

#include <map>
#include <optional>

namespace DevServer {

/// What a served request's answer told beyond the state it left behind, so that a repeat can be told the same: its
/// result, and a detail such as what a box held.
struct ServedAnswer {
    int32_t result = 0;
    int32_t detail = 0;
    SAVED(ServedAnswer, result, detail);
};

/// The last tracked request served in each slot, by what it asked for, with its answer; and, from a resume until that
/// slot is asked of again, the one whose answer may have been lost with the link. A slot is one kind of request, or
/// several kinds of a feature whose pages send one at a time. The game sends such a request again as the session
/// resumes, and one whose fields say nothing of the state it reached is told apart from a new one only by this.
struct ServedRequests {
    std::map<int32_t, int64_t> last;
    std::map<int32_t, ServedAnswer> answers;
    std::map<int32_t, int64_t> atResume;
    int32_t resumedAt = 0;
    /// The game has sent again what waited for an answer at the last resume: what it sends now it asks anew.
    bool resentAll = false;
    SAVED(ServedRequests, last, answers, atResume, resumedAt, resentAll);
};

/// How long after a resume a request may still be the one whose answer was lost.
enum class ResendWindow : uint8_t {
    /// The moments in which the game sends again what waits for an answer, which end when the game acknowledges the
    /// sign that follows the resume's result: a player who asks for the same again after that asks anew.
    Moments,
    /// Until the slot is next asked of, however late.
    UntilTheNext,
};

int64_t ServedKey(std::initializer_list<int64_t> parts);

/// The answer of the request last served in `slot`, when this one, asking for what `key` names, is the first in the
/// slot since a resume within `window` and asks for the same: its answer was lost, and it is answered as it was,
/// paying and granting nothing more. It ends the wait for a repeat either way.
std::optional<ServedAnswer> RepeatedServed(Player& player, int32_t slot, int64_t key, ResendWindow window);
/// Keeps a request that was served in `slot`, asking for what `key` names, as the last of the slot.
void KeepServed(Player& player, int32_t slot, int64_t key, ServedAnswer answer = {});
/// Forgets the last request served in `slot`, once what it asked for is over, also as the one that a resume waits for.
void ForgetServed(Player& player, int32_t slot);

/// Whether `Request`, asking for what `key` names, repeats the last of its kind served: see RepeatedServed.
template <class Request>
bool Repeats(Player& player, int64_t key, ResendWindow window = ResendWindow::Moments)
{
    return RepeatedServed(player, Request::kId, key, window).has_value();
}

/// Keeps a `Request` that was served, asking for what `key` names, as the last of its kind.
template <class Request>
void KeepServed(Player& player, int64_t key)
{
    KeepServed(player, Request::kId, key);
}

/// Serves `Request`, asking for what `key` names, by `serve` (a refusal, or 0 once served) unless it repeats the last
/// of its kind served (see RepeatedServed): a repeat is answered as served, and pays and grants nothing more. A request
/// served is kept as the last of its kind, a refused one not.
template <class Request, class Serve>
auto ServeOnce(Player& player, int64_t key, Serve serve, ResendWindow window = ResendWindow::Moments)
    -> decltype(serve())
{
    using Result = decltype(serve());
    const Result result = Repeats<Request>(player, key, window) ? Result{0} : serve();
    if (result == 0) {
        KeepServed<Request>(player, key);
    }
    return result;
}

/// Forgets the last `Request` served, once what it asked for is over: the next that asks for the same asks anew.
template <class Request>
void ForgetServed(Player& player)
{
    ForgetServed(player, Request::kId);
}

} // namespace DevServer
