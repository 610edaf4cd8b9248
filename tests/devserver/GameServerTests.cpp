/*
 * Plays clients against a game server on the loopback, and also works a bare realm and the web
 * side of the online services. `Client` speaks the wire protocol: it waits for the server's key
 * when made, frames and masks what it sends, and looks through the arriving bytes for the message
 * a test asks for. The tests on a `Realm` need no link, as `Transact` returns the letters that
 * would be sent. `OnlineServicesTest` puts a content server and a game server next to one shared
 * `OnlineServices`, so that a token from a web sign-in can be tried at a game login.
 */
#include "devserver/game/GameServer.h"
#include "devserver/game/realm/Feature.h"
#include "devserver/game/services/OnlineServices.h"
#include "devserver/wire/ArenaWire.h"
#include "devserver/wire/CommonWire.h"
#include "devserver/wire/GuideWire.h"
#include "devserver/wire/LoginWire.h"
#include "devserver/wire/MailWire.h"
#include "devserver/wire/PlayerWire.h"
#include "devserver/wire/StageWire.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/net/Http.h"
#include "engine/platform/net/Link.h"
#include "support/engine/EngineTest.h"

#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>

using namespace DevServer;
using namespace DevServer::Wire;
using namespace Engine;
using namespace std::chrono_literals;

namespace {

constexpr int8_t kGuest = 2;
constexpr int8_t kSocial = 8;

/// The barest client. It knows the server's keys only as far as it must to mask its requests.
class Client : Link::Listener {
public:
    explicit Client(const GameServer& server) : m_link(Link::Open("127.0.0.1", server.tcpPort(), *this))
    {
        // The server speaks first. Until its key is here nothing can be masked, so the constructor
        // does not return before it.
        m_key = Await<G2U_ClientMsgKey>().key;
    }

    template <class Request>
    void Send(const Request& request)
    {
        // A request's frame is four bytes of length, two of id, one of checksum, and the masked
        // body. The length counts the whole frame, itself included, so a body of 10 bytes makes 4
        // + 2 + 1 + 10 = 17.
        const Bytes body = Encode(request);
        Bytes frame = Encode(static_cast<uint32_t>(body.size() + 7));
        AppendingTo(frame)(Encode(Request::kId));
        frame.push_back(0);
        for (size_t i = 0; i < body.size(); ++i) {
            // The sum is taken of the plain bytes, before the mask, and keeps its low eight bits.
            // The key starts again when it runs out, so with 8 bytes of key, byte 9 of the body
            // takes key byte 1.
            frame[6] += body[i];
            frame.push_back(body[i] ^ m_key[i % m_key.size()]);
        }
        m_link->Send(frame, 0);
    }

    /// Skips all before it.
    template <class Message>
    Message Await()
    {
        std::unique_lock lock(m_mutex);
        // Bytes arrive in pieces that need not match the frames, so a frame counts as there when
        // its header is whole and its full length has come. With 10 bytes of a frame of 17, the
        // wait goes on.
        const auto hasFrame = [&] { return m_bytes.size() >= 6 && m_bytes.size() >= Decode<uint32_t>(m_bytes); };
        // The 20 seconds begin anew after each frame that is skipped, so they bound the silence
        // and not the whole wait.
        while (m_arrived.wait_for(lock, 20s, hasFrame)) {
            const auto end = m_bytes.begin() + Decode<uint32_t>(m_bytes);
            // What the server sends is laid out otherwise than a request: the body starts right
            // after the id, at byte 6, plain and without a checksum.
            const Packet packet{Decode<uint16_t>(std::span(m_bytes).subspan(4)), {m_bytes.begin() + 6, end}};
            // The frame is taken out before its kind is looked at, so a message that was skipped
            // cannot be awaited later. A test must therefore ask for messages in the order in
            // which the server sends them.
            m_bytes.erase(m_bytes.begin(), end);
            if (packet.Is<Message>()) {
                return packet.As<Message>();
            }
        }
        throw std::runtime_error("No " + Packet{Message::kId}.name());
    }

