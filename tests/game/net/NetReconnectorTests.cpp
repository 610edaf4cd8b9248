#include "ConnectionFixture.h"
#include "devserver/wire/CommonWire.h"
#include "devserver/wire/GuideWire.h"
#include "devserver/wire/ItemWire.h"
#include "devserver/wire/LoginWire.h"
#include "engine/core/Clock.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/platform/Json.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/images/Image.h"
#include "game/messages/GuildMessages.h"
#include "game/messages/LoginMessages.h"
#include "game/net/GlobalNetHandlers.h"
#include "game/net/messages/MessageFactory.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/time/Clock.h"
#include "support/engine/TestCanvas.h"
#include "support/game/NetTest.h"

#include <gmock/gmock.h>

using namespace TansyGame;
using namespace Testing;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

constexpr int32_t kGuest = 2;
using Tip = WindowLink::Text;
const Tip kTipRestored{1010045};
const Tip kTipRetrying{1010129};
constexpr int32_t kTipNotRestored = 1010128;

/// Logged in, with the test playing a server that answers nothing by itself.
class NetReconnectorTest : public NetTest {
protected:
    /// Frames of whole seconds meet each check of the requests at a whole number of seconds after a send. Off the
    /// driven clock, what the link's threads hand over is seen at once, within a frame.
    explicit NetReconnectorTest(double frameSeconds = 1.0 / 60, bool isDriven = true)
    {
        options.drivenFrameSeconds = frameSeconds;
        options.isDriven = isDriven;
        RestartWithPackage({{"Global.cfg", R"({"net_request_cfg": {
            "U2G_Ping": {"responses": "G2U_Ping", "retry": 1},
            "U2G_BindToken": {"responses": "G2U_BindTokenResult", "overlapAble": true},
            "U2G_GuildJoin": {"responses": "G2U_GuildJoinSuccess", "retry": 0, "overlapAble": true},
            "U2G_GuildLook": {"responses": "G2U_GuildLook", "blockUIDelay": 0, "timeout": 2},
            "U2G_GuildList": {"responses": "G2U_GuildList", "blockUIDelay": 2, "timeout": 3}}})"}});
        Connect();
        shell = &StartConnectionServices();
        Receive(Wire::G2U_ClientMsgKey{});
        Receive(Wire::G2U_ReconectSign{"secret sign"});
        NetReconnector::SaveConnectionInfo(net().ip(), net().port(), true, kGuest, "secret guest", 77);
        NetReconnector::SetEnable(true, "", NetReconnector::Status::Established);
        TakeSentNames();
    }

    static Networker& net() { return Networker::sharedInstance(); }
    static NetReconnector& guard() { return *NetReconnector::sharedInstance(); }

    void AskWhetherExists(const std::string& uid)
    {
        auto& request = Msg::U2G_UserIsExist::sharedInstance();
        request.m_uid = uid;
        net().SendMessage(request);
    }

    /// `beforeResult` comes on the new link before the result does.
    void AnswerReconnect(int8_t result, const std::function<void()>& beforeResult = {})
    {
        const int32_t links = FakeLink::current().timesOpened;
        ASSERT_TRUE(RunUntilTrue([&] { return FakeLink::current().timesOpened > links; }));
        Receive(Wire::G2U_ClientMsgKey{});
        RunFrames(10);
        const auto requests = TakeSent<Wire::U2G_Reconect>();
        ASSERT_EQ(requests.size(), 1U);
        EXPECT_EQ(requests[0].sign, "secret sign");
        EXPECT_EQ(requests[0].userId, 77);
        TakeSentNames();
        if (beforeResult) {
            beforeResult();
        }
        Receive(Wire::G2U_ReconectResult{result});
    }

    /// There are no threads to wait for.
    bool RunUntilTrue(const std::function<bool()>& condition)
    {
        for (int frame = 0; frame < 6000 && !condition(); ++frame) {
            RunFrames();
        }
        return condition();
    }

    ShellSpy* shell = nullptr;
};

} // namespace

