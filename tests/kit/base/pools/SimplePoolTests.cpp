/*
 * Checks object, list and block pools: which object is lent next, what a return does, and how
 * spare objects are trimmed over time. Token's hooks and its `released` list show what the pool
 * did to each object. The pool of tokens is shared by the tests, so Stock empties it and begins a
 * new period before each count. The later tests cover the frame-driven sweeper, the settings, the
 * debugger's sums and the pools of power-of-two blocks.
 */
#include "kit/base/pools/SimplePool.h"

#include "kit/base/data/ConfigFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/pools/BlockPool.h"
#include "kit/base/pools/SimpleListPool.h"
#include "kit/base/pools/SimplePoolDebugger.h"
#include "support/engine/EngineTest.h"

#include <gmock/gmock.h>

namespace OrvenKit {
namespace {

using testing::ElementsAre;

struct Token {
    static void SetUpPool()
    {
        using Pool = SimplePool<Token>;
        Pool::CreateInstance = [] { return MakeShared<Token>(); };
        Pool::CtorFunc = [](Token& token) { ++token.uses; };
        // A kept token is refused, and the caller's pointer stays set.
        Pool::DtorCheckFunc = [](Token& token) { return !token.isKept; };
        // Throws on every return, so each test also shows that a failed clean-up does not stop an
        // object from being pooled.
        Pool::DtorFunc = [](Token&) { throw std::runtime_error("clean-up failed"); };
        Pool::ReleaseFunc = [](Token& token) { released.push_back(token.number); };
        // A set-up may use the pool that it sets up.
        Pool::sharedInstance();
    }

    static inline std::vector<int32_t> released;
    int32_t number = 0;
    int32_t uses = 0;
    bool isKept = false;
};

class SimplePoolTest : public Testing::EngineTest {
protected:
    static constexpr float kWholePeriod = 60;

    /// Starts a period with `count` free tokens, numbered from the oldest.
    void Stock(int32_t count)
    {
        // Clear reports the tokens it drops, so `released` is emptied only after it. The tick ends
        // the running period, so that earlier use does not count towards the next trim.
        pool.Clear();
        pool.Tick(kWholePeriod);
        Token::released.clear();
        for (int32_t number = 0; number < count; ++number) {
            auto token = MakeShared<Token>(Token{.number = number});
            pool.Free(token);
        }
    }

