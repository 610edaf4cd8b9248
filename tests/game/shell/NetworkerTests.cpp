/*
 * Drives the shared Networker over a fake link and checks the frames it writes, the messages it
 * hands to handlers and the times at which it holds them back. Delivered frames wait in a queue
 * until an Update or a loading drain dispatches them, so a typical test delivers, updates and then
 * compares serials, which the fixture's ping handler fills. Tests control time in two ways: by the
 * seconds they give to Update and by moving the engine's clock. Towards the end the Inbox is tried
 * by itself, and last a login against the fake server.
 */
#include "devserver/wire/GuideWire.h"
#include "devserver/wire/LoginWire.h"
#include "engine/core/Clock.h"
#include "engine/core/Frame.h"
#include "game/messages/GuideMessages.h"
#include "game/messages/LoginMessages.h"
#include "game/net/Networker.h"
#include "game/net/transport/Inbox.h"
#include "game/net/transport/MessageData.h"
#include "game/shell/loading/LoadingSteps.h"
#include "game/signals/NetworkSignals.h"
#include "game/signals/Sig.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/pools/SimplePool.h"
#include "kit/core/assets/bundles/ABMApi.h"
#include "support/game/NetTest.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <vector>

using namespace TansyGame;
using namespace Testing;
using DevServer::Packet;
using Engine::Bytes;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

constexpr float kFrame = 1.0F / 60;

class NetworkerTest : public NetTest, public Engine::EventTarget {
protected:
    NetworkerTest()
    {
        // With no default handler, a message that nothing is bound to, such as G2U_Heart, stays
        // unhandled and holds the queue. The tests about held messages depend on that.
        net.defaultHandler = nullptr;
        reg.Bind(this, &NetworkerTest::OnPing);
        Sig().Network.NetStatusChanged.Add(this, [this](SocketStatus status) { statuses.push_back(status); });
    }

    void OnPing(const Msg::G2U_Ping& msg)
    {
        // The serial is recorded before the clock moves. Moving the clock makes the handler seem
        // slow: with secondsPerPing at 0.005, each ping uses 5 ms of the frame's dispatch budget
        // without any real waiting.
        serials.push_back(msg.m_serial);
        Engine::Clock::Advance(secondsPerPing);
    }

    void DeliverPings(std::initializer_list<int32_t> numbers)
    {
        // Only puts frames on the link. No handler runs until the test calls Update or a drain, so
        // several batches can be queued first.
        for (const int32_t serial : numbers) {
            link.Deliver(Packet::Of(Wire::G2U_Ping{.serial = serial}));
        }
    }

    // The shared instance is needed here: LoadingSteps::DrainMessages is given no networker, yet
    // it has to empty the queue that these tests fill.
    Networker& net = Networker::sharedInstance();
    FakeLink& link = FakeLink::current();
    NetMessageReg reg;
    std::vector<int32_t> serials;
    std::vector<SocketStatus> statuses;
    double secondsPerPing = 0;
};

} // namespace

