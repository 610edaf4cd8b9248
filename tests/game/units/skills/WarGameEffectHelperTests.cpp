#include "devserver/wire/WarGameWire.h"
#include "engine/core/Random.h"
#include "game/features/ManagerTest.h"
#include "game/features/stages/NetWarGame.h"
#include "game/tables/WarGameEffect.h"
#include "game/units/skills/WarGameEffectHelper.h"
#include "support/game/Tables.h"

#include <algorithm>
#include <vector>

namespace TansyGame {
namespace {

using Numbers = std::vector<int32_t>;
namespace Wire = DevServer::Wire;

// 1 may be taken once and has been; 2 appears from wave 3; 3 and 4 weigh 10 each; 5 weighs nothing.
class WarGameEffects : public Testing::ManagerTest {
protected:
    WarGameEffects()
    {
        Testing::LoadTables(
            {{"WarGameEffect", "id,max,wava,weight\n1,1,1,10\n2,2,3,10\n3,5,1,10\n4,5,1,10\n5,5,1,0\n6,0,1,10"}});
        NetWarGame::Create();
        Receive(Wire::G2U_WarInfo{.effectId = {1}});
        helper().Init();
    }
    ~WarGameEffects() override
    {
        WarGameEffectHelper::Destroy();
        NetWarGame::Destroy();
    }

    static WarGameEffectHelper& helper() { return WarGameEffectHelper::sharedInstance(); }
    static Numbers Offer()
    {
        Numbers ids;
        for (const Row<DBConfig::WarGameEffect>& effect : helper().GetEffects()) {
            ids.push_back(effect->id);
        }
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

TEST_F(WarGameEffects, OffersOnlyWhatTheWaveAndThePicksAllow)
{
    for (int32_t round = 0; round < 30; ++round) {
        helper().RandomEffect(2);
        const Numbers offer = Offer();
        // Three draws from 3, 4 and 5 (totals 10, 20, 20); 5 is never drawn, and a draw of the whole total is lost.
        EXPECT_LE(offer.size(), 2u);
        for (const int32_t id : offer) {
            EXPECT_TRUE(id == 3 || id == 4) << id;
        }
    }
    bool waveThreeSeen = false;
    for (int32_t round = 0; round < 40 && !waveThreeSeen; ++round) {
        helper().RandomEffect(3);
        const Numbers offer = Offer();
        waveThreeSeen = std::find(offer.begin(), offer.end(), 2) != offer.end();
    }
    EXPECT_TRUE(waveThreeSeen);

    // From wave 3, four are there to draw, one of no weight: an offer holds three at most, and three are seen.
    size_t most = 0;
    for (int32_t round = 0; round < 40; ++round) {
        helper().RandomEffect(3);
        most = std::max(most, Offer().size());
    }
    EXPECT_EQ(most, 3u);
}

TEST_F(WarGameEffects, ADrawOfTheWholeTotalOffersNothing)
{
    // With 1, 3 and 4 taken to their limit (a record replaces the counts), the pool on wave 1 is 5 alone, of weight 0;
    // 6 may never be taken.
    Receive(Wire::G2U_WarInfo{.effectId = {1, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4}});
    helper().RandomEffect(1);
    EXPECT_TRUE(Offer().empty()) << "weights of 0 offer nothing";

    // 3 alone: totals {10}; a draw in [0, 10] gives 3 unless it is 10.
    Receive(Wire::G2U_WarInfo{.effectId = {4, 4, 4, 4, 4}});
    Testing::LoadTables({{"WarGameEffect", "id,max,wava,weight\n3,5,1,10\n4,5,1,10"}});
    for (const uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u}) {
        SCOPED_TRACE(seed);
        Engine::Random::Global().Seed(seed);
        const int32_t a = Engine::Random(seed).Range(0, 11);
        helper().RandomEffect(1);
        EXPECT_EQ(Offer(), a < 10 ? Numbers{3} : Numbers{});
    }
}

TEST_F(WarGameEffects, AReRollPutsTheOfferBackFirst)
{
    Testing::LoadTables({{"WarGameEffect", "id,max,wava,weight\n3,5,1,10\n4,5,1,10"}});
    helper().RandomEffect(1);
    for (int32_t round = 1; round <= 5; ++round) {
        helper().RefreshEffect();
        EXPECT_EQ(helper().refreshCount(), round);
        EXPECT_LE(Offer().size(), 2u);
    }
    // The effects offered before can come again.
    bool bothSeen = false;
    for (int32_t round = 0; round < 40 && !bothSeen; ++round) {
        helper().RefreshEffect();
        bothSeen = Offer() == Numbers{3, 4};
    }
    EXPECT_TRUE(bothSeen);
    helper().Init();
    EXPECT_EQ(helper().refreshCount(), 0);
    EXPECT_TRUE(Offer().empty());
}

} // namespace
} // namespace TansyGame