    SimplePool<Token>& pool = SimplePool<Token>::sharedInstance();
};

TEST_F(SimplePoolTest, ReusesTheLatestObjectThroughItsHooks)
{
    Stock(2);
    Shared<Token> token = SimpleObjectPool<Token>::Allocate();
    EXPECT_EQ(token->number, 1);

    token->isKept = true;
    pool.Free(token);
    ASSERT_TRUE(token);
    token->isKept = false;
    SimpleObjectPool<Token>::Free(token);
    EXPECT_FALSE(token);
    // The pointer is already null, and freeing it adds nothing: the size below is still that of
    // two pointers.
    pool.Free(token);
    EXPECT_EQ(pool.GetTotalSize(), 2 * sizeof(void*));
    EXPECT_EQ(pool.Allocate()->uses, 2);

    // Token 1 was lent again just above and never returned, so only 0 is left to release.
    pool.Clear();
    EXPECT_THAT(Token::released, ElementsAre(0));
}

TEST_F(SimplePoolTest, TrimsATenthOnceAPeriod)
{
    // Ten is the floor, so 10 loses nothing. Elsewhere a tenth is rounded, with halves going to
    // the even number: 2.5 gives 2, 3.5 gives 4 and 10.5 gives 10.
    for (const auto [free, dropped] : {std::pair{10, 0}, {11, 1}, {25, 2}, {35, 4}, {105, 10}}) {
        Stock(free);
        pool.Tick(kWholePeriod - 1);
        EXPECT_EQ(pool.freeCount(), free);
        pool.Tick(1);
        EXPECT_EQ(pool.freeCount(), free - dropped);
    }
}

TEST_F(SimplePoolTest, TrimsOnlyWhatWentUnusedOldestFirst)
{
    Stock(100);
    // With 97 of 100 lent at once, three tokens were never needed. That is less than the tenth,
    // 10, so only those three go, and they are the oldest because lending starts from the latest.
    std::vector<Shared<Token>> inUse(97);
    std::ranges::generate(inUse, &SimpleObjectPool<Token>::Allocate);
    std::ranges::for_each(inUse, &SimpleObjectPool<Token>::Free);
    pool.Tick(kWholePeriod);
    EXPECT_THAT(Token::released, ElementsAre(0, 1, 2));
}

TEST_F(SimplePoolTest, ComplainsOfATypeWithoutACreateFunction)
{
    // Each local type has a pool of its own, so the complaint about one does not use up the
    // other's.
    struct Bare {};
    EXPECT_TRUE(SimpleObjectPool<Bare>::Allocate());
    EXPECT_TRUE(log.errors().empty()) << "outside debug mode it is a warning";
    EXPECT_EQ(log.Take("you should specify a ctor for this pool"), 1);

    UDebug::SetEnable(true);
    struct Plain {};
    EXPECT_TRUE(SimpleObjectPool<Plain>::Allocate());
    EXPECT_EQ(log.errors().size(), 1) << "and in debug mode an error";
    EXPECT_EQ(log.Take("you should specify a ctor for this pool"), 1);
}

TEST_F(SimplePoolTest, PooledListsComeBackEmptyWithTheirStorage)
{
    auto list = SimpleListPool<int32_t>::Allocate();
    ListExtra::Resize(*list, 100);
    SimpleListPool<int32_t>::Free(list);
    list = SimpleListPool<int32_t>::Allocate();
    EXPECT_TRUE(list->empty());
    EXPECT_EQ(list->Capacity(), 100);
}

TEST_F(SimplePoolTest, TheSweeperVisitsOnePoolAFrameOrTicksThemAll)
{
    // Static because the registered functions capture nothing and stay registered after the test.
    static std::vector<int32_t> swept;
    static std::vector<int32_t> ticked;
    SimplePoolSweeper::Register({.sweep = [](int32_t frame) { swept.push_back(frame); }});
    SimplePoolSweeper::Register({.tick = [](int32_t frame) { ticked.push_back(frame); }});
    Stock(30);
    for (int32_t frame = 0; swept.size() < 2; ++frame) {
        SimplePoolSweeper::Sweep(frame);
    }
    // The five standard block pools come first, and the ticked one last.
    EXPECT_GE(swept[0], 6);
    // Visits go round by frame number. With one pool behind it, a pool at index i is one of i + 2,
    // so it is visited at frame i and again at i + i + 2.
    EXPECT_EQ(swept[1], 2 * swept[0] + 2);
    EXPECT_TRUE(ticked.empty());
    // A negative frame runs the tick functions, which the ordinary rounds above passed over.
    SimplePoolSweeper::Sweep(-1);
    EXPECT_THAT(ticked, ElementsAre(-1));

    // Enough rounds to take the 30 tokens down to the minimum, where trimming stops.
    for (int32_t frame = 1000; frame < 3000; ++frame) {
        SimplePoolSweeper::Sweep(frame);
    }
    EXPECT_EQ(pool.freeCount(), 10);
}

TEST_F(SimplePoolTest, SettingsComeFromTheConfigurationWhereAMissingKeyIsZero)
{
    ConfigFile config;
    ASSERT_TRUE(config.LoadFromXml(folder.Write("Config.xml", R"(
        <config><node nodeType="childNode" name="Root"><node nodeType="childNode" name="SimplePool">
            <properties nodeType="nodeProperty">
                <property name="sweepInterval" type="float" value="30"/>
                <property name="minPoolSize" type="int" value="4"/>
            </properties>
        </node></node></config>)")));

    SimplePoolSettings settings;
    settings.ReadFromConfig(nullptr);
    EXPECT_EQ(settings.minPoolSize, 10);
    settings.ReadFromConfig(&config);
    EXPECT_EQ(settings.sweepInterval, 30);
    EXPECT_EQ(settings.trimPercent, 0);
    // The missing key makes the share zero, yet one object goes, because 5 is above the minimum of
    // 4.
    EXPECT_EQ(settings.TrimCount(5, 5), 1);
    settings.trimPercent = 1.5F;
    EXPECT_EQ(settings.TrimCount(12, 20), 0) << "never more than the pool holds";
    // Reading must leave the configuration at the path where it found it.
    EXPECT_EQ(config.currentPath(), "");
}

TEST(SimplePoolDebugger, SumsAndPrintsItsSamplers)
{
    SimplePoolDebugger::Register([] { return PoolSample{.PoolName = "Timer", .TotalCreate = 5, .TotalDestory = 7}; });
    SimplePoolDebugger::Register([] { return PoolSample{.PoolName = "Node", .TotalCreate = 9, .SpareCurrent = 4}; });
    // A pool's count is what it created less what it destroyed: 5 - 7 = -2 for the first, and 9
    // for the second, which sum to 7.
    EXPECT_EQ(SimplePoolDebugger::GetTotalCount(), 7);
    EXPECT_EQ(SimplePoolDebugger::GetTotalSpareCount(), 4);
    EXPECT_EQ(SimplePoolDebugger::GetPoolsInfo(),
              "Dump SimplePool begin:\nTimer count = -2\nNode count = 9\nDump SimplePool end.\n");
}

TEST(BlockPool, LendsPowersOfTwoAndTakesOnlyThoseBack)
{
    BlockPool<uint16_t> pool;
    const int64_t allocatedBefore = MemoryHelper::TotalAllocated;
    std::vector<uint16_t> block = pool.Allocate(100);
    ASSERT_EQ(block.size(), 128);
    // The first request for a size makes 32 blocks ahead, here of 128 elements of 2 bytes.
    EXPECT_EQ(MemoryHelper::TotalAllocated - allocatedBefore, 32 * 128 * 2);
    block[5] = 77;
    EXPECT_TRUE(pool.Free(block));
    EXPECT_TRUE(block.empty());
    // 65 also rounds up to 128, so the block just returned comes back, with its contents not
    // cleared.
    EXPECT_EQ(pool.Allocate(65)[5], 77);

    block.resize(100);
    // 100 is no power of two, so the block is refused and stays with the caller. The 8192 below is
    // refused too, but that block is given up and leaves the vector empty.
    EXPECT_FALSE(pool.Free(block));
    EXPECT_EQ(block.size(), 100);
    block.resize(8192);
    EXPECT_FALSE(pool.Free(block));
    EXPECT_TRUE(block.empty());
    EXPECT_EQ(pool.TryGet(8192), nullptr);
    EXPECT_TRUE(pool.Allocate(-3).empty());
    // Rounding this up would need 2 to the power 31, which an int32_t cannot hold.
    EXPECT_THROW(pool.Allocate((1 << 30) + 1), std::overflow_error);

    // A size past those the pool knows of has one block made ahead of need, the one lent.
    const int64_t allocatedBeforeLarge = MemoryHelper::TotalAllocated;
    const std::vector<uint16_t> large = pool.Allocate(5000);
    ASSERT_EQ(large.size(), 8192);
    EXPECT_EQ(MemoryHelper::TotalAllocated - allocatedBeforeLarge, 8192 * 2);
}

TEST(BlockPool, SweepsOneSizeAtATimeDownToTwiceItsReadyBlocks)
{
    constexpr int32_t kBlockBytes = 2048 + sizeof(void*);
    BlockPool<uint8_t> pool;
    pool.Allocate(2048);
    pool.Allocate(1);
    for (int32_t i = 0; i < 9; ++i) {
        pool.TryGet(2048)->Free(std::vector<uint8_t>(2048));
    }
    std::vector<float> ownSweeps;
    pool.TryGet(1)->SetSweeper([&ownSweeps](float dt) { ownSweeps.push_back(dt); });

    std::vector<int32_t> freeCounts;
    for (int32_t frame = 0; frame < 7; ++frame) {
        pool.Sweep(frame);
        // The few small blocks of size 1 add less than one large block, and the integer division
        // drops them.
        freeCounts.push_back(pool.GetTotalSize() / kBlockBytes);
    }
    // Two sizes are in use, so they take turns: even frames trim the large blocks, by less each
    // time until 4 remain, and odd frames go to the sweeper set for size 1.
    EXPECT_THAT(freeCounts, ElementsAre(7, 7, 5, 5, 4, 4, 4));
    EXPECT_THAT(ownSweeps, ElementsAre(1, 3, 5));
}

} // namespace
} // namespace OrvenKit