TEST_F(NetworkerTest, FramesMatchBytesWorkedOutByHand)
{
    // U2G_Ping is 37059 = 0x90C3. The body is 01 FF FE 00 00, which sums to 0x1FE.
    const auto ping = [&] {
        // Sending resets the shared request, as the check for a serial of 0 shows, so both fields
        // are set again on every call.
        auto& request = Msg::U2G_Ping::sharedInstance();
        request.m_type = 1;
        request.m_serial = 0xFEFF;
        EXPECT_TRUE(net.SendMessage(request));
        EXPECT_EQ(request.m_serial, 0);
        // Hands back the bytes written so far and leaves the list empty, so each comparison sees
        // one frame only.
        return std::exchange(link.written, {});
    };
    // The length counts the whole frame, low byte first: 4 bytes of length, 2 of id, 1 of checksum
    // and 5 of body make 12. The checksum is the low byte of the body's sum, so 0x1FE gives 0xFE.
    EXPECT_EQ(ping(), (Bytes{12, 0, 0, 0, 0xC3, 0x90, 0xFE, 0x01, 0xFF, 0xFE, 0x00, 0x00}));
    // The key is given as signed bytes, so -1 stands for 0xFF. It is combined with the body by
    // exclusive or and repeats: 01^10=11, FF^FF=00, FE^10=EE, 00^FF=FF, 00^10=10. The length, the
    // id and the checksum stay as they were, so the checksum is that of the unmasked body.
    net.SetSignedKey({0x10, -1});
    const Bytes masked{12, 0, 0, 0, 0xC3, 0x90, 0xFE, 0x11, 0x00, 0xEE, 0xFF, 0x10};
    EXPECT_EQ(ping(), masked);
    // The same bytes a second time: the key starts again at its first byte with each frame, and
    // does not run on from the frame before.
    EXPECT_EQ(ping(), masked);

    // U2G_Heart is 34821 = 0x8805.
    net.SendByType(Msg::U2G_Heart::ID);
    EXPECT_EQ(link.written, (Bytes{7, 0, 0, 0, 0x05, 0x88, 0}));

    // G2U_Ping is 24947 = 0x6173. The body is 01 02 01 00 00.
    const Bytes key{0xF0, 0x0F, 0xAA};
    // Frames from the server carry no checksum, so 4 + 2 + 5 makes 11. The three key bytes repeat
    // over the body: 01^F0=F1, 02^0F=0D, 01^AA=AB, 00^F0=F0, 00^0F=0F.
    const Bytes answer{11, 0, 0, 0, 0x73, 0x61, 0xF1, 0x0D, 0xAB, 0xF0, 0x0F};
    net.SetDecodeKey(key);
    link.Deliver(answer);
    net.Update(0);
    EXPECT_THAT(serials, ElementsAre(0x102));

    // The server's side, against the same bytes.
    EXPECT_EQ(DevServer::ServerFrame(Packet::Of(Wire::G2U_Ping{1, 0x102}), key), answer);
    DevServer::RequestCutter cutter;
    cutter.Add(masked);
    const auto request = cutter.Next(Bytes{0x10, 0xFF}).value();
    EXPECT_TRUE(request.isIntact);
    EXPECT_EQ(request.packet.As<Wire::U2G_Ping>().serial, 0xFEFF);
}

TEST_F(NetworkerTest, ASendThatFailsSaysSo)
{
    std::vector<bool> reports;
    net.postMessageHook.Add([&](OrvenKit::ID32, const BaseMessage&, bool sent) { reports.push_back(sent); });
    Msg::U2G_Reconect tooLong;
    // Two strings of 30000 characters make a body of more than 60000 bytes, which SendMessage
    // refuses with one logged error. The hook is still told, with sent as false.
    tooLong.m_deviceId = tooLong.m_sign = std::string(30000, 'x');
    EXPECT_FALSE(net.SendMessage(tooLong));
    EXPECT_EQ(log.errors().size(), 1U);
    log.Clear();

    // The second way to fail is a closed link. It too reaches the hook, and neither attempt leaves
    // bytes on the link.
    link.Close();
    EXPECT_FALSE(net.SendMessage(Msg::U2G_Heart::sharedInstance()));
    EXPECT_THAT(reports, ElementsAre(false, false));
    EXPECT_THAT(link.written, IsEmpty());
}

TEST_F(NetworkerTest, AnImpossibleLengthClosesTheLinkAfterTheFramesBeforeIt)
{
    // A length counts itself and the id, so it cannot be below 6: the first header claims 5. The
    // second has all its bits set, which is -1 if read as signed and about four thousand million
    // if not.
    for (const Bytes& header : {Bytes{5, 0, 0, 0, 1, 1}, Bytes{0xFF, 0xFF, 0xFF, 0xFF, 1, 1}}) {
        serials.clear();
        // The pass before this one ended disconnected, so each pass connects anew.
        net.AsyncConnect();
        DeliverPings({1});
        link.Deliver(header);
        DeliverPings({2});
        net.Update(kFrame);
        // Ping 1 came ahead of the bad header and is still handled. Ping 2 came after it and is
        // lost, since the stream has no known frame boundary from there on.
        EXPECT_THAT(serials, ElementsAre(1));
        EXPECT_EQ(net.status(), SocketStatus::Disconnected);
        EXPECT_EQ(log.Take("impossible length"), 1);
    }
}

