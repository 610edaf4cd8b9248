/*
 * Checks how table rows get from their source to typed C++ rows. A test compiles CSV text against
 * a schema, or hands over a Lua chunk as it stands, serves the result from a folder, and reads it
 * back through two table types declared here, one keyed by number and one by text. The Lua
 * database and the row caches are shared by the whole process, so the outcome depends on the order
 * of serving, loading, caching and unloading. Several tests unload or restart on purpose, to tell
 * a row answered by the cache from one read from the dataset.
 */
#include "engine/platform/Files.h"
#include "game/tables/Language.h"
#include "game/tables/runtime/DBCache.h"
#include "game/tables/runtime/DBLoadedItems.h"
#include "game/tables/runtime/FieldMask.h"
#include "game/tables/runtime/TextBank.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/core/lua/database/LuaDatabase.h"
#include "support/game/Tables.h"
#include "support/kit/KitTest.h"
#include "tables/loader/TableLoader.h"

#include <fmt/ranges.h>
#include <gmock/gmock.h>

namespace DBConfig {
namespace {

using OrvenKit::LuaDatabase;
using testing::ElementsAre;

/// A table with a column of each kind, and enough of them for a mask of two digits.
struct Probe : Table<Probe> {
    // Defined after the column list, since offsetof needs the complete type.
    static const AnyTable kTable;

    int32_t id{};
    int32_t Number{};
    std::string_view Name;
    std::string_view Words;
    TArrayView<int32_t> Numbers;
    TArrayView2D<int32_t> Pairs;
    int32_t End{};
    // The seventh column. A mask digit covers six columns, so this one is the first of the second
    // digit.
    int32_t Last{};
};

// The order here is the order of the bits in a row's mask, so it has to agree with the order of
// kProbeCells.
constexpr Column kProbeColumns[] = {
    {"number", "Number", ColumnKind::Int, offsetof(Probe, Number)},
    {"name", "Name", ColumnKind::String, offsetof(Probe, Name)},
    {"words", "Words", ColumnKind::Text, offsetof(Probe, Words)},
    {"numbers", "Numbers", ColumnKind::IntArray, offsetof(Probe, Numbers)},
    {"pairs", "Pairs", ColumnKind::IntArray2d, offsetof(Probe, Pairs)},
    {"end", "End", ColumnKind::Int, offsetof(Probe, End)},
    {"last", "Last", ColumnKind::Int, offsetof(Probe, Last)},
};
// The hash has to equal the one in kSchemas: a masked dataset is read by its mask only when its
// own hash matches this one.
const AnyTable Probe::kTable = Describe("Probe", "probe", 0x1234, kProbeColumns);

struct Named : Table<Named, std::string_view> {
    static const AnyTable kTable;

    int32_t Number{};
};

constexpr Column kNamedColumns[] = {{"number", "Number", ColumnKind::Int, offsetof(Named, Number)}};
const AnyTable Named::kTable = Describe("Named", "named", 0x99, kNamedColumns);

using Pack::CellKind;
// An empty cell of "last" becomes 42 by its default, while an empty cell of "end", which has none,
// reads as 0.
constexpr Pack::ColumnSchema kProbeCells[] = {
    {"number", CellKind::Int},       {"name", CellKind::String},      {"words", CellKind::Text},
    {"numbers", CellKind::IntArray}, {"pairs", CellKind::IntArray2d}, {"end", CellKind::Int},
    {"last", CellKind::Int, "42"},
};
// Named borrows the first cell of Probe, "number", as its single column. The flag is true for the
// table keyed by text.
constexpr Pack::TableSchema kSchemas[] = {
    {"Probe", "probe", 0x1234, false, kProbeCells},
    {"Named", "named", 0x99, true, std::span(kProbeCells).first(1)},
};

// Puts bars between fields and each inner list in brackets, so an empty list shows as nothing and
// an empty inner list as "()".
std::string Describe(Row<Probe> row)
{
    std::string text =
        fmt::format("{}|{}|{}|{}|{}|", row->id, row->Number, row->Name, row->Words, fmt::join(row->Numbers, " "));
    for (const TArrayView<int32_t> pair : row->Pairs) {
        text += fmt::format("({})", fmt::join(pair, " "));
    }
    return text + fmt::format("|{}|{}", row->End, row->Last);
}

class Tables : public Testing::KitTest {
protected:
    // Bypasses the CSV compiler, so that a test can choose the metatable and put in values of the
    // wrong kind.
    void Serve(const std::string& probe) { Pack::ServeDatasets({{"probe.lua", probe}}, folder / "db"); }

