#pragma once

#include "devserver/game/realm/Realm.h"

namespace DevServer {

/// What becomes of a request that is about the session itself.
struct Admission {
    std::vector<Packet> replies;
    /// The account that the session belongs to from now on; 0 for no change.
    int64_t userId = 0;
    /// It resumes a session, and does not begin one.
    bool isReconnect = false;
};

/// Serves heartbeats, pings, logins, reconnects and the binding of guests, inside a transaction of the realm. Gives
/// nothing for any other request. `userId` is the session's, or 0.
///
/// There is no sign-in provider to ask, so any account but a guest's is taken at its word.
std::optional<Admission> ServeAtGate(Realm& realm, int64_t userId, const Packet& request);

} // namespace DevServer