TEST_F(NetworkerTest, BadMessagesAreDroppedAndTheRestGoOn)
{
    link.Deliver(Packet{.id = 1, .body = {9}});
    link.Deliver(Packet{.id = Wire::U2G_LoginFast::kId});
    link.Deliver(Packet{.id = Wire::G2U_Ping::kId, .body = {0, 1}});
    // A ping reads 5 bytes, one for the type and four for the serial, and this body has 6. The
    // spare byte is reported as 5/6, but the message is still dispatched with serial 7.
    link.Deliver(Packet{.id = Wire::G2U_Ping::kId, .body = {0, 7, 0, 0, 0, 99}});
    DeliverPings({8});
    net.Update(kFrame);
    EXPECT_THAT(serials, ElementsAre(7, 8));
    EXPECT_EQ(log.Take("Serialize NetMessage failed"), 2);
    EXPECT_EQ(log.Take("incorrect! size = 5/6"), 1);
    EXPECT_EQ(log.Take("'1:1' incorrect! size = 0/1"), 1) << "an id that the client does not know";
    EXPECT_EQ(log.Take("incorrect! size = 1/2"), 1) << "a body too short for its message";
}

TEST_F(NetworkerTest, TheLastWordsOfAServerOutlastAPause)
{
    // The two skipped updates leave everything alone, the close included: the networker still
    // counts as connected after them. The third update handles both pings and reports the loss of
    // the link.
    net.AddSkipFrame(2);
    DeliverPings({1, 2});
    link.Close();
    net.Update(kFrame);
    net.Update(kFrame);
    EXPECT_THAT(serials, IsEmpty());
    EXPECT_TRUE(net.isConnected());
    net.Update(kFrame);
    EXPECT_THAT(serials, ElementsAre(1, 2));
    EXPECT_THAT(statuses, ElementsAre(SocketStatus::Disconnected));
}

TEST_F(NetworkerTest, ALoadingDrainEmptiesTheQueueWithinAFrameThoughHandlersAskForPauses)
{
    NetMessageReg pausing;
    // This handler asks for a pause at every ping. If the drain honoured those pauses, it would
    // not get through three pings in one step.
    pausing.Bind([&](const Msg::G2U_Ping&) { net.AddSkipFrame(); });
    // What came in while the loading held the messages back.
    DeliverPings({4, 5, 6});
    // The pause makes the next update dispatch nothing, so all three pings are still waiting when
    // the drain begins.
    net.AddSkipFrame();
    net.Update(kFrame);
    ASSERT_THAT(serials, IsEmpty());
    auto drain = LoadingSteps::DrainMessages();
    // The call with State::None only starts the step. The next call does the draining and reports
    // Done.
    EXPECT_EQ(drain(LoadingTask::State::None), LoadingTask::State::Loading);
    EXPECT_EQ(drain(LoadingTask::State::Loading), LoadingTask::State::Done);
    EXPECT_THAT(serials, ElementsAre(4, 5, 6));
}

// A message that no handler takes holds the queue for sixty updates, far more than the loading waits for: after twenty
// seconds of saying so, once a second, the loading goes on and leaves it in the queue.
TEST_F(NetworkerTest, ALoadingDrainHeldByAMessageGivesUpAtItsTwentiethSecond)
{
    // Nothing is bound to the heart, so it blocks the ping behind it. These two are the messages
    // that the dump counts further down.
    link.Deliver(Packet::Of(Wire::G2U_Heart{}));
    DeliverPings({1});
    net.Update(kFrame);
    auto drain = LoadingSteps::DrainMessages();
    ASSERT_EQ(drain(LoadingTask::State::None), LoadingTask::State::Loading);
    int32_t seconds = 0;
    LoadingTask::State state = LoadingTask::State::Loading;
    // The limit of 60 only ends the loop should the drain never give up; the expected end is at
    // 20.
    while (state == LoadingTask::State::Loading && seconds < 60) {
        Engine::Clock::Advance(1);
        ++seconds;
        state = drain(LoadingTask::State::Loading);
    }
    EXPECT_EQ(seconds, 20);
    EXPECT_EQ(state, LoadingTask::State::Done);
    EXPECT_EQ(log.Take("Waiting for message handling in loading..."), 20);
    EXPECT_EQ(log.Take("Dump Message Queue: 2"), 1);
    EXPECT_THAT(serials, IsEmpty());
    EXPECT_FALSE(net.isRecvQueueEmpty());
}

