/*
 * Checks the layer beneath the tables: the bank of texts, queries into Lua datasets, the pool of
 * shared strings and the list of tables to load. TableHelpers::Serve writes a bank and a dataset
 * to a folder and loads the dataset; DBHelper then resolves values such as "@12" through the bank.
 * The bank, the string pool and the load list are shared state reached through static calls, so
 * several tests depend on the order of their steps. Expected problems are taken from the log by
 * their text and count.
 */
#include "game/tables/runtime/DBHelper.h"

#include "engine/core/types/Register.h"
#include "game/tables/runtime/DBAutoLoadList.h"
#include "game/tables/runtime/TextBank.h"
#include "game/tables/runtime/UniqueString.h"
#include "kit/core/lua/database/LuaDatabase.h"
#include "support/kit/KitTest.h"
#include "tables/loader/TableLoader.h"

#include <gmock/gmock.h>

#include <thread>

namespace DBConfig {
namespace {

using OrvenKit::LuaDatabase;
using testing::ElementsAre;

// The target of a query. Its registered names carry the prefix m_ that the dataset's keys lack,
// except for speed, so both spellings are covered.
struct QueriedHero {
    ENGINE_STRUCT(QueriedHero);

    int32_t m_id = 0;
    std::string m_name;
    float speed = 0;
    // No dataset here has this field; 9 differs from the usual 0, which shows that a query leaves
    // an absent field alone.
    int32_t m_absent = 9;
};

ENGINE_REGISTER(QueriedHero)
{
    type.Field("m_id", &QueriedHero::m_id);
    type.Field("m_name", &QueriedHero::m_name);
    type.Field("speed", &QueriedHero::speed);
    type.Field("m_absent", &QueriedHero::m_absent);
}

class TableHelpers : public Testing::KitTest {
protected:
    // The datasets must be served before Load, which reads heroes from them. The bank is found
    // later, when a text is first asked for.
    void Serve(const std::string& bank, const std::string& dataset = "return {}")
    {
        Pack::ServeDatasets({{"_LocaleText_RunTime.csv", bank}, {"heroes.lua", dataset}}, folder / "db");
        LuaDatabase::sharedInstance()->Load("heroes");
    }
};

TEST_F(TableHelpers, TheBankResolvesReferencesAndSurvivesADuplicate)
{
    // The bank starts with a byte order mark and mixes line endings. An unquoted comma ends the
    // text of 12, while the quotes of 13 keep its comma, and doubled quotes become one. The id 13
    // has spaces around it, 14 has no text, and the second 12 loses to the first. The blank line
    // ends the reading, so 15 is never seen.
    Serve("\xEF\xBB\xBFid,text\r\n12,Hello, world\n 13 ,\"a, \"\"b\"\"\\n\\x\"\n14\n12,again\n0,zero\n\n15,unread");
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"@12", "Hello"}, {"@12ab", "Hello"}, {"@13", "a, \"b\"\n\\x"}, {"@14", ""}, {"@15", ""},
        {"@x", "zero"},   {"@", "@"},         {"plain", "plain"},       {"", ""},
    };
    // An id is read up to the first character that is no digit, so "@12ab" is 12 and "@x" is 0. An
    // "@" alone is plain text.
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(DBHelper::LocalizeString(value), text) << value;
    }
    EXPECT_EQ(log.Take("Duplicate id 12"), 1);

    // With a bank loaded an unknown id is an empty text; without one, as in the next test, the
    // answer is nullopt.
    EXPECT_EQ(DBHelper::GetText(99), "");
    EXPECT_EQ(DBHelper::EnsureTextBank()->Count(), 4);
    // Order matters: measuring the memory changes the bank, whose count is 4 before this call and
    // 3 after it.
    EXPECT_GT(DBHelper::GetTotalMemoryUsed(), 0);
    EXPECT_EQ(DBHelper::EnsureTextBank()->Count(), 3);
}

TEST_F(TableHelpers, WithoutABankEveryLookupTriesAgain)
{
    Pack::ServeDatasets({}, folder / "db");
    EXPECT_EQ(DBHelper::LocalizeString("@1"), "");
    EXPECT_EQ(DBHelper::GetText(1), std::nullopt);
    // One failure for each lookup: the failed load is not remembered, so a bank written later is
    // found.
    EXPECT_EQ(log.Take("LoadStringBank failed"), 2);
    folder.Write("db/_LocaleText_RunTime.csv", "1,Now");
    EXPECT_EQ(DBHelper::GetText(1), "Now");
}

TEST_F(TableHelpers, AHookLastsForItsLoadAloneAndOnlyOnItsThread)
{
    Serve("12,Hello");
    const auto replacing = [](std::string text) {
        return [text](DBHelper::TextBank&, int32_t) { return std::optional<std::string>(text); };
    };
    std::optional<std::string_view> seenByAWorker;
    // The hook lives as long as its scope object. An inner one takes over and hands back to the
    // outer at its end, and an empty replacement is still an answer. The exception leaves the
    // function with the outer hook in place, so unwinding has to remove it.
    const auto failingLoad = [&] {
        const DBHelper::ScopedPostProcessBankText load(replacing(""));
        EXPECT_EQ(DBHelper::LocalizeString("@12"), "");
        {
            const DBHelper::ScopedPostProcessBankText inner(replacing("inner"));
            EXPECT_EQ(DBHelper::GetText(12), "inner");
        }
        EXPECT_EQ(DBHelper::GetText(12), "");
        // The worker is joined at once, so its result is written before anything reads it. It sees
        // the bank's own text, as the hook belongs to the thread that set it.
        std::thread([&] { seenByAWorker = DBHelper::GetText(12); }).join();
        throw std::runtime_error("the load failed");
    };
    EXPECT_THROW(failingLoad(), std::runtime_error);
    EXPECT_EQ(seenByAWorker, "Hello");
    EXPECT_EQ(DBHelper::LocalizeString("@12"), "Hello");
    EXPECT_EQ(DBHelper::GetText(12), "Hello");
}