TEST(RequestDefs, TakesTheConfigurationFirstAndTheCatalogueAfter)
{
    using enum MessageType;
    RequestDefs defs;
    defs.Reload(Engine::Json::Parse("{}"));
    EXPECT_FALSE(defs.FindByRequest(MSG_U2G_GuildJoin));

    defs.Reload(Engine::Json::Parse(R"({"net_request_cfg": {
        "U2G_Ping": {"responses": "G2U_Ping|MSG_G2U_Heart, G2U_KickOut", "timeout": 2, "blockUIDelay": 1},
        "MSG_U2G_Ping": {"responses": "G2U_AppUpdate"},
        "U2G_Heart": {"responses": "Nonsense"}, "U2G_Reconect": {}, "Nonsense": 3}})"));
    EXPECT_THAT(defs.FindByRequest(MSG_U2G_Ping)->responses, ElementsAre(MSG_G2U_Ping, MSG_G2U_Heart, MSG_G2U_KickOut));
    EXPECT_EQ(defs.FindByResponse(MSG_G2U_KickOut)->timeout, 2);
    EXPECT_EQ(defs.FindByRequest(MSG_U2G_Ping)->blockUIDelay, 1);
    EXPECT_FALSE(defs.FindByRequest(MSG_U2G_Heart));
    EXPECT_FALSE(defs.FindByRequest(MSG_U2G_Reconect));
    EXPECT_EQ(defs.FindByResponse(MSG_G2U_GuildJoinSuccess)->timeout, 8);

    // An empty section tracks exactly the requests whose answers the catalogue lists, with the defaults.
    defs.Reload(Engine::Json::Parse(R"({"net_request_cfg": {}})"));
    EXPECT_FALSE(defs.FindByResponse(MSG_G2U_KickOut)) << "what the configuration before made an answer is forgotten";
    for (const Engine::EnumEntry& entry : Engine::EnumEntries<MessageType>()) {
        const auto type = static_cast<MessageType>(entry.value);
        const OrvenKit::TArrayView<MessageType> answers = MessageFactory::GetMessageResponses(type);
        const Engine::Shared<const RequestDef> def = defs.FindByRequest(type);
        ASSERT_EQ(def != nullptr, !answers.empty()) << entry.name;
        if (def) {
            EXPECT_EQ(def->responses, std::vector(answers.begin(), answers.end())) << entry.name;
            EXPECT_EQ(std::tuple(def->timeout, def->blockUIDelay, def->retry, def->overlapAble),
                      std::tuple(8, 4, 3, false));
        }
    }
    EXPECT_FALSE(defs.FindByRequest(MessageType{65101}));
    EXPECT_FALSE(defs.FindByResponse(MessageType{65102}));
}

TEST_F(NetReconnectorTest, ALateAnswerShowsTheIndicatorAndThenMakesANewLink)
{
    AskWhetherExists("someone");
    RunSeconds(3.9);
    EXPECT_THAT(shell->waits, IsEmpty());
    RunSeconds(1.3);
    EXPECT_EQ(shell->waits.size(), 1U);
    RunSeconds(2.7);
    EXPECT_FALSE(guard().isReconnecting());

    AnswerReconnect(0);
    EXPECT_FALSE(guard().isReconnecting());
    EXPECT_EQ(guard().status(), NetReconnector::Status::Established);
    EXPECT_EQ(TakeSent<Wire::U2G_UserIsExist>().at(0).uid, "someone");
    Receive(Wire::G2U_UserIsExistResult{});
    RunSeconds(1.1);
    EXPECT_THAT(shell->waits, IsEmpty());
    EXPECT_THAT(shell->tips, ElementsAre(kTipRestored));
}

TEST_F(NetReconnectorTest, NothingTimesOutThatIsAnsweredUntrackedOrOutsideTheGame)
{
    AskWhetherExists("one");
    AskWhetherExists("two");
    Receive(Wire::G2U_UserIsExistResult{});
    // The second is sent while the first is done but still listed.
    for (const char* token : {"first", "second"}) {
        EXPECT_TRUE(guard().RequestGuestAccountBindingToken(8));
        Receive(Wire::G2U_BindTokenResult{.bindToken = token});
    }
    EXPECT_EQ(shell->bindToken, "second");
    {
        const NetReconnector::DisableScope untracked;
        AskWhetherExists("three");
    }
    RunSeconds(10);

    shell->state = GameStateId::LevelLoading;
    AskWhetherExists("four");
    RunSeconds(20);
    shell->state = GameStateId::World;
    RunSeconds(6);
    EXPECT_EQ(FakeLink::current().timesOpened, 1);
    RunSeconds(5);
    EXPECT_TRUE(guard().isReconnecting());
}

