#include "devserver/game/sessions/Gate.h"

#include "devserver/game/realm/Language.h"
#include "devserver/game/realm/Secrets.h"
#include "devserver/game/services/OnlineServices.h"
#include "devserver/wire/LoginWire.h"

namespace DevServer {

using namespace Wire;

namespace {

// The kinds of credential, beside one for each type of account.
constexpr std::string_view kGuest = "guest";
constexpr std::string_view kSign = "sign";
constexpr std::string_view kBindToken = "bind token";

constexpr int8_t kFacebookAndroid = 1;
constexpr int8_t kGuestAndroid = 2;
constexpr int8_t kGuestIOS = 5;

std::string KindOf(int8_t accountType)
{
    const bool isGuest = accountType == kGuestAndroid || accountType == kGuestIOS;
    return isGuest ? std::string(kGuest) : "account " + std::to_string(accountType);
}

/// Some providers name no account.
const std::string& NameOf(const LoginBaseInfo& info)
{
    return info.uid.empty() ? info.deviceId : info.uid;
}

class Gate {
public:
    Gate(Realm& realm, int64_t userId) : m_realm(realm), m_store(realm.store()), m_userId(userId) {}

    template <class... Requests>
    std::optional<Admission> ServeAnyOf(const Packet& request)
    {
        const bool isServed = ((request.Is<Requests>() && (Serve(request.As<Requests>()), true)) || ...);
        return isServed ? std::optional(std::move(m_admission)) : std::nullopt;
    }

private:
    void Serve(const U2G_Heart&) { Reply(G2U_Heart{.utcTime = m_realm.now()}); }
    void Serve(const U2G_Ping& ping) { Reply(AnswerTo(ping)); }
    void Serve(const U2G_ClientMsgKeySetSuccess&) {}

    void Serve(const U2G_RequestLogin& request)
    {
        if (RefusesToken(request.info, request.parm1)) {
            return;
        }
        const std::string kind = KindOf(request.info.accountType);
        std::string name = kind == kGuest ? request.info.uid : NameOf(request.info);
        std::optional<int64_t> userId = m_store.FindAccount(kind, name);
        const bool isNew = !userId;
        if (isNew) {
            name = kind == kGuest ? Secrets::RandomText() : name;
            userId = m_realm.CreateAccount();
            m_store.SetCredential(*userId, kind, name);
        }
        if (kind == kGuest) {
            Reply(G2U_VisitorUid{.uid = name});
        }
        m_realm.player(*userId).State<ClientLanguage>().language = request.language;
        Admit(*userId, isNew, Secrets::RandomText());
    }

    /// An account that has a game already keeps it, and the guest stays a guest.
    void Serve(const U2G_RequestLoginAndBind& request)
    {
        if (RefusesToken(request.info, request.parm1)) {
            return;
        }
        const std::string kind = KindOf(request.info.accountType);
        const std::optional<int64_t> guest = m_store.FindAccount(kBindToken, request.bindToken);
        if (guest && kind != kGuest && !m_store.FindAccount(kind, NameOf(request.info))) {
            m_store.SetCredential(*guest, kind, NameOf(request.info));
            m_store.RemoveCredential(*guest, kGuest);
        }
        if (guest) {
            m_store.RemoveCredential(*guest, kBindToken);
        }
        Serve(U2G_RequestLogin{
            .info = request.info, .parm1 = request.parm1, .parm2 = request.parm2, .language = request.language});
    }

    /// The first one of a guest names no account, so the sign alone decides.
    void Serve(const U2G_LoginFast& request)
    {
        if (const std::optional<int64_t> userId = m_store.FindAccount(kSign, request.sign)) {
            Admit(*userId, false, request.sign);
        } else {
            // Makes a fast login fall back to a full one.
            Reply(G2U_LoginFailed{.failed = LoginRefusal::kSignExpired, .time = m_realm.now()});
        }
    }

    void Serve(const U2G_Reconect& request)
    {
        const bool isKnown = m_store.FindAccount(kSign, request.sign) == request.userId;
        Reply(AnswerTo(request, isKnown ? int8_t{0} : ReconnectRefusal::kSignRejected));
        m_admission.userId = isKnown ? request.userId : 0;
        m_admission.isReconnect = true;
        if (isKnown) {
            // The game sends again what waited for an answer as it takes the result, and acknowledges this sign only
            // after that: the features tell the requests sent again from those asked anew by it.
            Reply(G2U_ReconectSign{.sign = request.sign});
            m_realm.Resume(request.userId);
        }
    }

    void Serve(const U2G_UserIsExist& request)
    {
        Reply(AnswerTo(request, m_store.FindAccount(KindOf(request.accountType), request.uid).has_value()));
    }

    void Serve(const U2G_BindToken& request)
    {
        // Only a guest has something to bind.
        if (m_userId == 0 || !m_store.HasCredential(m_userId, kGuest)) {
            Reply(AnswerTo(request, {.result = BindTokenRefusal::kRefused}));
            return;
        }
        std::string token = Secrets::RandomText();
        m_store.SetCredential(m_userId, kBindToken, token);
        Reply(AnswerTo(request, {.result = 0, .bindToken = std::move(token)}));
    }

    /// A social account is the player's only with the token that its sign-in gave for it.
    bool RefusesToken(const LoginBaseInfo& info, const std::string& token)
    {
        if (info.accountType != kFacebookAndroid || OnlineServices::shared().IsFacebookToken(info.uid, token)) {
            return false;
        }
        Reply(G2U_LoginFailed{.failed = LoginRefusal::kRefused, .time = m_realm.now()});
        return true;
    }

    void Admit(int64_t userId, bool isNew, const std::string& sign)
    {
        m_store.SetCredential(userId, kSign, sign);
        Reply(G2U_LoginSuccess{
            .userId = userId, .timeZone = m_realm.timeZone(), .utcTime = m_realm.now(), .newAccount = isNew});
        Reply(G2U_ReconectSign{.sign = sign});
        m_admission.userId = userId;
        m_realm.SendSnapshots(userId);
    }

    void Reply(const auto& message) { m_admission.replies.push_back(Packet::Of(message)); }

    Realm& m_realm;
    Store& m_store;
    int64_t m_userId;
    Admission m_admission;
};

} // namespace

std::optional<Admission> ServeAtGate(Realm& realm, int64_t userId, const Packet& request)
{
    return Gate(realm, userId)
        .ServeAnyOf<U2G_Heart, U2G_Ping, U2G_ClientMsgKeySetSuccess, U2G_RequestLogin, U2G_RequestLoginAndBind,
                    U2G_LoginFast, U2G_Reconect, U2G_UserIsExist, U2G_BindToken>(request);
}

} // namespace DevServer