TEST_F(NetworkerTest, HandlersMayChangeEverythingWhileTheyRun)
{
    std::string calls;
    NetMessageReg once;
    NetMessageReg late;
    Engine::Shared<Msg::G2U_Ping> kept;
    // Taking the message as a shared pointer lets the handler keep it. Its serial is still 1 after
    // ping 2 has been dispatched, so a kept message is not overwritten by a later one.
    once.Bind([&](Engine::Shared<Msg::G2U_Ping> msg) {
        kept = msg;
        // Within its first call this handler removes itself, binds another, sends, updates again
        // and throws. The exception is logged, and the remaining handlers still get the same ping.
        once.Dispose();
        late.Bind([&](const Msg::G2U_Ping&) { calls += 'L'; });
        net.SendMessage(Msg::U2G_Heart::sharedInstance());
        net.Update(0);
        throw std::runtime_error("A faulty handler");
    });
    reg.Bind([&](Msg::G2U_Ping& msg) {
        calls += 'D';
        if (msg.m_serial == 2) {
            // Disconnecting in the middle of a dispatch lets the handlers of ping 2 finish, so its
            // L still follows its D, but ping 3 is never handled.
            net.Disconnect();
        }
    });
    DeliverPings({1, 2, 3});
    net.Update(kFrame);
    EXPECT_THAT(serials, ElementsAre(1, 2));
    // The late handler already runs for ping 1, during whose dispatch it was bound, and it comes
    // after those bound before it: D then L for each of the two pings.
    EXPECT_EQ(calls, "DLDL");
    EXPECT_EQ(kept->m_serial, 1);
    EXPECT_THAT(TakeSentNames(), ElementsAre("U2G_Heart"));
    EXPECT_EQ(log.Take("A faulty handler"), 1);
}

TEST_F(NetworkerTest, AMessageWithoutAHandlerHoldsTheQueueForAWhile)
{
    std::vector<int32_t> seen;
    // The second argument is 0 when a message is tried for the first time and not 0 when it is
    // tried again. That is why the zeros number two below, one for the heart and one for the ping.
    net.handleMessageHook.Add([&](const BaseMessage&, int32_t again, int32_t) { seen.push_back(again); });
    link.Deliver(Packet::Of(Wire::G2U_Heart{}));
    DeliverPings({1});
    // With frames of zero seconds the number of updates decides alone. The first update tries the
    // heart and sixty more repeat it, which is not yet more than sixty; the 62nd drops it and
    // handles the ping in the same pass.
    for (int update = 0; update < 61; ++update) {
        net.Update(0);
    }
    EXPECT_THAT(serials, IsEmpty());
    net.Update(0);
    EXPECT_THAT(serials, ElementsAre(1));
    EXPECT_EQ(std::ranges::count(seen, 0), 2);
    EXPECT_EQ(log.Take("Netmsg:G2U_Heart not handled, out of blocking time, pop it."), 1);

    // A message that the filter answers false for leaves the queue at once, though it has no
    // handler, instead of blocking it.
    net.messageFilter = [](const BaseMessage&) { return false; };
    Receive(Wire::G2U_Heart{});
    EXPECT_TRUE(net.isRecvQueueEmpty());
}