TEST_F(NetReconnectorTest, ARequestThatTheServerCouldNotServeIsNotSentAgain)
{
    RegisterGlobalNetHandlers();
    AskWhetherExists("one");
    EXPECT_TRUE(guard().RequestGuestAccountBindingToken(8));
    Receive(Wire::G2U_ErrorMsgId{.id = Wire::U2G_UserIsExist::kId});
    RunSeconds(10);
    // Only the request that was not served is done with; the other times out and makes a new link.
    EXPECT_TRUE(guard().isReconnecting());
    AnswerReconnect(0);
    EXPECT_THAT(TakeSentNames(), ElementsAre("U2G_BindToken"));

    // A refusal ends requests alone: a plain message owed from the old link is still sent, as is the unanswered token.
    FakeLink::current().Close();
    net().Update(0);
    NetReconnector::SendRequest();
    AnswerReconnect(0, [this] { Receive(Wire::G2U_ErrorMsgId{.id = Wire::U2G_EquipFastMix::kId}); });
    EXPECT_THAT(TakeSentNames(), ElementsAre("U2G_BindToken", "U2G_EquipFastMix"));
}

TEST_F(NetReconnectorTest, AnAnswerFinishesEveryRecordOfItsRequestAndTellsOfThoseFinishedBefore)
{
    constexpr std::string_view kFinished = "finish request  'MSG_G2U_UserIsExistResult' -> 'MSG_U2G_UserIsExist'";
    AskWhetherExists("one");
    AskWhetherExists("two");
    Receive(Wire::G2U_UserIsExistResult{});
    EXPECT_EQ(log.Take(kFinished), 2);
    // Until the next check drops them, the finished ones hear of every answer again.
    Receive(Wire::G2U_UserIsExistResult{});
    EXPECT_EQ(log.Take(kFinished), 2);
    RunSeconds(1.1);
    Receive(Wire::G2U_UserIsExistResult{});
    EXPECT_EQ(log.Take(kFinished), 0);
    RunSeconds(10);
    EXPECT_EQ(FakeLink::current().timesOpened, 1);
}

TEST_F(NetReconnectorTest, ReplaysInOrderWhatIsStillOwed)
{
    NetReconnector::Ping();
    NetReconnector::Ping();
    const auto pings = TakeSent<Wire::U2G_Ping>();
    Receive(Wire::G2U_Ping{1, pings.at(0).serial});
    guard().RequestGuestAccountBindingToken(8);
    guard().RequestGuestAccountBindingToken(9);
    FakeLink::current().Close();
    net().Update(0);
    EXPECT_TRUE(log.Contains("close by server.\nvoid TansyGame::SocketClient::FollowLink(bool), SocketClient.cpp:("));
    EXPECT_EQ(log.Take("[Socket] OnDisconnected: Disconnect, received bytes <= 0, close by server.\n"), 1);
    EXPECT_EQ(log.Take("[Socket] Disconnect"), 0);
    NetReconnector::SendRequest();
    EXPECT_TRUE(guard().isReconnecting());
    // A message without fields is dumped as "{}" even outside debug mode.
    EXPECT_EQ(log.Take("[NetReconnector] Queuing NetMessage[4]: 'MSG_U2G_EquipFastMix', mode = 4\n{}\n"), 1);

    AnswerReconnect(0);
    EXPECT_THAT(TakeSentNames(), ElementsAre("U2G_Ping", "U2G_BindToken", "U2G_EquipFastMix"));
    EXPECT_TRUE(guard().GetRequest(pings.at(1).serial));
    EXPECT_EQ(guard().ClearPendingList(), 2);
}

// The server tells a request sent again from one asked anew by the acknowledgement of the sign that it sends after a
// resume's result: all that is owed goes out before it.
TEST_F(NetReconnectorTest, SendsAgainWhatIsOwedBeforeItAcknowledgesTheSignThatFollowsTheResult)
{
    guard().RequestGuestAccountBindingToken(8);
    FakeLink::current().Close();
    net().Update(0);
    NetReconnector::SendRequest();
    AnswerReconnect(0);
    Receive(Wire::G2U_ReconectSign{"next sign"});
    EXPECT_THAT(TakeSentNames(), ElementsAre("U2G_BindToken", "U2G_EquipFastMix", "U2G_ReconectSign"));
}

TEST_F(NetReconnectorTest, ARequestConfiguredWithoutReplaysIsStillSentOnceMoreThoughMerged)
{
    net().SendMessage(Msg::U2G_GuildJoin::sharedInstance());
    net().SendMessage(Msg::U2G_GuildJoin::sharedInstance());
    TakeSentNames();
    FakeLink::current().Close();
    net().Update(0);
    NetReconnector::SendRequest();
    AnswerReconnect(0);
    EXPECT_THAT(TakeSentNames(), ElementsAre("U2G_GuildJoin", "U2G_EquipFastMix"));
}

