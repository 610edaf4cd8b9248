#pragma once

#include "devserver/game/realm/Player.h"

#include <functional>

/// Adds a feature to the server. It stands in the feature's file, and its body registers with `feature`.
#define DEVSERVER_FEATURE(Name)                                                                                        \
    static void Register##Name(::DevServer::Features& feature);                                                        \
    static const bool kHas##Name = (Register##Name(::DevServer::Features::all()), true);                               \
    static void Register##Name(::DevServer::Features& feature)

namespace DevServer {

/// When a snapshot goes out during a login. A stage may lean on those before it.
enum class LoginStage {
    /// Who the player is.
    Player,
    /// What the player owns.
    Items,
    /// How far the player has come: what unlocks the rest.
    Progress,
    /// Everything else.
    Features,
    /// What counts or compares the above: conditions, tasks, achievements.
    Goals,
    /// The guide's progress, which ends the client's wait. Nothing else belongs here.
    Release,
};

/// The handlers of all features.
class Features {
public:
    using Step = void (*)(Player&);

    static Features& all();

    /// The parameter says which request it is for. A request has one handler.
    template <class Request>
    void On(void (*handler)(Player&, const Request&))
    {
        Add(Request::kId, [handler](Player& player, const Packet& request) { handler(player, request.As<Request>()); });
    }

    /// Once for an account, before its first snapshots: for gifts that a default cannot express.
    void OnNewAccount(Step step) { m_newAccountSteps.push_back(step); }
    /// Sends a snapshot at each login, but not after a reconnect.
    void OnLogin(LoginStage stage, Step step) { m_loginSteps.emplace(stage, step); }
    /// When a session resumes after its link dropped: answers may have been lost with it, and the client learns again
    /// what they would have changed.
    void OnResume(Step step) { m_resumeSteps.push_back(step); }
    /// Once a second by the server's clock, for each player that is logged in: for what changes with time alone.
    void OnSecond(Step step) { m_secondSteps.push_back(step); }

private:
    friend class Realm;

    using Handler = std::function<void(Player&, const Packet&)>;

    void Add(uint16_t id, Handler handler);

    std::map<uint16_t, Handler> m_handlers;
    std::vector<Step> m_newAccountSteps;
    std::multimap<LoginStage, Step> m_loginSteps;
    std::vector<Step> m_resumeSteps;
    std::vector<Step> m_secondSteps;
};

} // namespace DevServer