// A message that waits in the queue is read again at each update, but traced once, and its bytes count as read once:
// the debug build's check that every byte was read finds nothing amiss when the message is dropped.
TEST_F(NetworkerTest, AMessageHeldInTheQueueIsTracedOnceAndItsBytesCountOnce)
{
    OrvenKit::UDebug::SetEnable(true, false);
    net.SetLogMessageEnable(true);
    link.Deliver(Packet::Of(Wire::G2U_GuideInfo{.info = {.group = 2, .process = 3}}));
    // The 62nd update is the one that drops the message, so the loop covers all of its repeated
    // readings and the drop itself.
    for (int update = 0; update < 62; ++update) {
        net.Update(0);
    }
    EXPECT_TRUE(net.isRecvQueueEmpty());
    EXPECT_EQ(log.Take("[Networker] receive"), 1);
    EXPECT_EQ(log.Take("Netmsg:G2U_GuideInfo not handled, out of blocking time, pop it."), 1);
    EXPECT_EQ(log.Take("Deserialize net messages incorrect"), 0);
}

// Held for more than five seconds and more than sixty updates: exactly five seconds is not more.
TEST_F(NetworkerTest, AMessageWithoutAHandlerIsDroppedOnlyPastBothItsSecondsAndItsUpdates)
{
    struct Case {
        float frameSeconds;
        int dropsAtUpdate;
    };
    // After the first try, 80 frames of 0.0625 s make exactly 5 s, so the 81st repeat, at update
    // 82, is the first past it. At 0.25 s and 0.1 s the five seconds are over before sixty
    // repeats, so the count decides and update 62 drops the message.
    for (const Case& c : {Case{0.0625F, 82}, Case{0.25F, 62}, Case{0.1F, 62}}) {
        SCOPED_TRACE(c.frameSeconds);
        link.Deliver(Packet::Of(Wire::G2U_Heart{}));
        DeliverPings({1});
        for (int update = 1; update < c.dropsAtUpdate; ++update) {
            net.Update(c.frameSeconds);
        }
        EXPECT_THAT(serials, IsEmpty());
        net.Update(c.frameSeconds);
        EXPECT_THAT(serials, ElementsAre(1));
        EXPECT_EQ(log.Take("Netmsg:G2U_Heart not handled, out of blocking time, pop it."), 1);
        serials.clear();
    }
}

TEST_F(NetworkerTest, EachMessageWithoutAHandlerHoldsTheQueueForItsOwnWhile)
{
    // In frames of 50 ms, five seconds outlast the sixty frames.
    link.Deliver(Packet::Of(Wire::G2U_Heart{}));
    link.Deliver(Packet::Of(Wire::G2U_Heart{}));
    std::vector<int> popped;
    for (int update = 1; update <= 400 && popped.size() < 2; ++update) {
        net.Update(0.05F);
        if (log.Take("Netmsg:G2U_Heart not handled, out of blocking time, pop it.") > 0) {
            popped.push_back(update);
        }
    }
    ASSERT_EQ(popped.size(), 2U);
    EXPECT_GT(popped[0], 100) << "five seconds";
    // The wait starts anew for the second heart; if it had run since both arrived, the second
    // would be dropped right after the first. One update of tolerance is left because 0.05 has no
    // exact binary form.
    EXPECT_NEAR(popped[1] - popped[0], popped[0], 1) << "the second waits as long as the first";
}

TEST_F(NetworkerTest, ReceivedFramesComeFromThePoolEachUnderAnIdOfItsOwn)
{
    // Emptied, the pool has to make records anew, and knows how without a complaint.
    OrvenKit::SimplePool<MessageData>::sharedInstance().Clear();
    std::vector<int32_t> ids;
    net.handleMessageHook.Add([&](const BaseMessage&, int32_t, int32_t id) { ids.push_back(id); });
    DeliverPings({1, 2});
    net.Update(0);
    // This frame arrives after an update has already dispatched the first two, and its id must
    // still be higher than theirs.
    DeliverPings({3});
    net.Update(0);
    EXPECT_THAT(serials, ElementsAre(1, 2, 3));
    EXPECT_EQ(log.Count("you should specify a ctor"), 0);
    ASSERT_EQ(ids.size(), 3U);
    EXPECT_NE(ids[0], 0);
    EXPECT_LT(ids[0], ids[1]);
    EXPECT_LT(ids[1], ids[2]);
}