    void ServeCsv(const std::string& table, const std::string& csv)
    {
        Pack::ServeDatasets(Pack::CompileTables({{"tables/" + table + ".csv", csv}}, {.schemas = kSchemas}),
                            folder / "db");
    }

    // The depth of the Lua stack. Zero after a read means that the read popped all that it pushed,
    // also when it threw.
    static int32_t LuaTop() { return LuaDatabase::sharedInstance()->GetLuaState().GetTop(); }
};

TEST_F(Tables, EachKindOfColumnGoesFromCsvToRow)
{
    // The header puts "last" second, so cells must be matched by name and not by place. Row 1 has
    // the smallest int, doubled quotes, escapes and "]]", which would close a long Lua string. Row
    // 2 gives "last" an explicit 0, which must not turn into the default 42.
    const std::string csv = "id,last,number,name,words,numbers,pairs,end\n"
                            "1,,-2147483648,\"a,\"\"b\"\"\\n\\\\]]\",你好,1 -2 3,1 2; 3,5\n"
                            "2,0,7,plain,@12,4,9,6\n"
                            "70000,,7,plain,,4,9,6\n"
                            "4,,,,,,,";
    // Four runs are enough for each pair of the three settings to meet in all its combinations.
    for (const auto [masked, precompiled, cached] :
         {std::tuple{true, true, false}, {true, false, true}, {false, true, true}, {false, false, false}}) {
        SCOPED_TRACE(fmt::format("masked {}, precompiled {}, cached {}", masked, precompiled, cached));
        // Drops the rows cached by the turn before, which would otherwise answer for this one.
        Restart();
        Pack::TextFiles files = Pack::CompileTables(
            {{"tables/Probe.csv", csv}}, {.masked = masked, .precompiled = precompiled, .schemas = kSchemas});
        // Row 2 holds "@12" in its text column, which is looked up here under id 12.
        files.emplace("_LocaleText_RunTime.csv", "12,from the bank");
        const std::string copy = OrvenKit::ProjectPath::persistentDataPath_StreamingAssets();
        // Clears what the turn before served, so that nothing compiled with other settings stays
        // behind.
        std::filesystem::remove_all(copy);
        Engine::Files::WriteText(OrvenKit::ProjectPath::assetsTransferredTagFilePath(), "{}");
        Pack::ServeDatasets(files, copy + "/Database");
        if (cached) {
            EXPECT_EQ(Probe::CacheAll(), 4);
        }

        EXPECT_EQ(Describe(Probe::Get(1)), "1|-2147483648|a,\"b\"\n\\]]|你好|1 -2 3|(1 2)(3)|5|42");
        EXPECT_EQ(Describe(Probe::Get(2)), "2|7|plain|from the bank|4|(9)|6|0");
        EXPECT_EQ(Describe(Probe::Get(70000)), "70000|7|plain||4|(9)|6|42");
        EXPECT_EQ(Describe(Probe::Get(4)), "4|0|||||0|42");
        // Both rows hold the list "4". The equal pointers show that they share one array.
        EXPECT_EQ(Probe::Get(2)->Numbers.data(), Probe::Get(70000)->Numbers.data());
        EXPECT_THAT(Probe::GetKeys().ToList(), ElementsAre(1, 2, 4, 70000));
        EXPECT_EQ(LuaTop(), 0);
    }
}

// A decimal escape in Lua takes up to three digits, so a quote written as \34 before the 7 would
// be read as \347.
TEST_F(Tables, AnEscapedCharacterBeforeADigitKeepsBoth)
{
    // A quote, a line's end and a backslash before digits, which a shorter escape would take for its own.
    ServeCsv("Probe", "id,name\n1,\"\"\"7\\n08\\\\9\"");
    EXPECT_EQ(Probe::Get(1)->Name, "\"7\n08\\9");
}

TEST_F(Tables, AMissingRowIsNullAndIdZeroLoadsNothing)
{
    ServeCsv("Probe", "id,number\n1,5");
    // Id 0 is answered with null before the dataset is touched, which is why the table is still
    // not loaded afterwards.
    EXPECT_FALSE(Probe::Get(0));
    EXPECT_FALSE(Probe::IsLoaded());
    EXPECT_THROW((void)Probe::Get(2)->Number, Engine::NullReference);
    EXPECT_EQ(Probe::Get(1), Probe::Get(1));
    // Properties go by the C++ name, "Number", and by type. Asked without a type, the text column
    // gives no value, just as an unknown name does.
    EXPECT_EQ(Probe::Get(1)->Property("Number"), 5);
    EXPECT_EQ(Probe::Get(1)->Property("Name"), std::nullopt);
    EXPECT_EQ(Probe::Get(1)->Property<std::string_view>("Name"), "");
    EXPECT_EQ(Probe::Get(1)->Property("Number2"), std::nullopt);
}

TEST_F(Tables, RowsOutliveTheirDatasetAndTheLuaMachine)
{
    ServeCsv("Probe", "id,name,pairs\n1,first,1 2\n2,second,3 4");
    const Row<Probe> row = Probe::Get(1);
    // Row 1 was read before the unload and still comes from the cache. Row 2 was not, and without
    // the dataset there is nothing to read it from.
    EXPECT_TRUE(Probe::Unload());
    EXPECT_EQ(Probe::Get(1), row);
    EXPECT_FALSE(Probe::Get(2));

    Restart();
    // The row held here keeps its text and lists readable although the cache and the Lua machine
    // that it came from are gone.
    EXPECT_EQ(Describe(row), "1|0|first|||(1 2)|0|42");
    EXPECT_FALSE(Probe::Get(1));
    EXPECT_EQ(Probe::CacheAll(), 0);
    EXPECT_FALSE(Probe::Reload());
}

TEST_F(Tables, ACachedTableServesItsRowsAgainAfterClearCacheOrReload)
{
    ServeCsv("Probe", "id,number\n1,5\n2,5");
    // The plus turns each lambda into a plain function pointer, which gives the list a single
    // element type.
    for (const auto& forget : {+[] { Probe::ClearCache(); }, +[] { Probe::Reload(); }, +[] { Probe::CacheAll(); }}) {
        EXPECT_EQ(Probe::CacheAll(), 2);
        // With the dataset unloaded, the next row can come only from the cache. It is held while
        // the cache is refilled, so the new row cannot take its address and pass for it.
        Probe::Unload();
        const Row<Probe> before = Probe::Get(1);
        forget();
        EXPECT_EQ(Probe::Get(1)->Number, 5);
        EXPECT_NE(Probe::Get(1), before);
    }
}

// Each version gives all rows one number, and the first three reads ask for ids 1, 2 and 3 in
// turn, so that no cached row can hide an outdated default.
TEST_F(Tables, TheDefaultRowIsReadAgainWhoeverReloadsTheDataset)
{
    ServeCsv("Probe", "id,number\n1,5\n2,5\n3,5");
    EXPECT_EQ(Probe::Get(1)->Number, 5);

    ServeCsv("Probe", "id,number\n1,6\n2,6\n3,6");
    Probe::Load();
    EXPECT_EQ(Probe::Get(2)->Number, 6);

    ServeCsv("Probe", "id,number\n1,7\n2,7\n3,7");
    DBLoadedItems::Reload();
    EXPECT_EQ(Probe::Get(3)->Number, 7);
    EXPECT_THAT(DBLoadedItems::GetAutoLoaded(), ElementsAre("probe"));
    // Row 1 was cached with 5 at the start; caching everything again replaces it with 7.
    DBLoadedItems::CacheAll();
    EXPECT_EQ(Probe::Get(1)->Number, 7);

    // Emptying the caches of the tables in use has their rows read again.
    ServeCsv("Probe", "id,number\n1,8\n2,8\n3,8");
    DBLoadedItems::Reload();
    // Reloading through the shared list leaves the cached row as it was, so 7 still shows although
    // the dataset now says 8.
    EXPECT_EQ(Probe::Get(2)->Number, 7);
    DBLoadedItems::ClearCache();
    EXPECT_EQ(Probe::Get(2)->Number, 8);
}

TEST_F(Tables, MasksAreHonouredOnlyUnderTheRightHash)
{
    struct Case {
        std::string_view header;
        std::string_view mask;
        int32_t number, last;
        std::string_view error;
    };
    const std::string_view good = "__default={number=1,last=2},__masked=true,__hash=0x1234";
    // "A" is 0 and leaves its columns to the defaults, 1 and 2. "B" is 1, so its lowest bit keeps
    // the row's own 10. "=" counts as no bits, while a digit that is absent leaves the row's
    // value: "A" alone gives 1 and 20. The last case has equal hashes but no default row, and is
    // reported too.
    const Case cases[] = {
        {good, "AA", 1, 2},
        {good, "B=", 10, 2},
        {good, "A", 1, 20},
        {good, "", 10, 20},
        {"__default={number=1},__hash=0x1234", "AA", 10, 20},
        {"__default={number=1},__masked=true", "AA", 10, 20},
        {"__default={number=1},__masked=true,__hash=0xab", "AA", 10, 20,
         "Database probe version mismatch, reader = 0x00001234, data = 0x000000ab, masked = True "},
        {"__masked=true,__hash=0x1234", "AA", 10, 20, "reader = 0x00001234, data = 0x00001234"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} {}", c.header, c.mask));
        // Doubled braces come out single, so the chunk returns a list of two rows, the second one
        // empty, with the header as its metatable.
        Serve(
            fmt::format("return setmetatable({{{{number=10,last=20,__mask='{}'}}, {{}}}}, {{{}}})", c.mask, c.header));
        // Without this the row cached by the case before would answer.
        Probe::ClearCache();
        EXPECT_EQ(Probe::Get(1)->Number, c.number);
        EXPECT_EQ(Probe::Get(1)->Last, c.last);
        EXPECT_TRUE(Probe::Get(2));
        EXPECT_TRUE(c.error.empty() || log.Take(c.error) == 1);
    }
}

TEST_F(Tables, OddValuesReadAsEmptyAndAFailingRowThrowsWithoutHarm)
{
    // Row 1 has values of the wrong kind, entry 2 is no table, row 3 has a mask character outside
    // the digits, and row 4 raises a Lua error on any field that it lacks. The keys 1.5 and "word"
    // are no integers.
    Serve(R"(return setmetatable({
        {number='x', name={}, numbers={1,' 12 ','x',true,false,{}}, pairs={{1,2},7,{}}},
        5,
        {__mask='\200'},
        setmetatable({}, {__index=function() return #nil end}),
        [1.5]={}, word={},
    }, {__default={}, __masked=true, __hash=0x1234}))");
    EXPECT_EQ(Describe(Probe::Get(1)), "1|0|||1 12 0 1 0 0|(1 2)()()|0|0");
    EXPECT_FALSE(Probe::Get(2));
    EXPECT_THROW(Probe::Get(3), std::out_of_range);
    EXPECT_THROW(Probe::Get(4), OrvenKit::LuaError);
    EXPECT_ANY_THROW(Probe::CacheAll());
    EXPECT_TRUE(Probe::Get(1));
    // Keys are listed without reading the rows, so 2, 3 and 4 appear although none of them can be
    // had.
    EXPECT_THAT(Probe::GetKeys().ToList(), ElementsAre(1, 2, 3, 4));
    EXPECT_EQ(LuaTop(), 0);
}

TEST_F(Tables, EveryRowLeavesOutAValueThatIsNoRow)
{
    Serve(R"(return setmetatable({{number=3}, 5, {number=4}}, {__default={}, __hash=0x1234}))");
    std::vector<int32_t> numbers;
    for (const Row<Probe> row : Probe::All()) {
        numbers.push_back(row->Number);
    }
    EXPECT_THAT(numbers, ElementsAre(3, 4));
}

// Caching a whole table reads it afresh, and from then on the cache alone answers, also for a row that is not there.
TEST_F(Tables, ACacheOfTheWholeTableStartsAfreshAndThenAnswersAlone)
{
    ServeCsv("Probe", "id,number\n1,5\n2,6");
    EXPECT_EQ(Probe::Get(2)->Number, 6);
    ServeCsv("Probe", "id,number\n1,7");
    Probe::Unload();
    // The count is 1 and row 2 is gone, although it was cached before: the old cache is not merged
    // with the new one.
    EXPECT_EQ(Probe::CacheAll(), 1);
    EXPECT_FALSE(Probe::Get(2));
    EXPECT_EQ(Probe::Get(1)->Number, 7);

    // Only a reload reads what the dataset has gained since.
    ServeCsv("Probe", "id,number\n1,7\n3,8");
    Probe::Unload();
    ASSERT_TRUE(Probe::Load());
    // The dataset is loaded and has row 3, but the complete cache is not doubted until a reload.
    EXPECT_FALSE(Probe::Get(3));
    EXPECT_TRUE(Probe::Reload());
    EXPECT_EQ(Probe::Get(3)->Number, 8);
}

// A table whose dataset was missing lists its keys once the dataset has loaded.
TEST_F(Tables, TheKeysOfADatasetThatWasMissingComeWithItsLoad)
{
    Pack::ServeDatasets({}, folder / "db");
    EXPECT_EQ(Probe::GetKeys().Count(), 0);
    log.Take("FileName( 'probe' ) failed");
    ServeCsv("Probe", "id\n3\n1");
    // The empty key list from the failed attempt must not be kept once the load succeeds.
    EXPECT_TRUE(Probe::Load());
    EXPECT_THAT(Probe::GetKeys().ToList(), ElementsAre(1, 3));
}

TEST_F(Tables, AMissingDatasetIsReportedOnceAndIsEmpty)
{
    Pack::ServeDatasets({}, folder / "db");
    EXPECT_FALSE(Probe::Get(1));
    EXPECT_FALSE(Probe::Get(2));
    EXPECT_EQ(Probe::All().Count(), 0);
    EXPECT_EQ(log.Take("FileName( 'probe' ) failed"), 2);
}

TEST_F(Tables, KeysAscendUnlessAComparisonSaysOtherwise)
{
    ServeCsv("Probe", "id\n300\n4\n7\n2\n16777216");
    // Two keys of one parity compare as -1 both ways round, as 2 with 4 and 4 with 2. The sort has
    // to cope with that and still leave them ascending.
    const auto oddFirstNeverEqual = [](int32_t a, int32_t b) { return a % 2 >= b % 2 ? -1 : 1; };
    EXPECT_THAT(Probe::GetKeys(oddFirstNeverEqual).ToList(), ElementsAre(7, 2, 4, 300, 16777216));
    // A comparison that finds two keys alike leaves them in ascending order.
    const auto byParityFirstOdd = [](int32_t a, int32_t b) { return b % 2 - a % 2; };
    EXPECT_THAT(Probe::GetKeys(byParityFirstOdd).ToList(), ElementsAre(7, 2, 4, 300, 16777216));
    EXPECT_THAT(Probe::GetKeys().ToList(), ElementsAre(2, 4, 7, 300, 16777216));

    const Row<Probe> later = Probe::Get(300);
    const Row<Probe> earlier = Probe::Get(4);
    // Row 300 was read before row 4, yet the cache is in order of id.
    EXPECT_THAT(Probe::idCacheData(), ElementsAre(earlier, later));
    EXPECT_EQ(Probe::All()[0]->id, 2);
}

TEST_F(Tables, KeyListsTakeTheNarrowestWidth)
{
    // The largest key sets the width for the whole list: 255 fits one byte, 256 needs two. A
    // negative key needs all four, as its top bits are set.
    for (const auto [largest, width] :
         {std::pair{255, 1}, {256, 2}, {65535, 2}, {65536, 3}, {0xFFFFFF, 3}, {0x1000000, 4}, {-1, 4}}) {
        const IKeys keys(std::vector{largest, 1});
        EXPECT_EQ(keys.bytesPerKey(), width);
        EXPECT_THAT(keys.ToList(), ElementsAre(largest, 1));
        EXPECT_THROW(keys[2], std::out_of_range);
    }
    EXPECT_EQ(log.Take("Assertion failed"), 1);
}

TEST_F(Tables, StringKeys)
{
    ServeCsv("Named", "id,number\nb,2\na,1");
    EXPECT_EQ(Named::Get(std::string("b"))->Number, 2);
    // Only "b" has been read so far, so it is the first in the cache.
    EXPECT_EQ(Named::Get("b"), Named::idCacheData()[0]);
    {
        // The table keeps its own copy of a key that it was asked by.
        std::string asked = "a";
        const Row<Named> first = Named::Get(asked);
        asked[0] = 'z';
        EXPECT_EQ(Named::Get("a"), first);
    }
    EXPECT_FALSE(Named::Get("__name"));
    EXPECT_THAT(Named::GetKeys(), ElementsAre("a", "b"));
    EXPECT_EQ(Named::CacheAll(), 2);
    Named::Unload();
    EXPECT_EQ(Named::Get("a")->Number, 1);
    EXPECT_FALSE(Named::Get(""));
}

TEST_F(Tables, AWorkerCachesEveryTableOfTheSampleGame)
{
    Testing::LoadSampleTables({{"texts", "id,en,zh\n7,\"Say \"\"hi\"\",\\nthen go\",你好"}});
    // Has to run before the worker starts. The join right after it means that the checks below see
    // finished work.
    DBCache::PrepareForWorker();
    std::thread(Pack::CacheAllTables).join();

    EXPECT_EQ(DBLoadedItems::GetAutoLoaded().Count(), DBCache::tables().Length());
    EXPECT_TRUE(LuaDatabase::sharedInstance()->GetAllLoadedDatasetNames().empty());
    EXPECT_EQ(Language::Get(7)->Eng, "Say \"hi\",\nthen go");
    // The texts have no Thai column, so Thai falls back on the English text.
    EXPECT_EQ(Language::Get(7)->Tha, Language::Get(7)->Eng);
    EXPECT_EQ(Language::Get(7)->Tw, "你好");
    EXPECT_EQ(DBCache::IndexOfFileName("language"), DBCache::IndexOfName("Language"));
    EXPECT_EQ(DBCache::IndexOfName("language"), -1);
}

TEST_F(Tables, AnImposedMaskTellsTheBanksHookWhichColumnIsRead)
{
    Testing::LoadTables({{"texts", "id,en,zh\n7,Hello,你好"}});
    FieldMask all;
    for (int32_t column = 0; column < 5; ++column) {
        all.Set(column, true);
    }
    // Returning no value leaves the bank's text alone, and an empty text replaces it. Only column
    // 1, the English one, is left alone.
    const DBHelper::ScopedPostProcessBankText englishOnly([&](DBHelper::TextBank&, int32_t) {
        return all.lastVisitIndex == 1 ? std::nullopt : std::optional<std::string>("");
    });
    // The hook reads lastVisitIndex from the very mask imposed here, so both must refer to one
    // object that outlives the reads.
    const DBCache::ScopedReadMask imposed(all);
    EXPECT_EQ(Language::Get(7)->Eng, "Hello");
    EXPECT_EQ(Language::Get(7)->Cn, "");
}

} // namespace
} // namespace DBConfig