TEST_F(NetReconnectorTest, ARequestWithoutReplaysLeftGetsThemBackFromThePlayer)
{
    NetReconnector::Ping();
    AnswerReconnect(0);
    EXPECT_EQ(TakeSent<Wire::U2G_Ping>().size(), 1U);
    AnswerReconnect(0);
    EXPECT_THAT(TakeSentNames(), IsEmpty());
    RunFrames(5);
    EXPECT_FALSE(net().isConnected());

    shell->Answer(false);
    AnswerReconnect(0);
    EXPECT_EQ(TakeSent<Wire::U2G_Ping>().size(), 1U);
    EXPECT_FALSE(guard().isReconnecting());
}

TEST_F(NetReconnectorTest, AStartDuringAnotherBringsItsWaitAndItsOverlayForward)
{
    EXPECT_TRUE(guard().StartReconnect(3000, 5000));
    EXPECT_FALSE(guard().StartReconnect(1000, 0));
    RunSeconds(0.9);
    EXPECT_TRUE(shell->waits.empty());
    RunSeconds(0.3);
    EXPECT_EQ(shell->waits.size(), 1U) << "the overlay comes at once";
}

// The player must not be able to tap through the first frames of a new link that is meant to be covered at once.
TEST_F(NetReconnectorTest, AReconnectionWithoutAnOverlayDelayCoversTheScreenFromTheFrameItStarts)
{
    EXPECT_TRUE(guard().StartReconnect(0, 0));
    RunFrames(1);
    EXPECT_EQ(shell->waits.size(), 1U);
}

// A button takes no second tap, as a second purchase, until the server has answered all that the first sent; what only
// keeps the link alive holds nothing, and a lost link lets go once the reconnection begins, which answers for what was
// owed.
TEST_F(NetReconnectorTest, ATappedButtonWaitsForTheServerToAnswerAllThatItsTapSent)
{
    const Testing::TestCanvas screen;
    const auto button = screen.Add<Engine::Image, Engine::Button>({0, 0, 100, 100});
    std::function<void()> onTap;
    button->onClick.Add([&] { onTap(); });
    const auto tap = [this] {
        Engine::Input::Inject(Engine::InputEvent::PointerDown({50, 50}));
        RunFrames(1);
        Engine::Input::Inject(Engine::InputEvent::PointerUp({50, 50}));
        RunFrames(1);
    };

    onTap = [this] { AskWhetherExists("someone"); };
    tap();
    EXPECT_TRUE(button->isBusy());
    const auto pings = TakeSent<Wire::U2G_Ping>();
    ASSERT_EQ(pings.size(), 1U) << "one ping, after all that the tap sent";
    EXPECT_EQ(pings[0].type, NetReconnector::kLatencyPing);
    Receive(Wire::G2U_Ping{NetReconnector::kLatencyPing, pings[0].serial + 1});
    EXPECT_TRUE(button->isBusy()) << "another ping's answer";
    Receive(Wire::G2U_Ping{NetReconnector::kLatencyPing, pings[0].serial});
    EXPECT_FALSE(button->isBusy());

    onTap = [] { net().SendMessage(Msg::U2G_Heart::sharedInstance()); };
    tap();
    EXPECT_FALSE(button->isBusy());
    EXPECT_THAT(TakeSent<Wire::U2G_Ping>(), IsEmpty());

    onTap = [this] { AskWhetherExists("someone else"); };
    tap();
    EXPECT_TRUE(button->isBusy());
    FakeLink::current().Close();
    net().Update(0);
    // The network's check, every five seconds, finds the link gone.
    RunSeconds(5.1);
    EXPECT_TRUE(guard().isReconnecting());
    EXPECT_FALSE(button->isBusy());
}

class NetReconnectorOnTheMachinesClock : public NetReconnectorTest {
protected:
    NetReconnectorOnTheMachinesClock() : NetReconnectorTest(1.0 / 60, false) {}
};