TEST_F(NetworkerTest, TheBudgetPutsOffYoungMessagesOnly)
{
    int64_t loadingMs = 0;
    float fps = 60;
    OrvenKit::ABMApi::slots().Func_GetLoadingTimeMSPerFrame = [&] { return loadingMs; };
    OrvenKit::ABMApi::slots().Func_GetFPS = [&] { return fps; };
    OrvenKit::ABMApi::slots().Func_GetAvgFPS = [] { return 60.0F; };
    // At 5 ms a ping, the first leaves 5 ms spent, which is within the budget of 8, and the second
    // makes 10, which ends the update with two pings left.
    secondsPerPing = 0.005;
    DeliverPings({1, 2, 3, 4});
    net.Update(kFrame);
    EXPECT_THAT(serials, ElementsAre(1, 2));

    // A loading time of 9 ms is over the budget before any dispatch, so the young pings 3 and 4
    // are both put off.
    loadingMs = 9;
    net.Update(kFrame);
    EXPECT_EQ(serials.size(), 2U);
    Engine::Clock::Advance(1);
    // Now the pings are over a second old and may no longer be held back entirely. At 8 frames per
    // second against an average of 60, the update takes only ping 3 and leaves ping 4 to the next.
    fps = 8;
    net.Update(kFrame);
    EXPECT_THAT(serials, ElementsAre(1, 2, 3));
    // The sum is 10 ms for the first two pings, 1000 ms of waiting and 5 ms for ping 3, so the
    // delay is taken after that ping was handled.
    EXPECT_NEAR(net.curMsgTimeDelay(), 1015, 1);
    net.Update(kFrame);
    EXPECT_TRUE(net.isRecvQueueEmpty());
}

// A frame's dispatch that has spent exactly its 8 ms goes on, and so does one whose loading took exactly 8 ms; a
// message a whole second old is put off no more, and neither is one once half a second of dispatch has been put off.
TEST_F(NetworkerTest, TheBudgetHoldsAtItsOwnMillisecond)
{
    struct Case {
        std::string_view name;
        int32_t msPerPing;
        int32_t ageMS;
        // One loading time for each of the two updates. The lists in afterEach add up: the second
        // holds what the first update handled as well.
        int64_t loadingMS[2];
        std::vector<int32_t> afterEach[2];
    };
    // In the last two rows the first ping alone uses up the update, and pings 2 and 3 have then
    // waited as long as it took. After 499 ms a loading of 9 ms still puts them off; after 500 ms
    // both are handled, whatever they cost.
    const Case cases[] = {
        {"a dispatch that has spent exactly its budget", 8, 0, {0, 0}, {{1, 2}, {1, 2, 3}}},
        {"a dispatch a millisecond past it", 9, 0, {0, 0}, {{1}, {1, 2}}},
        {"a loading of exactly the budget", 0, 0, {8, 8}, {{1, 2, 3}, {1, 2, 3}}},
        {"a loading a millisecond past it", 0, 0, {9, 9}, {{}, {}}},
        {"messages a millisecond short of a second old", 0, 999, {9, 9}, {{}, {}}},
        {"messages a second old", 0, 1000, {9, 9}, {{1, 2, 3}, {1, 2, 3}}},
        {"a millisecond short of half a second put off", 499, 0, {0, 9}, {{1}, {1}}},
        {"half a second put off", 500, 0, {0, 9}, {{1}, {1, 2, 3}}},
    };
    int64_t loadingMS = 0;
    OrvenKit::ABMApi::slots().Func_GetLoadingTimeMSPerFrame = [&] { return loadingMS; };
    OrvenKit::ABMApi::slots().Func_GetFPS = [] { return 60.0F; };
    OrvenKit::ABMApi::slots().Func_GetAvgFPS = [] { return 60.0F; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        secondsPerPing = c.msPerPing / 1000.0;
        DeliverPings({1, 2, 3});
        // The clock moves after the delivery, which is what gives the pings their age. Dividing by
        // 1000.0 keeps the fraction that whole numbers would lose.
        Engine::Clock::Advance(c.ageMS / 1000.0);
        for (int update = 0; update < 2; ++update) {
            loadingMS = c.loadingMS[update];
            net.Update(kFrame);
            EXPECT_EQ(serials, c.afterEach[update]) << "after update " << update + 1;
        }
        secondsPerPing = 0;
        // An update of zero seconds takes whatever the case left, even with loadingMS still at 9,
        // so the next case starts with an empty queue.
        net.Update(0);
        serials.clear();
    }
}