    /// Whether the server closes the link, after all that it sent, within a few seconds.
    bool AwaitClosed()
    {
        std::unique_lock lock(m_mutex);
        // Returns at once when the link has closed already. Frames not yet awaited stay where they
        // are.
        return m_arrived.wait_for(lock, 5s, [&] { return m_closed; });
    }

private:
    void OnOpened() override {}
    void OnClosed(std::string) override
    {
        const std::lock_guard lock(m_mutex);
        m_closed = true;
        m_arrived.notify_one();
    }
    void OnReceived(ByteView bytes) override
    {
        // The bytes are added under the mutex, since a test may be waiting in `Await` meanwhile.
        // Waking one thread is enough, as the test's own is the one that waits.
        const std::lock_guard lock(m_mutex);
        AppendingTo(m_bytes)(bytes);
        m_arrived.notify_one();
    }

    std::mutex m_mutex;
    std::condition_variable m_arrived;
    Bytes m_bytes;
    std::vector<int8_t> m_key;
    bool m_closed = false;
    // Declared last, so that it is made last and destroyed first: its callbacks use the mutex, the
    // condition and the bytes, which must be there for as long as it is.
    std::unique_ptr<Link> m_link;
};

// Kept once on a player and once on the world by the test of a request that throws. The gold
// starts at 5, so that one ping that counts makes it 15.
struct Hoard {
    int64_t gold = 5;
    std::set<int32_t> chests;
    std::map<int32_t, std::vector<GuideInfo>> notes;
    SAVED(Hoard, gold, chests, notes);
};

using GameServerTest = Testing::EngineTest;

/// While it is set, each player's turn of the second is noted, and pings that player: how a test sees whose turn it
/// was.
std::atomic<bool> g_notesTurns = false;
std::mutex g_turnsMutex;
// Guarded by `g_turnsMutex`, as the servers' turns write it and a test reads it.
std::set<int64_t> g_turns;

// The flag is off except during one test, so that the players of the others get no pings from it.
DEVSERVER_FEATURE(NotesTurns)
{
    feature.OnSecond([](Player& player) {
        if (g_notesTurns) {
            const std::lock_guard lock(g_turnsMutex);
            g_turns.insert(player.userId());
            player.Send(G2U_Ping{.serial = 77});
        }
    });
}

} // namespace

// Both servers use one saves file, so what the second knows of the guest comes from there. The
// messages of a login are awaited in the order uid, success, sign, guide list.
TEST_F(GameServerTest, AGuestComesBackByItsIdOrItsSignAfterARestart)
{
    const GameServerOptions options{.realm = {.savesFile = folder / "saves.sqlite"}};
    std::optional<GameServer> server(options);
    Client first(*server);
    first.Send(U2G_RequestLogin{.info = {.accountType = kGuest}});
    const std::string uid = first.Await<G2U_VisitorUid>().uid;
    const G2U_LoginSuccess login = first.Await<G2U_LoginSuccess>();
    const std::string sign = first.Await<G2U_ReconectSign>().sign;
    EXPECT_TRUE(login.newAccount);
    EXPECT_TRUE(first.Await<G2U_GuideInfoList>().list.empty());
    // The fault holds back one answer and not the work behind it. The first answer to arrive is
    // thus that of group 2, while the list after the restart has both groups.
    server->AddFault({.kind = GameFault::Kind::DropAnswer, .requestId = U2G_GuideInfo::kId});
    first.Send(U2G_GuideInfo{.info = {1, 3}});
    first.Send(U2G_GuideInfo{.info = {2, 1}});
    EXPECT_EQ(first.Await<G2U_GuideInfo>().info.group, 2);

    // The first server is gone before the file is read and opened again. Neither the guest's id
    // nor its sign may stand there as plain text.
    server.reset();
    EXPECT_THAT(Files::ReadText(options.realm.savesFile),
                testing::Not(testing::AnyOf(testing::HasSubstr(uid), testing::HasSubstr(sign))));
    server.emplace(options);
    Client second(*server);
    // Sent before any login, this must leave no trace: the list below has 2 entries, not 3.
    second.Send(U2G_GuideInfo{.info = {9, 9}});
    second.Send(U2G_LoginFast{.sign = "forged"});
    EXPECT_EQ(second.Await<G2U_LoginFailed>().failed, -8);
    // A true sign with another player's id is refused as well, and with a result of its own. The
    // link outlives both refusals, as the login after them goes through on it.
    second.Send(U2G_Reconect{.userId = login.userId + 1, .sign = sign});
    EXPECT_EQ(second.Await<G2U_ReconectResult>().result, -4);
    second.Send(U2G_LoginFast{.sign = sign});
    EXPECT_EQ(second.Await<G2U_LoginSuccess>().userId, login.userId);
    EXPECT_EQ(second.Await<G2U_GuideInfoList>().list.size(), 2U);

    Client third(*server);
    // The id opens the same game on another link, which puts the second client out of it.
    third.Send(U2G_RequestLogin{.info = {.accountType = kGuest, .uid = uid}});
    EXPECT_FALSE(third.Await<G2U_LoginSuccess>().newAccount);
    EXPECT_EQ(second.Await<G2U_KickOut>().reason, -1);
    EXPECT_TRUE(second.AwaitClosed()) << "let go once told why";
}