// On the machine's clock the link can end between a tap's request and its ping, which go in one frame: the button then
// lets go at once, since no answer to the ping can come, rather than at the network's next check.
TEST_F(NetReconnectorOnTheMachinesClock, AButtonWhosePingCannotFollowItsRequestLetsGoAtOnce)
{
    const Testing::TestCanvas screen;
    const auto button = screen.Add<Engine::Image, Engine::Button>({0, 0, 100, 100});
    button->onClick.Add([this] {
        AskWhetherExists("someone");
        // As the link's thread would find the server gone.
        FakeLink::current().Close();
    });
    Engine::Input::Inject(Engine::InputEvent::PointerDown({50, 50}));
    RunFrames(1);
    Engine::Input::Inject(Engine::InputEvent::PointerUp({50, 50}));
    RunFrames(1);
    EXPECT_EQ(TakeSentNames(), std::vector<std::string>{"U2G_UserIsExist"});
    EXPECT_FALSE(button->isBusy());
}

// The server changes keys when it reads the acknowledgement, so that what follows it must go under the new key.
TEST_F(NetReconnectorTest, ANewKeyIsAcknowledgedAndWhatFollowsGoesUnderIt)
{
    net().SetSignedKey({0x10, -1});
    Receive(Wire::G2U_RefreshClientMsgKey{.key = {0x22, 0x33}});
    AskWhetherExists("someone");
    DevServer::RequestCutter cutter;
    cutter.Add(std::exchange(FakeLink::current().written, {}));
    const auto acknowledgement = cutter.Next(Engine::Bytes{0x22, 0x33});
    ASSERT_TRUE(acknowledgement);
    EXPECT_EQ(acknowledgement->packet.id, Wire::U2G_ClientMsgKeySetSuccess::kId);
    const auto request = cutter.Next(Engine::Bytes{0x22, 0x33});
    ASSERT_TRUE(request);
    EXPECT_TRUE(request->isIntact);
    EXPECT_EQ(request->packet.As<Wire::U2G_UserIsExist>().uid, "someone");
}

TEST_F(NetReconnectorTest, ASilentServerGetsFourAttemptsAndThePlayerElevenSeconds)
{
    NetReconnector::Disconnect();
    EXPECT_EQ(log.Take("[Socket] Disconnect"), 1);
    guard().CheckNetStatus(false);
    RunSeconds(49);
    EXPECT_EQ(FakeLink::current().timesOpened, 5);
    EXPECT_THAT(shell->tips, ElementsAre(kTipRetrying, kTipRetrying, kTipRetrying));
    EXPECT_FALSE(shell->question);
    ASSERT_TRUE(RunUntilTrue([&] { return shell->question.has_value(); }));
    RunSeconds(9.9);
    EXPECT_EQ(shell->state, GameStateId::Lobby);
    RunSeconds(1.2);
    EXPECT_EQ(shell->state, GameStateId::Login);
    EXPECT_FALSE(shell->question);
    EXPECT_THAT(shell->waits, IsEmpty());
    EXPECT_FALSE(guard().StartReconnect());
}

TEST_F(NetReconnectorTest, ThePlayersRetryGivesASilentServerFourMoreAttemptsEachOfItsWholePatience)
{
    NetReconnector::Disconnect();
    EXPECT_EQ(log.Take("[Socket] Disconnect"), 1);
    guard().CheckNetStatus(false);
    // Ten seconds from the second in which the attempt began.
    RunSeconds(10.5);
    EXPECT_EQ(FakeLink::current().timesOpened, 2);
    RunSeconds(1);
    EXPECT_EQ(FakeLink::current().timesOpened, 3);
    ASSERT_TRUE(RunUntilTrue([&] { return shell->question.has_value(); }));
    const int32_t links = FakeLink::current().timesOpened;
    const size_t tips = shell->tips.size();
    shell->Answer(false);
    RunSeconds(49);
    EXPECT_EQ(FakeLink::current().timesOpened - links, 4);
    EXPECT_EQ(shell->tips.size() - tips, 3U);
    EXPECT_FALSE(shell->question);
    ASSERT_TRUE(RunUntilTrue([&] { return shell->question.has_value(); })) << "asked again";
    shell->Answer(true);
    RunSeconds(1);
    EXPECT_EQ(shell->state, GameStateId::Login);
}