TEST_F(TableHelpers, QueryFillsRegisteredFields)
{
    Serve("5,Rowan", "return {{id=1, name='@5', speed='2.5'}, 7}");
    // The name passes through the bank and the speed is converted from a string.
    const std::optional<QueriedHero> hero = DBHelper::Query<QueriedHero>("heroes[1]");
    ASSERT_TRUE(hero);
    EXPECT_EQ(std::tie(hero->m_id, hero->m_name, hero->speed, hero->m_absent), std::tuple(1, "Rowan", 2.5F, 9));
    EXPECT_FALSE(DBHelper::Query<QueriedHero>("heroes[2]"));
    // A query must leave the Lua stack as it found it, also after heroes[2], which is a number and
    // not a table.
    EXPECT_EQ(LuaDatabase::sharedInstance()->GetLuaState().GetTop(), 0);
}

TEST_F(TableHelpers, ReadsArraysOfOtherKinds)
{
    Serve("", "local loop = {} loop[1] = loop return {reals={2.5,'0.25'}, mixed={1,2.5,'a',{3},true}, loop=loop}");
    const DBHelper::LuaQuery row = LuaDatabase::sharedInstance()->CreateQuery("heroes");
    EXPECT_THAT(DBHelper::LoadArray<float>(row, "reals"), ElementsAre(2.5F, 0.25F));
    // As integers both values lose their fraction: 2.5 becomes 2 and '0.25' becomes 0.
    EXPECT_THAT(DBHelper::LoadArray<int32_t>(row, "reals"), ElementsAre(2, 0));
    EXPECT_THAT(DBHelper::LoadArray2d<double>(row, "mixed")[3], ElementsAre(3.0));

    const auto mixed = DBHelper::LoadDataTable(row, "mixed");
    EXPECT_EQ(mixed->GetValue(0)->valueType(), OrvenKit::DataKind::Integer);
    EXPECT_EQ(mixed->GetValue(1)->ToNumber(), 2.5);
    EXPECT_EQ(mixed->GetValue(2)->ToString(), "a");
    // Indices start at 0 here, so 3 is the fourth Lua element, the nested table.
    EXPECT_EQ(mixed->GetValue(3)->ToTable()->GetValue(0)->ToInteger(), 3);
    // This table contains itself; a limit on the depth has to end the reading, with one line in
    // the log.
    DBHelper::LoadDataTable(row, "loop");
    EXPECT_EQ(log.Take("nested too deeply"), 1);
}

TEST(UniqueString, EqualTextsShareTheirBytesAndOutliveThePool)
{
    const std::string text = "a text long enough for the heap";
    const std::string_view pooled = UniqueString::Intern(text);
    EXPECT_EQ(UniqueString::Intern(text).data(), pooled.data());
    EXPECT_TRUE(UniqueString::IsInterned(pooled));
    // The content is equal, but these are other bytes: being interned depends on the address, not
    // the text.
    EXPECT_FALSE(UniqueString::IsInterned(text));
    EXPECT_EQ(UniqueString::Intern("a\xFF"), "a\uFFFD");
    UniqueString::Clear();
    // The old view still holds its bytes after Clear, so the new copy must lie elsewhere. Callers
    // may therefore keep a view beyond the pool's clearing.
    EXPECT_NE(UniqueString::Intern(text).data(), pooled.data());
    EXPECT_EQ(pooled, text);
}

TEST_F(TableHelpers, TheLoadListIsSortedWithoutRegardToCase)
{
    RestartWithPackage({{"DBList.cfg", R"({"loadlist": {"Skill": ",C,", "ADpush": "l,c", "Achievement": "cl",
        "skill": "l", "Empty": "", "Number": 1, "Skill": "l", "Empty": "c"}})"}});
    EXPECT_THAT(DBAutoLoadList::loadList(), ElementsAre("Achievement", "ADpush", "Empty", "skill", "Skill"));
    // The flag c counts 1 and l counts 2, in either case, so "l,c" is 3. "cl" is no flag, which
    // leaves Achievement listed with 0. Skill keeps the 1 of ",C," against its later "l", while
    // the blank first entry of Empty gives way to "c". Number has no string and is left out.
    EXPECT_THAT(DBAutoLoadList::loadFlagsList(), ElementsAre(0, 3, 1, 2, 1))
        << "the first usable entry of a name holds";
    EXPECT_FALSE(DBAutoLoadList::enabled());
    DBAutoLoadList::SetEnabled(true);
    EXPECT_TRUE(DBAutoLoadList::enabled());

    RestartWithPackage({{"DBList.cfg", R"({"loadlist": 3})"}});
    DBAutoLoadList::SetEnabled(true);
    // Without a usable list, switching it on has no effect.
    EXPECT_FALSE(DBAutoLoadList::enabled());
}

} // namespace
} // namespace DBConfig