TEST_F(GameServerTest, TellsWhatItAnsweredToWhichRequestButNotWhatAFaultKept)
{
    GameServer server;
    Client client(server);
    client.Send(U2G_RequestLogin{.info = {.accountType = kGuest}});
    // Once this list is here the login has been answered, so the fault is set with no login answer
    // still to come.
    client.Await<G2U_GuideInfoList>();
    server.AddFault({.kind = GameFault::Kind::DropAnswer, .requestId = U2G_GuideInfo::kId});
    client.Send(U2G_GuideInfo{.info = {1, 3}});
    client.Send(U2G_GuideInfo{.info = {2, 1}});
    EXPECT_EQ(client.Await<G2U_GuideInfo>().info.group, 2);
    std::vector<int32_t> told;
    for (const auto& [request, answer] : server.TakeAnswers()) {
        // The login's answers are in the list too, so they are passed over by the name of the
        // request.
        if (request == "U2G_GuideInfo") {
            told.push_back(answer.As<G2U_GuideInfo>().info.group);
        }
    }
    EXPECT_THAT(told, testing::ElementsAre(2));
}

// A request before the login is let pass, so that the client may send it again once logged in; after the login, one
// that no feature serves is told back as an error of its id, and logged.
TEST_F(GameServerTest, ARequestThatNoFeatureServesIsToldBackAsAnErrorOfItsId)
{
    const GameServer server;
    Client client(server);
    // The link keeps its order, so by the time the guide list arrives this request has been dealt
    // with, and a count of 0 in the log means that it was let pass.
    client.Send(U2G_PlayerFight{.fight = 1});
    client.Send(U2G_RequestLogin{.info = {.accountType = kGuest}});
    client.Await<G2U_GuideInfoList>();
    EXPECT_EQ(log.Count("no feature serves"), 0);
    client.Send(U2G_PlayerFight{.fight = 1});
    EXPECT_EQ(client.Await<G2U_ErrorMsgId>().id, U2G_PlayerFight::kId);
    EXPECT_EQ(log.Take("Game server: no feature serves U2G_PlayerFight"), 1);
}

