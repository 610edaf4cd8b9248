#include "devserver/wire/ActivityWire.h"
#include "devserver/wire/GoldTreeWire.h"
#include "devserver/wire/PetWire.h"

#include <gtest/gtest.h>

using namespace DevServer::Wire;

namespace {

// Each field holds a value of its own, so that one copied from the wrong place shows.

TEST(AnswerTo, CopiesWhatTheAnswerRepeatsOfATrackedRequestAndTakesTheRest)
{
    const G2U_PetSlotResult answer = AnswerTo(U2G_PetSlot{.cfgId = 31, .pos = 2}, {.skillGroupId = 78, .result = -3});
    EXPECT_EQ(answer.cfgId, 31);
    EXPECT_EQ(answer.pos, 2);
    EXPECT_EQ(answer.skillGroupId, 78);
    EXPECT_EQ(answer.result, -3);
}

TEST(AnswerTo, CopiesWhatTheAnswerRepeatsOfAnUntrackedRequest)
{
    const G2U_ActivityTaskGetResult answer = AnswerTo(U2G_ActivityTaskGet{.type = 2, .id = 41, .cfgId = 4107}, -2);
    EXPECT_EQ(answer.type, 2);
    EXPECT_EQ(answer.id, 41);
    EXPECT_EQ(answer.cfgId, 4107);
    EXPECT_EQ(answer.result, -2);
}

TEST(AnswerTo, GivesWhatAnAnswerThatRepeatsNothingHolds)
{
    // The request's count is another field than the answer's, though both count the shakes.
    const G2U_GoldShakeResult answer = AnswerTo(U2G_GoldShake{.count = 4}, {.nowCount = 5, .result = -1});
    EXPECT_EQ(answer.nowCount, 5);
    EXPECT_EQ(answer.result, -1);
}

} // namespace
