// The refusals that answers carry: each that the server can send shows a tip whose text the sample game holds.

#include "game/messages/AllMessages.h"
#include "game/tables/runtime/Row.h"
#include "game/tables/system/Language.h"
#include "support/game/Tables.h"
#include "support/kit/KitTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <vector>

using namespace TansyGame;

namespace {

// Fixture for the tests that look texts up. The tests that read Language rows need the sample
// tables, so they use TEST_F with this fixture; the hand-written list is compared by id alone and
// does without it.
struct ResultTips : Testing::KitTest {
    void SetUp() override
    {
        // This override replaces the base method, so the base's own set-up has to be called by
        // hand, and it comes before the tables are loaded.
        Testing::KitTest::SetUp();
        // HasText and ReadsItsWords look their rows up in these tables. Without them the lookups
        // would have no sample texts to find.
        Testing::LoadSampleTables();
    }
};

// Asks only whether a row for the id is there. What the row says is compared in ReadsItsWords.
bool HasText(int32_t id)
{
    return static_cast<bool>(DBConfig::Language::Get(id));
}

/// Whether the tip's text reads the words in Chinese, for a tip of fixed words.
bool ReadsItsWords(const ResultTip& each)
{
    const DBConfig::Row<DBConfig::Language> text = DBConfig::Language::Get(each.tip);
    // A tip not marked isTipText passes whatever its row holds. A marked one needs a row, tested
    // before text->Cn is read, and that column must equal the logged words exactly. A marked tip
    // without a row therefore fails here as well, and FaultsOf then writes two lines for the one
    // refusal.
    return !each.isTipText || (text && text->Cn == each.logged);
}

/// Names every refusal of `Results` whose tip has no text or whose fixed words are not its text, and a tip for other
/// results without text. A refusal without a tip is one that its answer's client only logs; the schema says so of it in
/// so many words.
template <class Results>
std::string FaultsOf(std::string_view name)
{
    // Faults are gathered as text, one line each, instead of failing at the first, so that a
    // single run names all of them and an empty string means none.
    std::string faults;
    for (const ResultTip& each : Results::kTips) {
        // A tip of 0 stands for a refusal that is only logged, so it has no text to look for.
        // Other ids must be found: a missing row for GuildJoinRefusal's -2 would add
        // "GuildJoinRefusal -2 shows 3706128".
        if (each.tip != 0 && !HasText(each.tip)) {
            faults +=
                std::string(name) + " " + std::to_string(each.result) + " shows " + std::to_string(each.tip) + "\n";
        }
        if (!ReadsItsWords(each)) {
            faults += std::string(name) + " " + std::to_string(each.result) + " is not its words\n";
        }
        // Looks the entry up again by its own result. If two entries carried the same result with
        // different tips, TipOf could answer with just one of them, and the entry that it passes
        // over would be reported here. Two entries alike in both result and tip are not noticed.
        if (Results::TipOf(each.result) != each.tip) {
            faults += std::string(name) + " " + std::to_string(each.result) + " is named twice\n";
        }
    }
    // Asks with 0, which is none of the results in the hand-written list, so the answer is the tip
    // for results without an entry. For KickOutReason that is 1010161, which must have a text; for
    // a table without such a tip it is 0, and there is nothing to check.
    if (const int32_t other = Results::TipOf(0); other != 0 && !HasText(other)) {
        faults += std::string(name) + " shows " + std::to_string(other) + " for any other result\n";
    }
    return faults;
}

TEST_F(ResultTips, EveryRefusalShowsATipThatTheTextsHold)
{
    std::string faults;
    // Counts the entries seen over all the tables, for the check at the end of the test.
    int32_t refusals = 0;
// The list names the tables as RESULTS(name), and this macro decides what is done with each. It
// has to be defined before the include and undefined after it, because the tests below include the
// same list with other bodies. Here name serves twice: as the type Msg::name, and as the text
// #name that starts each fault's line.
#define RESULTS(name)                                                                                                  \
    faults += FaultsOf<Msg::name>(#name);                                                                              \
    refusals += static_cast<int32_t>(std::size(Msg::name::kTips));
#include "game/messages/ResultsList.inc"
#undef RESULTS
    EXPECT_EQ(faults, "");
    // With an empty list the loop would find no faults and the check above would pass without
    // having looked at anything. This makes sure that at least one refusal was seen.
    EXPECT_GT(refusals, 0);
}

/// The refusals of `Results` that show a tip another of its refusals shows too, a line for each pair.
template <class Results>
std::string SharedTipsOf(std::string_view name)
{
    std::string shared;
    // A view of the table's entries, which gives the two loops a size and an index without copying
    // them.
    const std::span<const ResultTip> tips = Results::kTips;
    for (size_t first = 0; first < tips.size(); ++first) {
        // Starting one past first gives each pair once and never sets an entry against itself.
        // Three entries with the same tip make three pairs: LoginRefusal's -1, -5 and -8 all show
        // 1010160 and give "-1 -5", "-1 -8" and "-5 -8".
        for (size_t second = first + 1; second < tips.size(); ++second) {
            // Refusals that are only logged all have the tip 0, which is no shared text, so they
            // are left out. The tip for unnamed results is not looked at either, since it is no
            // entry of kTips: ArenaDefenceRefusal shows 1010288 both for -1 and for other results,
            // yet makes no pair.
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
    // The expected text is exact, so a new shared tip fails the test, and so does one that is no
    // longer shared. Its order matters too: tables come in the order of the list, and pairs in the
    // order of kTips within a table. ReviveRefusal gives -3 -6 first, by 1010107, and then -4 -5,
    // by 1010104. Moving tables or entries about means moving these lines.
    EXPECT_EQ(shared, "EquipMixRefusal -1 -2\n"
                      "LoginRefusal -1 -5\n"
                      "LoginRefusal -1 -8\n"
                      "LoginRefusal -5 -8\n"
                      "ActivationCodeRefusal -1 -2\n"
                      "ReviveRefusal -3 -6\n"
                      "ReviveRefusal -4 -5\n");
}

// Checks TipOf directly on two tables that treat unnamed results differently: one has a tip for
// them, the other answers 0.
TEST_F(ResultTips, ARefusalShowsItsOwnTipAndAnUnnamedOneTheOtherOrNone)
{
    struct Case {
        int32_t tip, expected;
    };
    // ArenaBeginRefusal names -1 to -5, so -6, one past the last, and the positive 7 both get its
    // tip for other results, 1010294. ArenaFundRefusal names -1 to -6 and has no such tip, so -7
    // gives 0. Each element spells out Case because a braced list in a range-based for needs
    // elements of one type.
    for (const Case& c :
         {Case{Msg::ArenaBeginRefusal::TipOf(Msg::ArenaBeginRefusal::kSettling), 1010293},
          Case{Msg::ArenaBeginRefusal::TipOf(-6), 1010294}, Case{Msg::ArenaBeginRefusal::TipOf(7), 1010294},
          Case{Msg::ArenaFundRefusal::TipOf(Msg::ArenaFundRefusal::kFundNotHeld), 1010148},
          Case{Msg::ArenaFundRefusal::TipOf(-7), 0}}) {
        EXPECT_EQ(c.tip, c.expected);
    }
}

/// A refusal's result, and the tip that the player reads for it (`kNone`: the refusal is only logged).
struct Said {
    // Held in eight bits, so a result lies between -128 and 127. The entries are brace-initialised
    // from constants, and one outside that range does not compile.
    int8_t result;
    int32_t tip;
};

// The same 0 that kTips holds for a refusal without a tip, so the two can be compared directly.
constexpr int32_t kNone = 0;
/// A result that no message names.
constexpr int8_t kUnnamed = -99;

/// The refusals of one `results` table, each with its tip, and the tip of any result not named.
struct Refusals {
    // The table's name as the list of results spells it, for it is matched against #name. It is a
    // view, so it must refer to text that outlives it, as the string literals below do.
    std::string_view table;
    std::vector<Said> said;
    // Left out of an entry, this is kNone, which states that an unnamed result shows no tip. It is
    // compared like the others, so a table that has such a tip must give it here.
    int32_t otherwise = kNone;
};

/// Which tip each refusal shows, written down by hand from what each answer's handler tells the player, so that a tip
/// moved to a neighbour's id, dropped or given to a refusal that is only logged is found.
const std::vector<Refusals>& ToldTips()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // good. Tables are found by name and results by value, so neither needs an order, and results
    // may have gaps, as in LoginRefusal's -1, -5, -6 and -8. A refusal that is only logged still
    // needs its entry, with kNone. A new table in the list of results needs a row here, or the
    // last check of the test below fails.
    static const std::vector<Refusals> told = {
        {"ActivityTaskRefusal", {{-1, 1010008}, {-2, 1010013}, {-3, 1010010}, {-4, 1010009}, {-5, 1010011}}},
        {"ActivitySignInRefusal", {{-1, 1010012}, {-2, 1010013}, {-3, 1010014}, {-4, 1010015}, {-5, 1010016}}},
        {"ActivityShopRefusal",
         {{-1, 1010057}, {-2, 1010052}, {-3, 1010048}, {-4, 1010047}, {-5, 1010055}, {-6, 1010060}}},
        {"ActivityFundRefusal",
         {{-1, 1010149}, {-2, 1010148}, {-3, 1010150}, {-4, 1010151}, {-5, 1010152}, {-6, 1010153}}},
        {"ActivityTvRefusal", {{-1, 1010122}, {-2, 1010148}, {-3, 1010163}, {-4, 1000066}, {-5, 1010152}}},
        {"ArenaBeginRefusal", {{-1, 1010289}, {-2, 1010290}, {-3, 1010291}, {-4, 1010292}, {-5, 1010293}}, 1010294},
        {"BossRushBeginRefusal",
         {{-1, 1010212}, {-2, 1010213}, {-3, 1010214}, {-4, 1010215}, {-5, 1010216}, {-6, 1010217}, {-7, 1010218}}},
        {"CollectionActiveRefusal", {{-1, 1010181}, {-2, 1010182}, {-3, 1010183}}},
        {"CollectionLevelRefusal", {{-1, 1010184}, {-2, 1010185}, {-3, 1010186}, {-4, 1010187}, {-5, 1010188}}},
        {"CollectionStarRefusal", {{-1, 1010189}, {-2, 1010190}, {-3, 1010191}, {-4, 1010192}, {-5, 1010193}}},
        {"CompetitionSignUpRefusal",
         {{-1, 1010194}, {-2, 1010195}, {-3, 1010196}, {-4, 1010197}, {-5, 1010198}, {-6, 1010199}}},
        {"CompetitionRewardRefusal",
         {{-1, 1010200},
          {-2, 1010201},
          {-3, 1010202},
          {-4, 1010203},
          {-5, 1010204},
          {-6, 1010205},
          {-7, 1010206},
          {-8, 1010207},
          {-9, 1010208}}},
        {"GachaRefusal", {{-1, 1010023}, {-2, 1010024}, {-3, 1010025}, {-4, 1010026}, {-5, 1010027}, {-6, 1010028}}},
        {"GuildCreateRefusal", {{-1, 1010219}, {-2, 1010220}, {-3, 1010221}, {-4, 1010222}}},
        {"EquipRefusal", {{-1, 1010029}, {-2, 1010030}, {-3, 1010093}}},
        {"EquipLevelRefusal",
         {{-1, 1010029}, {-2, 1010030}, {-3, 1010031}, {-4, 1010032}, {-5, 1010033}, {-6, 1010034}}},
        {"EquipResetRefusal", {{-1, 1010035}, {-2, 1010036}, {-3, 1010037}, {-4, 1010038}}},
        {"EquipMixRefusal",
         {{-1, 1010094}, {-2, 1010094}, {-3, 1010095}, {-4, 1010096}, {-5, 1010097}, {-6, 1010098}, {-7, 1010100}}},
        {"EquipBreakRefusal", {{-1, 1010035}, {-2, 1010036}, {-3, 1010101}, {-4, 1010037}, {-5, 1010066}}},
        {"FortifyRefusal", {{-1, kNone}, {-2, kNone}, {-3, 1010240}}},
        {"LanternRefusal",
         {{-1, 1010235},
          {-2, 1010236},
          {-3, 1010237},
          {-4, 1010238},
          {-5, 1010239},
          {-6, 1010240},
          {-7, 1010241},
          {-8, 1010242},
          {-9, 1010243}}},
        {"LanternRewardRefusal",
         {{-1, 1010244}, {-2, 1010245}, {-3, 1010246}, {-4, 1010247}, {-5, 1010248}, {-6, 1010249}, {-11, 1010250}}},
        {"DrawMilestoneRefusal",
         {{-1, 1010251},
          {-2, 1010252},
          {-3, 1010253},
          {-4, 1010254},
          {-5, 1010255},
          {-6, 1010256},
          {-7, 1010257},
          {-8, 1010258}}},
        {"DailyChallengeBoxRefusal",
         {{-1, 1010154}, {-2, 1010155}, {-3, 1010156}, {-4, 1010157}, {-5, 1010158}, {-6, 1010159}}},
        {"TalentRefusal", {{-1, 1010087}, {-2, 1010088}, {-3, 1010089}, {-4, 1010090}}},
        {"TowerSweepRefusal", {{-1, 1010226}, {-2, kNone}, {-3, 1010227}, {-4, kNone}}},
        {"TowerBeginRefusal", {{-1, 1010223}, {-2, 1010224}, {-3, kNone}, {-4, 1010225}}},
        {"WarBeginRefusal", {{-1, kNone}, {-2, 1000544}, {-3, kNone}}},
        {"ArenaDefenceRefusal", {{-1, 1010288}}, 1010288},
        {"EquipFastMixRefusal", {{-1, 1010109}}, 1010109},
        {"MedalUpgradeRefusal", {{-1, 1010259}, {-2, 1010260}, {-3, 1010261}}},
        {"MedalCondRefusal", {{-1, kNone}, {-2, kNone}, {-3, kNone}}},
        {"StageChallengeBeginRefusal", {{-1, 1010070}, {-2, 1010072}}},
        {"StageChallengeEndRefusal", {{-1, 1010067}, {-2, 1010068}, {-3, 1010069}}},
        {"StageChallengeRewardRefusal", {{-1, 1010078}, {-2, 1010079}, {-3, 1010080}, {-4, 1010081}}},
        {"DailyChallengeBeginRefusal", {{-1, 1010067}, {-2, 1010086}, {-3, 1010019}, {-4, 1010073}}},
        {"DailyChallengeEndRefusal", {{-11, 1010067}, {-12, 1010068}, {-13, 1010069}, {-14, 1010103}}},
        {"DailyChallengeResetRefusal", {{-1, kNone}, {-2, kNone}, {-3, kNone}}},
        {"DailyStageBeginRefusal", {{-1, 1010067}, {-2, 1010086}, {-3, 1010019}}},
        {"DailyStageEndRefusal", {{-11, 1010067}, {-12, 1010068}, {-13, 1010069}}},
        {"StageAwardRefusal", {{-1, 1010064}, {-2, 1010065}, {-3, 1010066}}},
        {"PatrolRefusal", {{-1, 1010061}, {-2, 1010062}, {-3, 1010063}}},
        {"QuickPatrolRefusal", {{-1, 1010074}, {-2, 1010075}, {-3, 1010076}, {-4, 1010077}}},
        {"ReviveRefusal", {{-1, 1010105}, {-2, 1010106}, {-3, 1010107}, {-4, 1010104}, {-5, 1010104}, {-6, 1010107}}},
        {"MainTaskRefusal", {{-1, 1010178}, {-2, 1010179}, {-3, 1010180}}},
        {"TowerEndRefusal", {{-11, kNone}, {-12, kNone}, {-13, kNone}}},
        {"WarSweepRefusal", {{-1, kNone}, {-2, kNone}, {-3, kNone}}},
        {"TrialRefusal", {{-11, kNone}, {-12, kNone}}},
        {"SignInBoxRefusal", {{-1, kNone}, {-2, kNone}, {-3, kNone}}},
        {"GmRefusal", {{-1, kNone}, {-2, kNone}}},
        {"HeadRefusal", {{-1, kNone}}},
        {"BossRushRewardRefusal", {{-1, kNone}, {-2, kNone}, {-3, kNone}}},
        {"GuildEnergyAskRefusal", {{-1, kNone}, {-2, kNone}, {-3, kNone}}},
        {"GuildTaskRefusal", {{-1, kNone}, {-2, kNone}, {-3, kNone}, {-4, kNone}}},
        {"ItemUseRefusal", {{-1, kNone}, {-2, kNone}, {-3, kNone}}},
        {"ItemSelectRefusal", {{-1, kNone}, {-2, kNone}, {-3, kNone}}},
        {"FollowRewardRefusal", {{-1, kNone}}},
        {"BindTokenRefusal", {{-1, kNone}}},
        {"LeaderEvolutionRefusal", {{-1, kNone}, {-2, kNone}, {-3, kNone}, {-4, kNone}, {-5, kNone}}},
        {"TaskRefusal", {{-1, kNone}, {-2, kNone}, {-3, kNone}}},
        {"LoginRefusal", {{-1, 1010160}, {-5, 1010160}, {-6, 1010162}, {-8, 1010160}}, 1010160},
        {"ReconnectRefusal", {{-1, kNone}, {-2, kNone}, {-3, kNone}, {-4, 1010128}}, 1010128},
        {"ActivationCodeRefusal",
         {{-1, 1010134},
          {-2, 1010134},
          {-3, 1010137},
          {-4, 1010138},
          {-5, 1010136},
          {-6, 1010139},
          {-7, 1010140},
          {-8, 1010143},
          {-9, 1010141},
          {-10, 1010142}}},
        {"AchievementRefusal", {{-1, 1010008}, {-2, 1010009}, {-3, 1010010}, {-4, 1010011}}},
        {"ArenaTaskRefusal",
         {{-1, 1010295}, {-2, 1010296}, {-3, 1010297}, {-4, 1010298}, {-5, 1010299}, {-6, 1010300}}},
        {"ArenaFundRefusal",
         {{-1, 1010149}, {-2, 1010148}, {-3, 1010150}, {-4, 1010151}, {-5, 1010152}, {-6, 1010153}}},
        {"MonthlyCardRefusal", {{-1, 1010041}, {-2, 1010091}, {-3, 1010092}}},
        {"ShopRandomBuyRefusal",
         {{-1, 1010051}, {-2, 1010052}, {-3, 1010053}, {-4, 1010054}, {-5, 1010055}, {-6, 1010056}}},
        {"StageBeginRefusal", {{-1, 1010070}, {-2, 1010071}, {-3, 1010072}, {-4, 1010073}}},
        {"StageEndRefusal", {{-11, 1010067}, {-12, 1010068}, {-13, kNone}, {-14, kNone}}},
        {"GoldShakeRefusal", {{-1, kNone}, {-2, kNone}, {-3, kNone}}},
        {"GuildEnergyCollectRefusal", {{-1, kNone}, {-2, kNone}}},
        {"LeaderLevelRefusal", {{-1, kNone}, {-2, kNone}, {-3, kNone}}},
        {"LeaderSkillRefusal", {{-1, kNone}, {-2, kNone}, {-3, kNone}, {-4, kNone}}},
        {"LeaderSkillResetRefusal", {{-1, kNone}, {-2, kNone}}},
        {"RoleLeaderRefusal", {{-1, kNone}}},
        {"PartnerStarRefusal", {{-1, kNone}, {-2, kNone}, {-3, kNone}}},
        {"WarWaveRefusal", {{-1, kNone}, {-2, kNone}, {-3, kNone}}},
        {"WarEndRefusal", {{-1, kNone}}},
        // A pet's, a bond's and a partner's refusals are told in words; each is the text that holds them.
        {"PetActiveRefusal", {{-1, 1010315}, {-2, 1010316}, {-3, 1010317}}},
        {"PetLevelRefusal",
         {{-1, 1010315}, {-2, 1010318}, {-3, 1010319}, {-4, 1010320}, {-5, 1010317}, {-6, 1010321}, {-7, 1010322}}},
        {"PetBreakRefusal", {{-1, 1010315}, {-2, 1010318}, {-3, 1010319}, {-4, 1010320}, {-5, 1010317}, {-6, 1010322}}},
        {"PetSlotRefusal",
         {{-1, 1010315}, {-2, 1010318}, {-3, 1010323}, {-4, 1010324}, {-5, 1010317}, {-6, 1010325}, {-7, 1010326}}},
        {"PetSlotSaveRefusal", {{-1, 1010318}, {-2, 1010327}}},
        {"PetFactoryBeginRefusal", {{-1, 1010329}, {-2, 1010330}, {-3, 1010331}, {-4, 1010317}}},
        {"PetFactoryRefusal",
         {{-1, 1010329}, {-2, 1010332}, {-3, 1010333}, {-4, 1010334}, {-5, 1010335}, {-6, 1010336}}},
        {"PetUpRefusal", {{-1, 1010315}, {-2, 1010337}}},
        {"PetSlotLevelRefusal", {{-1, 1010315}, {-2, 1010318}, {-3, 1010320}, {-4, 1010328}, {-5, 1010317}}},
        {"CollectionBondRefusal", {{-1, 1010310}, {-2, 1010311}, {-3, 1010312}, {-4, 1010313}}},
        {"LeaderBondRefusal", {{-1, 1010310}, {-2, 1010311}, {-3, 1010312}, {-4, 1010313}}},
        {"PartnerBondRefusal", {{-1, 1010310}, {-2, 1010314}, {-3, 1010312}, {-4, 1010313}}},
        {"PartnerLevelRefusal", {{-1, 1010338}, {-2, 1010339}, {-3, 1010090}}},
        {"PartnerChallengeBeginRefusal", {{-1, 1010338}, {-2, 1010340}, {-3, 1010341}}},
        {"PartnerChallengeEndRefusal", {{-11, 1010338}, {-12, 1010340}, {-13, 1010341}, {-14, 1010342}}},
        // Refusals once only logged that now say why, and tips whose words read as what the player is to do.
        {"SignInDayRefusal", {{-1, kNone}, {-2, 1010056}}},
        {"LoopTaskRefusal",
         {{-1, kNone}, {-2, kNone}, {-3, kNone}, {-4, kNone}, {-5, 1010273}, {-6, 1010274}, {-7, 1010056}}},
        {"LoopExchangeRefusal",
         {{-1, kNone}, {-2, kNone}, {-3, kNone}, {-4, kNone}, {-5, 1010232}, {-6, 1010233}, {-7, 1010056}}},
        {"ActivityBoxRefusal", {{-1, kNone}, {-3, kNone}, {-4, kNone}, {-5, 1010152}}},
        {"BossRushEndRefusal", {{-11, 1010067}}},
        {"EnergyBuyRefusal", {{-1, 1010356}, {-2, 1010357}}},
        {"ShopBuyRefusal", {{-1, 1010051}, {-2, 1010054}, {-3, 1010053}, {-4, 1010355}, {-5, 1010056}}},
        {"ShopBoxRefusal", {{-1, kNone}, {-2, kNone}, {-3, kNone}, {-5, 1010056}}},
        {"RenameRefusal", {{-1, 1010165}, {-2, 1010167}, {-3, 1010168}, {-4, 1010641}}},
        {"MainMenuRefusal", {{-1, 1010345}, {-2, 1010346}, {-3, 1010347}}},
        {"FreeRewardRefusal", {{-1, 1010057}, {-2, 1010047}, {-3, 1010055}, {-4, 1010056}}},
        {"OptionalItemSelectRefusal", {{-1, 1010051}, {-2, 1010054}, {-3, kNone}, {-4, 1010056}}},
        {"GuildJoinRefusal", {{-1, 1010219}, {-2, 3706128}, {-3, 3706129}, {-4, 3706130}, {-5, 3706131}}},
        {"GuildMemberRefusal", {{-1, 3706132}, {-2, 3706133}, {-3, 3706134}, {-4, 1010221}}},
        {"MailRefusal", {{-1, 3700218}}},
        {"MailCollectRefusal", {{-1, 3700218}, {-2, kNone}, {-3, 1010056}}},
        {"KickOutReason", {{-1, 1010269}, {-2, 1010270}, {-10, 1010271}}, 1010161},
    };
    return told;
}

/// Each difference between the tips that `Results` shows and those that `told` names for it.
template <class Results>
std::string DifferencesOf(std::string_view name, const Refusals& told)
{
    // The two sides are compared both ways, since either may hold a result that the other lacks;
    // the tip for unnamed results comes last.
    std::string differences;
    // Writes one difference as the table's name, the result and what is wrong with it. It appends
    // to differences by reference, so it must not outlive this call.
    const auto line = [&](int32_t result, std::string_view what) {
        differences += std::string(name) + " " + std::to_string(result) + " " + std::string(what) + "\n";
    };
    for (const ResultTip& each : Results::kTips) {
        // Finds the entry by its result alone, so that a wrong tip is told apart from a result
        // that is not listed.
        const auto said = std::ranges::find(told.said, each.result, &Said::result);
        // The end iterator refers to no entry, so this is settled before said->tip is read.
        if (said == told.said.end()) {
            line(each.result, "is not told");
        } else if (said->tip != each.tip) {
            // Names both ids, so that a mix-up of neighbours shows at once. Were
            // GuildJoinRefusal's -2 to show the tip of -3, the line would read "GuildJoinRefusal
            // -2 shows 3706129, not 3706128".
            line(each.result, "shows " + std::to_string(each.tip) + ", not " + std::to_string(said->tip));
        }
    }
    for (const Said& said : told.said) {
        // Asks Find whether the result is named, not TipOf for its tip. An entry dropped from a
        // table would give 0 from TipOf where there is no tip for other results, just like one
        // that is only logged, and an expected kNone could not tell the two apart.
        if (Results::Find(said.result) == nullptr) {
            line(said.result, "is no refusal");
        }
    }
    // The result -99 stands for all that the table does not name. ArenaBeginRefusal must answer
    // 1010294 here and GuildJoinRefusal 0. This finds a tip for other results that was added,
    // changed or lost, which the loops over named results cannot see.
    if (Results::TipOf(kUnnamed) != told.otherwise) {
        line(kUnnamed, "shows " + std::to_string(Results::TipOf(kUnnamed)) + ", not " + std::to_string(told.otherwise));
    }
    return differences;
}

// Compares ids only and looks no text up, so it is a plain TEST without the sample tables.
// GoogleTest wants one fixture class for all tests of a suite, hence a suite name other than
// ResultTips.
TEST(ResultTipsTold, EachRefusalShowsTheTipItsHandlerTellsThePlayer)
{
    const std::vector<Refusals>& told = ToldTips();
    std::string differences;
    // The names of the tables found on both sides. They are views of the literals that #name
    // makes, which last as long as the program.
    std::vector<std::string_view> compared;
// The lookup has to happen inside the macro, because DifferencesOf needs the table as a type,
// while the hand-written list knows it only by name. A table without a row there is passed over at
// this point and caught by the last check. The name each lives only within its own if, so the
// repeated expansions do not clash.
#define RESULTS(name)                                                                                                  \
    if (const auto each = std::ranges::find(told, std::string_view(#name), &Refusals::table); each != told.end()) {    \
        differences += DifferencesOf<Msg::name>(#name, *each);                                                         \
        compared.push_back(#name);                                                                                     \
    }
#include "game/messages/ResultsList.inc"
#undef RESULTS
    EXPECT_EQ(differences, "");
    // Fewer tables compared than told means that a row was never reached: its name is misspelt or
    // gone from the list of results, or it stands there twice, since the lookup stops at the first
    // match. Without this check such a row would be passed over in silence.
    EXPECT_EQ(compared.size(), told.size()) << "a table told is no table of refusals";
    std::string untold;
// Goes through the list a second time for the opposite question: which of its tables have no row
// in the hand-written list. The names are collected, so the failure says which rows to add. In the
// body, #name and "\n" are neighbouring literals, which the compiler joins into one.
#define RESULTS(name)                                                                                                  \
    if (std::ranges::find(compared, std::string_view(#name)) == compared.end()) {                                      \
        untold += #name "\n";                                                                                          \
    }
#include "game/messages/ResultsList.inc"
#undef RESULTS
    EXPECT_EQ(untold, "") << "a table of refusals whose tips are not told";
}

} // namespace