// What time alone changes, such as energy coming back, is the work of each second for every player logged in, and
// for no link that has not logged in yet: it has no player to work on.
TEST_F(GameServerTest, EachSecondIsTheTurnOfEveryPlayerLoggedInAndOfNoOtherLink)
{
    // The test's own clock stands still: the server's runs in real time, so that its seconds pass.
    const auto realTime = [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
    const GameServer server({.realm = {.clock = realTime}});
    // Named and kept to the end of the test, so that its link stays open through both turns.
    const Client waiting(server);
    Client client(server);
    client.Send(U2G_RequestLogin{.info = {.accountType = kGuest}});
    const int64_t userId = client.Await<G2U_LoginSuccess>().userId;
    client.Await<G2U_GuideInfoList>();
    // Set after the login is through, so that the pings counted below come from turns with this
    // player in the game.
    g_notesTurns = true;
    // Two turns, so that a whole second passes with the other link open.
    for (int turn = 0; turn < 2; ++turn) {
        EXPECT_EQ(client.Await<G2U_Ping>().serial, 77);
    }
    g_notesTurns = false;
    const std::lock_guard lock(g_turnsMutex);
    // An equal set shows both halves at once: the player had its turn, and the link without a
    // login added nobody.
    EXPECT_EQ(g_turns, std::set<int64_t>{userId});
}

TEST_F(GameServerTest, ABoundGuestKeepsItsGame)
{
    const GameServer server;
    Client client(server);
    client.Send(U2G_RequestLogin{.info = {.accountType = kGuest}});
    const int64_t userId = client.Await<G2U_LoginSuccess>().userId;
    // The token is asked for with the kind of account that the guest is to become, and is then
    // handed in together with that account's own login.
    client.Send(U2G_BindToken{kSocial});
    const G2U_BindTokenResult granted = client.Await<G2U_BindTokenResult>();
    EXPECT_EQ(granted.result, 0) << "a guest's token is granted";
    const std::string token = granted.bindToken;
    // The game stays the same and gets a new owner, which is why the user id is the guest's.
    client.Send(U2G_RequestLoginAndBind{.info = {.accountType = kSocial, .uid = "ann"}, .bindToken = token});
    EXPECT_EQ(client.Await<G2U_LoginSuccess>().userId, userId);
    client.Send(U2G_UserIsExist{kSocial, "ann"});
    EXPECT_EQ(client.Await<G2U_UserIsExistResult>().result, 1);
    // Bound, it is a guest no more, and has nothing left to bind.
    client.Send(U2G_BindToken{kSocial});
    const G2U_BindTokenResult refused = client.Await<G2U_BindTokenResult>();
    EXPECT_NE(refused.result, 0);
    EXPECT_TRUE(refused.bindToken.empty());
    // The old token binds nothing more, but the login itself is still served: "bob" gets a new
    // game instead of the one that is now ann's.
    client.Send(U2G_RequestLoginAndBind{.info = {.accountType = kSocial, .uid = "bob"}, .bindToken = token});
    EXPECT_TRUE(client.Await<G2U_LoginSuccess>().newAccount);
}

// Ann's game is there before the guest tries to bind to her account. The token is good, yet the
// login leads to her game and the guest's is neither merged nor lost.
TEST_F(GameServerTest, ABindToAnAccountThatHasAGameLeavesBothGamesToTheirOwners)
{
    const GameServer server;
    Client ann(server);
    ann.Send(U2G_RequestLogin{.info = {.accountType = kSocial, .uid = "ann"}});
    const int64_t annsGame = ann.Await<G2U_LoginSuccess>().userId;
    Client guest(server);
    guest.Send(U2G_RequestLogin{.info = {.accountType = kGuest}});
    const std::string uid = guest.Await<G2U_VisitorUid>().uid;
    const int64_t guestsGame = guest.Await<G2U_LoginSuccess>().userId;
    guest.Send(U2G_BindToken{kSocial});
    const std::string token = guest.Await<G2U_BindTokenResult>().bindToken;
    guest.Send(U2G_RequestLoginAndBind{.info = {.accountType = kSocial, .uid = "ann"}, .bindToken = token});
    EXPECT_EQ(guest.Await<G2U_LoginSuccess>().userId, annsGame);

    Client again(server);
    // The guest's id still opens the guest's own game, so the bind did not use it up. The same
    // link then logs in as ann, to see that her game is still hers.
    again.Send(U2G_RequestLogin{.info = {.accountType = kGuest, .uid = uid}});
    EXPECT_EQ(again.Await<G2U_LoginSuccess>().userId, guestsGame) << "the guest stays a guest";
    again.Send(U2G_RequestLogin{.info = {.accountType = kSocial, .uid = "ann"}});
    EXPECT_EQ(again.Await<G2U_LoginSuccess>().userId, annsGame);
}

TEST_F(GameServerTest, AnAccountOfAProviderThatNamesNoneIsTheDevices)
{
    const GameServer server;
    Client client(server);
    std::vector<int64_t> games;
    // None of the logins has a uid, so the device id is what tells the accounts apart. The tablet
    // comes twice, with the phone in between, and must find its first game again.
    for (const std::string_view device : {"tablet", "phone", "tablet"}) {
        client.Send(U2G_RequestLogin{.info = {.accountType = kSocial, .deviceId = std::string(device)}});
        games.push_back(client.Await<G2U_LoginSuccess>().userId);
    }
    EXPECT_NE(games[0], games[1]);
    EXPECT_EQ(games[2], games[0]);
}

TEST_F(GameServerTest, ACredentialOpensOnlyAnAccountOfItsOwnKind)
{
    const GameServer server;
    Client guest(server);
    guest.Send(U2G_RequestLogin{.info = {.accountType = kGuest}});
    const std::string uid = guest.Await<G2U_VisitorUid>().uid;
    const int64_t guestsGame = guest.Await<G2U_LoginSuccess>().userId;
    // A social account named as the guest's id is another account.
    Client social(server);
    // The guest's id is given under the social kind. It must be looked up together with the kind,
    // or anyone who names the id would be let into the guest's game.
    social.Send(U2G_RequestLogin{.info = {.accountType = kSocial, .uid = uid}});
    const G2U_LoginSuccess login = social.Await<G2U_LoginSuccess>();
    EXPECT_TRUE(login.newAccount);
    EXPECT_NE(login.userId, guestsGame);
}

TEST_F(GameServerTest, AGuestOfEitherKindOfPhoneIsToldItsIdAndComesBackByIt)
{
    constexpr int8_t kGuestOnAnotherPhone = 5;
    const GameServer server;
    for (const int8_t type : {kGuest, kGuestOnAnotherPhone}) {
        // As an int, because an `int8_t` would be printed as a character.
        SCOPED_TRACE(int{type});
        Client first(server);
        // Both kinds come from the device "shared". The second kind's login must still make an
        // account, so the device id alone does not lead to a game.
        first.Send(U2G_RequestLogin{.info = {.accountType = type, .deviceId = "shared"}});
        const std::string uid = first.Await<G2U_VisitorUid>().uid;
        const G2U_LoginSuccess made = first.Await<G2U_LoginSuccess>();
        EXPECT_TRUE(made.newAccount);
        Client again(server);
        again.Send(U2G_RequestLogin{.info = {.accountType = type, .deviceId = "shared", .uid = uid}});
        const G2U_LoginSuccess back = again.Await<G2U_LoginSuccess>();
        EXPECT_FALSE(back.newAccount);
        EXPECT_EQ(back.userId, made.userId);
    }
}

TEST_F(GameServerTest, AGuideGroupKeepsItsLatestStep)
{
    const GameServer server;
    Client first(server);
    first.Send(U2G_RequestLogin{.info = {.accountType = kGuest}});
    const std::string uid = first.Await<G2U_VisitorUid>().uid;
    // Each answer is awaited, so both steps are in place before the second client logs in. The
    // group must then be listed once, with 5 and not 3.
    for (const int8_t step : {3, 5}) {
        first.Send(U2G_GuideInfo{.info = {.group = 1, .process = step}});
        first.Await<G2U_GuideInfo>();
    }
    Client again(server);
    again.Send(U2G_RequestLogin{.info = {.accountType = kGuest, .uid = uid}});
    const std::vector<GuideInfo> steps = again.Await<G2U_GuideInfoList>().list;
    ASSERT_EQ(steps.size(), 1U);
    EXPECT_EQ(steps[0].process, 5);
}

// Serves requests on a realm without a link and looks at what a failed one leaves behind, in the
// player's state, in the world's and among the letters.
TEST_F(GameServerTest, ARequestThatThrowsSavesAndSendsNothing)
{
    Features features;
    features.OnNewAccount([](Player& player) { player.State<Hoard>().notes[3].push_back({4, 5}); });
    // The plus turns the lambda into a plain function pointer, whose signature names the type of
    // the request.
    features.On(+[](Player& player, const U2G_Ping& request) {
        player.State<Hoard>().chests.insert(request.serial);
        player.World().State<Hoard>().gold += 10;
        player.Send(G2U_Ping{});
        // The throw comes last, after a change to the player, a change to the world and a letter,
        // so that there is something of each kind to take back.
        if (request.serial == 13) {
            throw std::runtime_error("Unlucky");
        }
    });
    Realm realm({}, features);
    int64_t userId = 0;
    realm.Transact([&] { userId = realm.CreateAccount(); });
    const auto ping = [&](int32_t serial) {
        // `Transact` returns the letters of the work done in it, and their number is what a ping
        // gives.
        return realm.Transact([&] { realm.Serve(userId, Packet::Of(U2G_Ping{.serial = serial})); }).size();
    };
    // The exception passes through `Transact` to its caller, and the realm can be used again right
    // after it.
    EXPECT_THROW(ping(13), std::runtime_error);
    EXPECT_EQ(ping(7), 1U);
    realm.Transact([&] {
        // Of serials 13 and 7 the second alone is kept, and the gold is 5 + 10 = 15 where two
        // pings would have made 25. The note from the account's making was there before the throw
        // and must outlive it.
        const Hoard& hoard = realm.player(userId).State<Hoard>();
        EXPECT_THAT(hoard.chests, testing::ElementsAre(7));
        EXPECT_EQ(hoard.notes.at(3).at(0).process, 5);
        EXPECT_EQ(realm.player(userId).World().State<Hoard>().gold, 15);
    });
}

TEST_F(GameServerTest, EveryTextThatAPlayerReadsMayBeSentAsAnother)
{
    Features features;
    // The two answers hold texts at several depths: a field of a struct in a list, and a list of
    // texts within such a struct.
    features.On(+[](Player& player, const U2G_Ping&) {
        player.Send(G2U_ArenaChallengeHistory{.list = {{.beginTop = 3, .code = 7, .name = "Wren"}}});
        player.Send(G2U_PlayerAllMail{
            .all = {{.mailId = 9, .mailTitle = "@3700210", .mailContent = 5, .mailContentParm = {"20", "gold"}}}});
    });
    Realm realm({}, features);
    int64_t userId = 0;
    realm.Transact([&] { userId = realm.CreateAccount(); });
    const auto ping = [&] { return realm.Transact([&] { realm.Serve(userId, Packet::Of(U2G_Ping{})); }); };

    realm.SendEveryTextAs("<b>Long</b>");
    std::vector<Realm::Letter> letters = ping();
    ASSERT_EQ(letters.size(), 2U);
    const ArenaChallengeHistory record = letters[0].packet.As<G2U_ArenaChallengeHistory>().list.at(0);
    EXPECT_EQ(record.name, "<b>Long</b>");
    EXPECT_EQ(std::pair(record.beginTop, record.code), std::pair(int16_t{3}, 7)) << "what is no text stays";
    const MailInfo mail = letters[1].packet.As<G2U_PlayerAllMail>().all.at(0);
    EXPECT_EQ(mail.mailTitle, "<b>Long</b>");
    // Each text of the list is replaced by itself, so there are still two. The mail's content is a
    // number here, and stays 5.
    EXPECT_THAT(mail.mailContentParm, testing::ElementsAre("<b>Long</b>", "<b>Long</b>"));
    EXPECT_EQ(std::pair(mail.mailId, mail.mailContent), std::pair(int64_t{9}, 5));

    // Without a text to put in, the next letters carry their own again.
    realm.SendEveryTextAs(std::nullopt);
    letters = ping();
    EXPECT_EQ(letters.at(0).packet.As<G2U_ArenaChallengeHistory>().list.at(0).name, "Wren");
}

namespace {

constexpr int8_t kFacebook = 1;

class OnlineServicesTest : public Testing::EngineTest {
protected:
    OnlineServicesTest()
    {
        // The services are shared by the process, so users, post numbers and events of an earlier
        // test would otherwise show in this one, as would a switched-off advert fill.
        OnlineServices::shared().Reset();
        ServeOnlineServices(m_content);
    }

    // Waits for the response, so that the requests of a test reach the server one after another.
    HttpResponse Post(std::string_view path, const Value& body)
    {
        const std::string text = Json::Write(body);
        HttpRequest request({.url = m_content.Url(path), .body = Bytes(text.begin(), text.end())});
        return request.Wait();
    }

    HttpResponse Get(std::string_view path)
    {
        HttpRequest request({.url = m_content.Url(path)});
        return request.Wait();
    }

    // A device gets the same user at each sign-in, but a new token, which takes the place of the
    // one before.
    Value SignIn(std::string_view device)
    {
        const HttpResponse response = Post("signin/facebook", Value::Map{{"deviceId", Value(device)}});
        EXPECT_EQ(response.status, 200);
        return Json::Parse(response.text());
    }

    ContentServer m_content{folder / "web"};
    GameServer m_game{{.realm = {.savesFile = folder / "saves.sqlite"}}};
};

} // namespace

TEST_F(OnlineServicesTest, OnlyASignedInUserSharesALink)
{
    const Value ann = SignIn("ann's phone");
    const Value bob = SignIn("bob's phone");
    const auto share = [&](const Value& user, const Value& token) {
        return Post("signin/facebook/share",
                    Value::Map{{"userId", user["userId"]}, {"token", token}, {"url", "https://example.com/"}});
    };
    // A made-up token, the good token of another user, and none at all are refused alike.
    for (const Value& forged : {Value("forged"), bob["token"], Value()}) {
        SCOPED_TRACE(forged.ToString());
        EXPECT_EQ(share(ann, forged).status, 401);
    }
    const HttpResponse shared = share(ann, ann["token"]);
    ASSERT_EQ(shared.status, 200);
    // The number at the end counts the posts of all users together, so ann's is 1 and bob's 2. The
    // three refused shares took no number.
    EXPECT_EQ(Json::Parse(shared.text())["postId"].AsString(), ann["userId"].AsString() + "_1");
    EXPECT_EQ(Json::Parse(share(bob, bob["token"]).text())["postId"].AsString(), bob["userId"].AsString() + "_2");
    // Here the token is good and the link is missing, so the answer is 400 and not 401.
    EXPECT_EQ(Post("signin/facebook/share", Value::Map{{"userId", ann["userId"]}, {"token", ann["token"]}}).status,
              400);
}

TEST_F(OnlineServicesTest, AFacebookLoginIsAdmittedOnlyWithTheTokenOfItsUser)
{
    const Value ann = SignIn("ann's phone");
    const std::string userId = ann["userId"].AsString();
    EXPECT_EQ(SignIn("ann's phone")["userId"].AsString(), userId) << "a device keeps its user";
    // The third sign-in for this device. The token in `ann` is thereby out of date, which makes it
    // one of the forged ones below.
    const Value again = SignIn("ann's phone");
    const Value bob = SignIn("bob's phone");
    EXPECT_NE(bob["userId"].AsString(), userId);
    EXPECT_EQ(again["permissions"][0].AsString(), "public_profile");

    Client client(m_game);
    // Besides a made-up and an empty token, these are the user's own from an earlier sign-in and
    // the valid one of another user. They go over one link, which stays usable after each refusal.
    for (const std::string& forged :
         {std::string("forged"), ann["token"].AsString(), bob["token"].AsString(), std::string()}) {
        SCOPED_TRACE(forged);
        client.Send(U2G_RequestLogin{.info = {.accountType = kFacebook, .uid = userId}, .parm1 = forged});
        EXPECT_EQ(client.Await<G2U_LoginFailed>().failed, -1);
    }
    client.Send(
        U2G_RequestLogin{.info = {.accountType = kFacebook, .uid = userId}, .parm1 = again["token"].AsString()});
    EXPECT_TRUE(client.Await<G2U_LoginSuccess>().newAccount);
}

TEST_F(OnlineServicesTest, AnAdvertsNoticesAreKeptAndAVideoReviveIsFree)
{
    Client client(m_game);
    client.Send(U2G_RequestLogin{.info = {.accountType = kGuest}});
    const int64_t userId = client.Await<G2U_LoginSuccess>().userId;

    client.Send(U2G_AdBegin{.type = 3, .id = 0});
    client.Await<G2U_AdBegin>();
    // No answer to these is awaited. The revive is sent after them on the same link, so once its
    // answer is here they have been handled too, and the saved state can be read.
    for (const int8_t status : {3, 15, 16, 7, 6}) {
        client.Send(U2G_AdStatue{.statue = status});
    }
    client.Send(U2G_StageRevive{.type = 0});
    EXPECT_EQ(client.Await<G2U_StageRevive>().result, 0);

    Value saved;
    // Read within a transaction of the running server, so as not to look at the store while it
    // works on it.
    m_game.Transact([&](Realm& realm) { saved = realm.store().Load(userId, "Adverts"); });
    // The begin makes one entry, and the five notices that follow are added to it in the order
    // they came.
    ASSERT_EQ(saved["adverts"].size(), 1U);
    const Value& advert = saved["adverts"][0];
    EXPECT_EQ(advert["type"].AsInteger(), 3);
    EXPECT_EQ(Json::Write(advert["statuses"]), "[3,15,16,7,6]");
}

TEST_F(OnlineServicesTest, AnAdvertIsServedUnlessThereIsNoFill)
{
    const HttpResponse filled = Get("services/ad?unit=U1");
    ASSERT_EQ(filled.status, 200);
    const Value advert = Json::Parse(filled.text());
    EXPECT_EQ(advert["adUnitId"].AsString(), "U1");
    EXPECT_EQ(advert["configBean"]["placementId"].AsString(), "U1");
    EXPECT_EQ(advert["format"].AsString(), "RewardedVideo");
    // Each advert served is a request of its own, told apart by its id.
    const std::string request = advert["requestId"].AsString();
    EXPECT_FALSE(request.empty());
    EXPECT_NE(Json::Parse(Get("services/ad?unit=U1").text())["requestId"].AsString(), request);
    // Without a unit the request is at fault, which is told apart from the empty 204 that a lack
    // of adverts gives.
    EXPECT_EQ(Get("services/ad").status, 400);

    OnlineServices::shared().SetAdFill(false);
    EXPECT_EQ(Get("services/ad?unit=U1").status, 204);
}

TEST_F(OnlineServicesTest, EventsAreKeptInOrderUntilTaken)
{
    for (const std::string_view name : {"login", "QJ_3_stage"}) {
        const Value event =
            Value::Map{{"service", Value("attribution")}, {"op", Value("event")}, {"name", Value(name)}};
        EXPECT_EQ(Post("services/event", event).text(), "ok");
    }
    // An event without an operation and a name is refused and must not be kept, so the list below
    // has 2 entries and not 3.
    EXPECT_EQ(Post("services/event", Value::Map{{"service", Value("analytics")}}).status, 400);

    const std::vector<Value> events = OnlineServices::shared().TakeEvents();
    ASSERT_EQ(events.size(), 2U);
    EXPECT_EQ(events[1]["name"].AsString(), "QJ_3_stage");
    // Taking the events empties the list, so the second call finds nothing.
    EXPECT_TRUE(OnlineServices::shared().TakeEvents().empty());
    EXPECT_EQ(Get("services/review").status, 200);
}

TEST_F(OnlineServicesTest, TheJavaSideAnswersTheMethodsItHas)
{
    // Passes the same argument to each method: `getSdkInt` answers without regard to it, and
    // `echo` gives it back.
    const auto call = [this](std::string_view method) {
        return Post("services/java", Value::Map{{"class", Value("com/brightmoor/game/Platform")},
                                                {"method", Value(method)},
                                                {"args", Value::List{Value("hi")}}});
    };
    EXPECT_EQ(call("getSdkInt").text(), R"({"value":33})");
    EXPECT_EQ(call("echo").text(), R"({"value":"hi"})");
    EXPECT_EQ(call("reboot").status, 404);
}