TEST_F(NetReconnectorTest, AGuestAloneAsksForABindingTokenWhichTheServerGrantsOrWhoseRefusalForgetsTheLastOne)
{
    constexpr int8_t kFacebook = 3;
    NetReconnector::SaveConnectionInfo(net().ip(), net().port(), true, kFacebook, "someone", 77);
    EXPECT_FALSE(guard().RequestGuestAccountBindingToken(kFacebook));
    EXPECT_THAT(TakeSentNames(), IsEmpty());

    NetReconnector::SaveConnectionInfo(net().ip(), net().port(), true, kGuest, "secret guest", 77);
    shell->bindToken = "old";
    EXPECT_TRUE(guard().RequestGuestAccountBindingToken(kFacebook));
    EXPECT_EQ(TakeSent<Wire::U2G_BindToken>().at(0).accountType, kFacebook);
    EXPECT_EQ(shell->bindToken, "") << "the last token is gone as soon as another is asked for";
    Receive(Wire::G2U_BindTokenResult{.result = 0, .accountType = kFacebook, .bindToken = "granted"});
    EXPECT_EQ(shell->bindToken, "granted");
    Receive(Wire::G2U_BindTokenResult{.result = -1, .accountType = kFacebook});
    EXPECT_EQ(shell->bindToken, "");
}

TEST_F(NetReconnectorTest, AWayBackToTheLoginOfferedWhileAKickOutIsToldAsksNothingMore)
{
    Receive(Wire::G2U_KickOut{.reason = -1});
    RunFrames(2);
    NetReconnector::ShowReturnToLoginStateMessageBox("again", false, -2);
    ASSERT_TRUE(shell->question);
    EXPECT_EQ(shell->question->content, Tip{1010269}) << "the first kick-out's";
}

TEST_F(NetReconnectorTest, AWayBackOfferedAtTheLoginSaysTheLoginWasCutAndItsYesLeavesTheLoginAsItIs)
{
    struct Case {
        GameStateId state;
        int32_t words;
        bool goesBack;
    };
    for (const Case c : {Case{GameStateId::Login, 1010164, false}, Case{GameStateId::Lobby, 1000053, true}}) {
        SCOPED_TRACE(static_cast<int32_t>(c.state));
        shell->state = c.state;
        shell->signedOut = false;
        NetReconnector::SetEnable(true, "", NetReconnector::Status::Established);
        NetReconnector::ShowReturnToLoginStateMessageBox("cut", true);
        ASSERT_TRUE(shell->question);
        EXPECT_EQ(shell->question->content, Tip{c.words});
        shell->Answer(true);
        EXPECT_EQ(shell->state, GameStateId::Login);
        EXPECT_EQ(shell->signedOut, c.goesBack);
        EXPECT_EQ(guard().enabled(), !c.goesBack);
    }
    // The offer is the login's even when the login has gone on before it is answered.
    shell->state = GameStateId::Login;
    NetReconnector::ShowReturnToLoginStateMessageBox("cut", true);
    shell->state = GameStateId::Lobby;
    shell->Answer(true);
    EXPECT_EQ(shell->state, GameStateId::Lobby);
}

TEST_F(NetReconnectorTest, EachSignThatTheServerSendsIsKeptForTheNextStart)
{
    EXPECT_EQ(shell->sign, "secret sign");
    Receive(Wire::G2U_ReconectSign{"newer sign"});
    EXPECT_EQ(shell->sign, "newer sign");
}

TEST_F(NetReconnectorTest, ARefusalLeadsBackToTheLogin)
{
    guard().StartReconnect(300);
    AnswerReconnect(-2);
    EXPECT_TRUE(guard().kickout());
    EXPECT_FALSE(guard().isReconnecting());
    EXPECT_EQ(shell->question.value().content.id, 1000053);
    shell->Answer(true);
    EXPECT_EQ(shell->state, GameStateId::Login);
    EXPECT_FALSE(shell->signedOut);
}

TEST_F(NetReconnectorTest, ARejectedSignIsToldAndTheReconnectionGivesUp)
{
    guard().StartReconnect(300);
    AnswerReconnect(-4);
    EXPECT_THAT(shell->tips, testing::Contains(Tip{kTipNotRestored, -4}));
    EXPECT_FALSE(guard().isReconnecting());
    RunSeconds(30);
    EXPECT_EQ(FakeLink::current().timesOpened, 2) << "no new attempt follows";
}

struct KickOutCase {
    int8_t reason;
    Tip text;
    bool signsOut;
};

// A case is listed by its code, so that its name and what the test list prints of it stay the same from run to run.
void PrintTo(const KickOutCase& c, std::ostream* out)
{
    *out << "reason " << int{c.reason};
}

class KickOutTest : public NetReconnectorTest, public testing::WithParamInterface<KickOutCase> {};

