// The refusals that answers carry: each that the server can send shows a tip whose text the sample game holds.

#include "game/messages/AllMessages.h"
#include "game/tables/runtime/Row.h"
#include "game/tables/system/Language.h"
#include "support/game/Tables.h"
#include "support/kit/KitTest.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>

using namespace TansyGame;

namespace {

struct ResultTips : Testing::KitTest {
    void SetUp() override
    {
        Testing::KitTest::SetUp();
        Testing::LoadSampleTables();
    }
};

bool HasText(int32_t id)
{
    return static_cast<bool>(DBConfig::Language::Get(id));
}

/// Whether the tip's text reads the words in Chinese, for a tip of fixed words.
bool ReadsItsWords(const ResultTip& each)
{
    const DBConfig::Row<DBConfig::Language> text = DBConfig::Language::Get(each.tip);
    return !each.isTipText || (text && text->Cn == each.logged);
}

/// Names every refusal of `Results` whose tip has no text or whose fixed words are not its text, and a tip for other
/// results without text. A refusal without a tip is one that its answer's client only logs; the schema says so of it in
/// so many words.
template <class Results>
std::string FaultsOf(std::string_view name)
{
    std::string faults;
    for (const ResultTip& each : Results::kTips) {
        if (each.tip != 0 && !HasText(each.tip)) {
            faults +=
                std::string(name) + " " + std::to_string(each.result) + " shows " + std::to_string(each.tip) + "\n";
        }
        if (!ReadsItsWords(each)) {
            faults += std::string(name) + " " + std::to_string(each.result) + " is not its words\n";
        }
        if (Results::TipOf(each.result) != each.tip) {
            faults += std::string(name) + " " + std::to_string(each.result) + " is named twice\n";
        }
    }
    if (const int32_t other = Results::TipOf(0); other != 0 && !HasText(other)) {
        faults += std::string(name) + " shows " + std::to_string(other) + " for any other result\n";
    }
    return faults;
}

TEST_F(ResultTips, EveryRefusalShowsATipThatTheTextsHold)
{
    std::string faults;
    int32_t refusals = 0;
#define RESULTS(name)                                                                                                  \
    faults += FaultsOf<Msg::name>(#name);                                                                              \
    refusals += static_cast<int32_t>(std::size(Msg::name::kTips));
#include "game/messages/ResultsList.inc"
#undef RESULTS
    EXPECT_EQ(faults, "");
    EXPECT_GT(refusals, 0);
}

/// The refusals of `Results` that show a tip another of its refusals shows too, a line for each pair.
template <class Results>
std::string SharedTipsOf(std::string_view name)
{
    std::string shared;
    const std::span<const ResultTip> tips = Results::kTips;
    for (size_t first = 0; first < tips.size(); ++first) {
        for (size_t second = first + 1; second < tips.size(); ++second) {
            if (tips[first].tip != 0 && tips[first].tip == tips[second].tip) {
                shared += std::string(name) + " " + std::to_string(tips[first].result) + " " +
                          std::to_string(tips[second].result) + "\n";
            }
        }
    }
    return shared;
}

// Refusals that ask different things of the player say different words; the few that share a tip leave the player
// the same thing to do: type another code, choose other pieces, end the battle, find more to pay, sign in again (a
// login's failure shows its code with the words).
TEST_F(ResultTips, TwoRefusalsOfAMessageShareATipOnlyWhereThePlayerIsToldTheSame)
{
    std::string shared;
#define RESULTS(name) shared += SharedTipsOf<Msg::name>(#name);
#include "game/messages/ResultsList.inc"
#undef RESULTS
    EXPECT_EQ(shared, "EquipMixRefusal -1 -2\n"
                      "LoginRefusal -1 -5\n"
                      "LoginRefusal -1 -8\n"
                      "LoginRefusal -5 -8\n"
                      "ActivationCodeRefusal -1 -2\n"
                      "ReviveRefusal -3 -6\n"
                      "ReviveRefusal -4 -5\n");
}

TEST_F(ResultTips, ARefusalShowsItsOwnTipAndAnUnnamedOneTheOtherOrNone)
{
    struct Case {
        int32_t tip, expected;
    };
    for (const Case& c :
         {Case{Msg::ArenaBeginRefusal::TipOf(Msg::ArenaBeginRefusal::kSettling), 1010293},
          Case{Msg::ArenaBeginRefusal::TipOf(-6), 1010294}, Case{Msg::ArenaBeginRefusal::TipOf(7), 1010294},
          Case{Msg::ArenaFundRefusal::TipOf(Msg::ArenaFundRefusal::kFundNotHeld), 1010148},
          Case{Msg::ArenaFundRefusal::TipOf(-7), 0}}) {
        EXPECT_EQ(c.tip, c.expected);
    }
}

} // namespace