TEST_F(NetworkerTest, ReportsEachOutcomeOfAConnectUnlessToldNotTo)
{
    // The false keeps this disconnect out of the reports, so the list below begins with the first
    // timeout.
    net.Disconnect(false);
    link.accepts = false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        net.AsyncConnect(500);
        // 600 ms is past the 500 ms that the attempt was given. The timeout is only noticed by the
        // update that follows.
        Engine::Clock::Advance(0.6);
        net.Update(0);
        EXPECT_FALSE(link.isOpen());
    }
    net.AsyncConnect();
    net.Disconnect(true, true);
    using enum SocketStatus;
    EXPECT_THAT(statuses, ElementsAre(ConnectingTimeout, ConnectingTimeout, Disconnected));
    // The second true given to Disconnect above makes later attempts to connect be refused.
    EXPECT_FALSE(net.AsyncConnect());
}

TEST_F(NetworkerTest, AnEmptyAddressIsRefusedAndTheOneBeforeItKept)
{
    ASSERT_TRUE(net.SetIPAddress("10.1.2.3", 20001));
    EXPECT_FALSE(net.SetIPAddress("", 20002));
    EXPECT_EQ(net.ip(), "10.1.2.3");
    EXPECT_EQ(net.port(), 20001);
    EXPECT_TRUE(net.hasConnectionInfo());
}

TEST_F(NetworkerTest, SimulatesASlowNetworkAndTraces)
{
    // The ends of a range may come in either order: {5, 1} gives delays from 1000 to 5000 ms. The
    // handling range {1, 1} leaves no chance in it, so the updates below can be counted.
    net.SetSendDelayRange({5, 1});
    net.SetHandleDelayRange({1, 1});
    net.SetEnableSendDelay(true);
    net.SetEnableHandleDelay(true);
    net.DumpRecvQueue();
    EXPECT_FALSE(log.Contains("Dump Message Queue")) << "an empty queue is not dumped";
    // Names are split at the semicolon and matched without regard to case or outer spaces. An
    // unknown name is logged but does not undo the known one.
    EXPECT_TRUE(net.SetTracingMsgs(" u2g_heart;Nonsense"));
    EXPECT_EQ(log.Take("Nonsense"), 1);
    EXPECT_FALSE(net.SetTracingMsgs("")) << "naming none keeps what is traced";
    net.SendMessage(Msg::U2G_Heart::sharedInstance());
    EXPECT_THAT(link.lastDelayMs, testing::AllOf(testing::Ge(1000), testing::Le(5000)));
    EXPECT_TRUE(log.Contains("send MSG_U2G_Heart"));

    // This update draws the pause of one second. The next two, of half a second each, use it up,
    // and the one after them hands over the ping.
    net.Update(0.5F);
    DeliverPings({1});
    net.Update(0.5F);
    net.Update(0.5F);
    EXPECT_THAT(serials, IsEmpty());
    net.DumpRecvQueue();
    EXPECT_TRUE(log.Contains("Dump Message Queue: 1")) << "the ping waits its turn";
    net.Update(0.5F);
    EXPECT_THAT(serials, ElementsAre(1));
}

TEST_F(NetworkerTest, ASlowNetworkLeftToItsOwnRangeHoldsEachFrameAndEachMessageTwoToFourSeconds)
{
    net.SetEnableSendDelay(true);
    net.SetEnableHandleDelay(true);
    std::vector<int32_t> delays;
    for (int32_t frame = 0; frame < 20; ++frame) {
        net.SendMessage(Msg::U2G_Heart::sharedInstance());
        delays.push_back(link.lastDelayMs);
    }
    EXPECT_THAT(delays, testing::Each(testing::AllOf(testing::Ge(2000), testing::Le(4000))));
    // A fixed delay of 3000 ms would pass the check above; these two ask that short and long
    // delays both occur.
    EXPECT_LT(std::ranges::min(delays), 2500) << "the whole range is drawn from";
    EXPECT_GT(std::ranges::max(delays), 3500);

    // The pause is drawn by the update that it follows.
    net.Update(0.1F);
    DeliverPings({1});
    // 19 steps make 1.9 s, just short of the shortest pause. The 22 further steps bring the sum to
    // 4.1 s, just past the longest.
    for (int32_t step = 0; step < 19; ++step) {
        net.Update(0.1F);
    }
    EXPECT_THAT(serials, IsEmpty()) << "not before two seconds";
    for (int32_t step = 0; step < 22; ++step) {
        net.Update(0.1F);
    }
    EXPECT_THAT(serials, ElementsAre(1)) << "by four";
}