TEST_P(KickOutTest, SaysAKnownReasonInWordsAndAnyOtherByItsCode)
{
    Receive(Wire::G2U_KickOut{.reason = GetParam().reason});
    RunFrames(2);
    EXPECT_THAT(shell->tips, ElementsAre(GetParam().text));
    ASSERT_TRUE(shell->question);
    EXPECT_EQ(shell->question->content, GetParam().text);
    shell->Answer(true);
    EXPECT_EQ(shell->state, GameStateId::Login);
    EXPECT_EQ(shell->signedOut, GetParam().signsOut);
}

INSTANTIATE_TEST_SUITE_P(Reasons, KickOutTest,
                         testing::Values(KickOutCase{-1, {1010269}, false}, KickOutCase{-2, {1010270}, true},
                                         KickOutCase{-10, {1010271}, true}, KickOutCase{-3, {1010161, -3}, false},
                                         KickOutCase{7, {1010161, 7}, false}),
                         [](const testing::TestParamInfo<KickOutCase>& info) {
                             const int32_t reason = info.param.reason;
                             return (reason < 0 ? "Minus" : "Plus") + std::to_string(reason < 0 ? -reason : reason);
                         });

struct ResumeCase {
    int8_t result;
    std::vector<Tip> tips;
};

void PrintTo(const ResumeCase& c, std::ostream* out)
{
    *out << "result " << int{c.result};
}

class ResumeResultTest : public NetReconnectorTest, public testing::WithParamInterface<ResumeCase> {};

TEST_P(ResumeResultTest, TellsThePlayerOnlyOfAResumeOrOfAFailureWithItsCode)
{
    guard().StartReconnect(300);
    AnswerReconnect(GetParam().result);
    RunFrames(10);
    EXPECT_EQ(shell->tips, GetParam().tips);
}

// A refusal to resume (-1 to -3) is told by the box that leads back to the login instead.
INSTANTIATE_TEST_SUITE_P(Results, ResumeResultTest,
                         testing::Values(ResumeCase{0, {kTipRestored}}, ResumeCase{-1, {}}, ResumeCase{-2, {}},
                                         ResumeCase{-3, {}}, ResumeCase{-4, {{kTipNotRestored, -4}}},
                                         ResumeCase{-5, {{kTipNotRestored, -5}}},
                                         ResumeCase{3, {{kTipNotRestored, 3}}}),
                         [](const testing::TestParamInfo<ResumeCase>& info) {
                             const int32_t result = info.param.result;
                             return (result < 0 ? "Minus" : "Plus") + std::to_string(result < 0 ? -result : result);
                         });

/// Frames of half a second, on which the heartbeat's look at the link comes every two and a half seconds from its
/// start.
class HalfSecondFrames : public NetReconnectorTest {
protected:
    HalfSecondFrames() : NetReconnectorTest(0.5) {}
};

// A link is dropped once no answer has come for more than a minute, and a frame of four seconds or more is a stall,
// after which the silence counts only up to the main thread's last beat before it.
TEST_F(HalfSecondFrames, TheHeartbeatDropsALinkSilentPastAMinuteAndForgivesAStallOfFourSeconds)
{
    shell->state = GameStateId::Login;
    RunSeconds(57);
    shell->pulse = OrvenKit::Utils::GetSystemTicksMS();
    Engine::Clock::Advance(3.5);
    RunFrames(1);
    EXPECT_TRUE(net().isConnected()) << "a minute and a second, after a stall that began at 57 seconds";
    RunSeconds(2.5);
    EXPECT_FALSE(net().isConnected());

    Connect();
    Receive(Wire::G2U_ClientMsgKey{});
    RunSeconds(60);
    EXPECT_TRUE(net().isConnected()) << "exactly a minute";
    RunSeconds(2.5);
    EXPECT_FALSE(net().isConnected());
}

struct LatenessCase {
    std::string_view name;
    void (*send)();
    /// The seconds of a long frame spent outside the lobby and the world after the send; none when 0.
    int32_t longFrameSeconds;
    /// The seconds after the send, or after the return, at which the overlay comes and the link is made again.
    int32_t overlayAt, lateAt;
};

void PrintTo(const LatenessCase& c, std::ostream* out)
{
    *out << c.name;
}

void SendUserIsExist()
{
    Networker::sharedInstance().SendMessage(Msg::U2G_UserIsExist::sharedInstance());
}

