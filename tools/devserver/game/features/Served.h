#pragma once

#include "devserver/game/realm/Player.h"

#include <map>

namespace DevServer {

/// The last tracked request of each kind that was served, by what it asked for; and, from a resume until that kind
/// comes again, the one whose answer may have been lost with the link. The game sends such a request again as the
/// session resumes, and one whose fields say nothing of the state it reached is told apart from a new one only by
/// this. A player who asks for the same again long after the resume asks anew.
struct ServedRequests {
    std::map<int32_t, int64_t> last;
    std::map<int32_t, int64_t> atResume;
    int32_t resumedAt = 0;
    SAVED(ServedRequests, last, atResume, resumedAt);
};

int64_t ServedKey(std::initializer_list<int64_t> parts);
bool RepeatsServed(Player& player, int32_t request, int64_t key);
void KeepServed(Player& player, int32_t request, int64_t key);

/// Whether `Request`, asking for what `key` names, is the first of its kind since a resume moments ago and the same as
/// the last one served: its answer was lost, and it is answered as it was, paying and granting nothing more. It ends
/// the wait for a repeat either way.
template <class Request>
bool Repeats(Player& player, int64_t key)
{
    return RepeatsServed(player, Request::kId, key);
}

/// Keeps a `Request` that was served, asking for what `key` names, as the last of its kind.
template <class Request>
void KeepServed(Player& player, int64_t key)
{
    KeepServed(player, Request::kId, key);
}

} // namespace DevServer