TEST_F(NetworkerTest, TheInboxGivesBackTheMemoryOfASurge)
{
    Inbox inbox;
    inbox.OnReceived(DevServer::ServerFrame({.id = 1, .body = Bytes(300000, 7)}, {}));
    std::vector<Engine::Shared<MessageData>> frames;
    inbox.TakeFrames(frames);
    inbox.Trim();
    EXPECT_LE(inbox.capacity(), Inbox::DefaultReceiveBufferSize);
    inbox.OnReceived(DevServer::ServerFrame({.id = 2, .body = {8}}, {}));
    // TakeFrames adds to the list and does not replace it, so the large frame is still first. Its
    // bytes survive the trimming and the later data.
    inbox.TakeFrames(frames);
    EXPECT_EQ(frames.at(0)->data, Bytes(300000, 7));
    EXPECT_EQ(frames.at(1)->data, Bytes{8});
}

// What the link's thread leaves while a driven frame runs is fetched from the next frame on, however soon after the
// request it came: the link's opening, a frame and the close alike.
TEST_F(NetworkerTest, TheInboxHandsOverWhatCameInDuringAFrameAtTheNext)
{
    Inbox inbox;
    std::vector<std::pair<Inbox::News, size_t>> seen;
    std::vector<Engine::Shared<MessageData>> frames;
    // Input comes before Update within a frame, so everything has arrived by the time the first
    // frame's take runs, and is still not shown to it. The check on seen limits the arrivals to
    // the first frame.
    const Engine::Subscription arrive = Engine::Frame::On(Engine::Phase::Input).Subscribe([&] {
        if (seen.empty()) {
            inbox.OnOpened();
            inbox.OnReceived(DevServer::ServerFrame({.id = 1, .body = {7}}, {}));
            inbox.OnClosed("gone");
        }
    });
    const Engine::Subscription take = Engine::Frame::On(Engine::Phase::Update).Subscribe([&] {
        const Inbox::News news = inbox.news();
        inbox.TakeFrames(frames);
        seen.emplace_back(news, frames.size());
    });
    RunFrames(2);
    ASSERT_EQ(seen.size(), 2U);
    EXPECT_FALSE(seen[0].first.hasOpened || seen[0].first.hasFrames || seen[0].first.hasClosed);
    EXPECT_EQ(seen[0].second, 0U);
    EXPECT_TRUE(seen[1].first.hasOpened && seen[1].first.hasFrames && seen[1].first.hasClosed);
    EXPECT_EQ(seen[1].first.error, "gone");
    EXPECT_EQ(seen[1].second, 1U);
}

TEST_F(NetworkerTest, TheServersFeaturesAnswerWithoutSockets)
{
    Connect();
    // Starting at -1 tells a list that never came from one that came empty.
    int32_t groups = -1;
    reg.Bind([&](const Msg::G2U_GuideInfoList& msg) { groups = msg.m_list.Count(); });
    LogIn();
    EXPECT_EQ(groups, 0);

    auto& request = Msg::U2G_GuideInfo::sharedInstance();
    request.m_info = Engine::MakeShared<Msg::GuideInfo>();
    net.SendMessage(request);
    Exchange();
    EXPECT_EQ(unhandled.back(), "G2U_GuideInfo");
    // The server has kept the group from the request: the list sent at the second login has one
    // entry where the first had none.
    LogIn();
    EXPECT_EQ(groups, 1);
}