/// Frames of a quarter of a second, which the game's time follows whole, as it does not follow a longer frame.
class RequestLatenessTest : public NetReconnectorTest, public testing::WithParamInterface<LatenessCase> {
protected:
    RequestLatenessTest() : NetReconnectorTest(0.25) {}
};

// The requests are checked every second from the reconnector's start, so that a request sent just after a check meets
// each later one a whole number of seconds after its send, and so its overlay's delay and its time-out exactly: the
// overlay comes only once it has waited longer than its delay, and the new link as soon as it has waited its time-out.
TEST_P(RequestLatenessTest, ARequestIsCoveredPastItsDelayAndLateAtExactlyItsTimeOut)
{
    const LatenessCase& c = GetParam();
    RunSeconds(1);
    if (c.longFrameSeconds > 0) {
        shell->state = GameStateId::LevelLoading;
    }
    c.send();
    if (c.longFrameSeconds > 0) {
        RunSeconds(1);
        Engine::Clock::Advance(c.longFrameSeconds);
        RunSeconds(1);
        EXPECT_THAT(shell->waits, IsEmpty());
        shell->state = GameStateId::Lobby;
    }
    int32_t overlayAt = 0;
    int32_t lateAt = 0;
    for (int32_t second = 1; second <= 10 && lateAt == 0; ++second) {
        RunSeconds(1);
        overlayAt = overlayAt == 0 && !shell->waits.empty() ? second : overlayAt;
        lateAt = guard().isReconnecting() ? second : 0;
    }
    EXPECT_EQ(overlayAt, c.overlayAt);
    EXPECT_EQ(lateAt, c.lateAt);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, RequestLatenessTest,
    testing::Values(LatenessCase{"TheCataloguesFourAndEightSeconds", SendUserIsExist, 0, 5, 8},
                    LatenessCase{"TwoAndThreeSeconds",
                                 [] { Networker::sharedInstance().SendMessage(Msg::U2G_GuildList::sharedInstance()); },
                                 0, 3, 3},
                    LatenessCase{"NoDelayAndTwoSeconds",
                                 [] { Networker::sharedInstance().SendMessage(Msg::U2G_GuildLook::sharedInstance()); },
                                 0, 1, 2},
                    LatenessCase{"CountedFromTheReturnAfterALongFrameAway", SendUserIsExist, 14, 5, 8}),
    [](const testing::TestParamInfo<LatenessCase>& info) { return std::string(info.param.name); });

TEST_F(NetReconnectorTest, NoSecretReachesTheLogEvenInDebugMode)
{
    OrvenKit::UDebug::SetEnable(true);
    AskWhetherExists("secret guest");
    Receive(Wire::G2U_BindTokenResult{.bindToken = "secret token"});
    AnswerReconnect(0);
    EXPECT_TRUE(log.Contains(R"("m_uid":"***")"));
    EXPECT_FALSE(log.Contains("secret"));
}

TEST_F(NetReconnectorTest, TheHeartbeatForgivesAStallButNotALostNetwork)
{
    struct Offline : Engine::Device {
        Engine::Reachability reachability() const override { return Engine::Reachability::NotReachable; }
    };
    shell->state = GameStateId::Login;
    shell->pulse = OrvenKit::Utils::GetSystemTicksMS();
    runtime->RunFrame(90);
    EXPECT_TRUE(net().isConnected());
    Receive(Wire::G2U_Heart{});

    Engine::Device::Install(std::make_unique<Offline>());
    RunSeconds(9.5);
    EXPECT_TRUE(net().isConnected());
    RunSeconds(3);
    EXPECT_THAT(TakeSentNames(), ElementsAre("U2G_Heart"));
    EXPECT_FALSE(net().isConnected());
    EXPECT_TRUE(net().hasConnectionInfo()) << "kept for a reconnection";

    // A link made a minute later counts its silence from its own start, and the beat it sends is unanswered once no
    // answer has come since two seconds before it, though one came in between.
    Engine::Device::Install(std::make_unique<Engine::Device>());
    RunSeconds(60);
    Connect();
    Receive(Wire::G2U_ClientMsgKey{});
    RunSeconds(5);
    EXPECT_TRUE(net().isConnected());
    Receive(Wire::G2U_Heart{});
    Engine::Device::Install(std::make_unique<Offline>());
    RunSeconds(4.5);
    EXPECT_TRUE(net().isConnected());
    RunSeconds(3);
    EXPECT_FALSE(net().isConnected());
}
