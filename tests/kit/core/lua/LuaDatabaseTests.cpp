/*
 * Loads Lua datasets from packaged text and from files on disk, and reads them back through
 * queries, pushed values and chunks. A dataset is named by its path under Database, with dots for
 * folders, and a failed load must leave one log line or more but nothing on the Lua stack. Tests
 * therefore compare the stack's height as often as the values. The last two tests do the same for
 * UConfig, a table of typed settings whose values are converted to the type the caller asks for.
 */
#include "kit/core/lua/database/LuaDatabase.h"

#include "engine/core/Clock.h"
#include "kit/core/lua/UConfig.h"
#include "kit/core/lua/state/LuaDiagnostics.h"
#include "support/kit/LuaTest.h"

#include <cstring>
#include <filesystem>
#include <gmock/gmock.h>
#include <lua.hpp>

namespace OrvenKit {
namespace {

using testing::ElementsAre;

class Datasets : public Testing::LuaTest {
protected:
    // Asks for the shared instance at each use, so a test holds no copy of its own.
    static Shared<LuaDatabase> database() { return LuaDatabase::sharedInstance(); }
};

TEST_F(Datasets, ServeRowsAndKeysAndLeaveTheStackAlone)
{
    packaged["Database/loot.lua"] = "return {[30]={count=3.9, name='gem'}, [4]={}, [1.5]={}, b={}, a={}}";
    ASSERT_TRUE(database()->Load("loot"));
    // Integer and string keys are told apart and sorted. The key 1.5 is neither, so it is in
    // neither list.
    EXPECT_THAT(database()->GetDatasetIKeys("loot"), ElementsAre(4, 30));
    EXPECT_THAT(database()->GetDatasetSKeys("loot"), ElementsAre("a", "b"));
    // A row that is missing is not an error. The three lines logged come from the two queries that
    // follow: an unknown name and then the indexing of what it gave, and a text that does not
    // compile.
    EXPECT_FALSE(database()->CreateQuery("loot[5]").IsTable());
    EXPECT_FALSE(database()->CreateQuery("loot[unknown].x").IsTable());
    EXPECT_FALSE(database()->CreateQuery("[").IsTable());
    EXPECT_EQ(log.Take("Get _G[\"unknown\"] value failed!") + log.Take("attempt to index") + log.Take("Compile error"),
              3);
    {
        const LuaDatabase::Query row = database()->CreateQuery("loot[30]");
        // 3.9 is cut to 3, and a missing field reads as 0.
        EXPECT_EQ(row.GetInt("count"), 3);
        EXPECT_EQ(row.GetInt("absent"), 0);
        EXPECT_EQ(row.GetStringPtr("name"), "gem");
        // Whatever this leaves on the stack has to be gone when the query's scope ends.
        row.GetField("name");
    }
    EXPECT_EQ(L.GetTop(), 0);
    // A row pushed and read is gone when its query ends, and so is whatever was pushed above it meanwhile.
    for (int32_t lookup = 0; lookup < 3; ++lookup) {
        const LuaDatabase::Query row(L, database()->PushDatasetValue("loot", 30));
        L.PushString("name");
        EXPECT_EQ(row.GetStringPtr("name"), "gem");
    }
    EXPECT_EQ(L.GetTop(), 0);
    // Each call fills exactly one slot, with nil for a missing row or a dataset that is not
    // loaded, so the caller can always pop one. Three calls make a height of 3.
    EXPECT_TRUE(L.IsTable(database()->PushDatasetValue("loot", "a")));
    EXPECT_TRUE(L.IsNil(database()->PushDatasetValue("loot", 5)));
    EXPECT_TRUE(L.IsNil(database()->PushDatasetValue("other", 4)));
    EXPECT_EQ(L.GetTop(), 3);
}

TEST_F(Datasets, RowsReadTheirDefaultsAndTheLoadedAreListedByName)
{
    packaged["Database/waves.lua"] = "return {[1] = setmetatable({}, {__index = {count = 4}})}";
    ASSERT_TRUE(database()->Load("waves"));
    EXPECT_EQ(database()->CreateQuery("waves[1]").GetInt("count"), 4) << "a row takes what its metatable gives";
    for (const char* name : {"zone", "armor", "quest", "boss", "item", "gift"}) {
        packaged[std::string("Database/") + name + ".lua"] = "return {}";
        ASSERT_TRUE(database()->Load(name));
    }
    // They were loaded in another order, so the listing must sort them.
    EXPECT_THAT(database()->GetAllLoadedDatasetNames(),
                ElementsAre("armor", "boss", "gift", "item", "quest", "waves", "zone"));
}

TEST_F(Datasets, ADatasetFiledUnderAnotherNameIsNotServedUnderIt)
{
    packaged["Database/loot.lua"] = "return {[1]={name='gem'}}";
    packaged["Database/gift.lua"] = "return {[1]={name='bow'}}";
    ASSERT_TRUE(database()->Load("loot"));
    ASSERT_TRUE(database()->Load("gift"));
    // Puts the gift table where loot was. Asking for loot must then give nil and not the row named
    // bow, while gift is still served under its own name.
    Run("Database.loaded.loot = Database.loaded.gift");
    EXPECT_TRUE(L.IsNil(database()->PushDatasetValue("loot", 1)));
    EXPECT_EQ(database()->CreateQuery("gift[1]").GetStringPtr("name"), "bow");
}

TEST_F(Datasets, AFieldNamedByAPushedKeyReadsAsByItsName)
{
    packaged["Database/waves.lua"] = "return {[1] = {count = 3}, [2] = setmetatable({}, {__index = {count = 4}})}";
    ASSERT_TRUE(database()->Load("waves"));
    struct Case {
        int32_t row;
        int32_t count;
    };
    // The second takes its count from its metatable; the third is no row.
    for (const Case& c : {Case{1, 3}, Case{2, 4}, Case{3, 0}}) {
        SCOPED_TRACE(c.row);
        L.PushString("count");
        const int32_t key = L.GetTop();
        // The third argument is the height to return to. One below the key, it makes the end of
        // the query drop the key along with the row; without it the string would stay behind on
        // each round.
        const LuaDatabase::Query row(L, database()->PushDatasetValue("waves", c.row), key - 1);
        // The key carries both the name and the stack index of the same string already pushed, and
        // must read the same as the name alone.
        EXPECT_EQ(row.GetInt(LuaKey("count", key)), c.count);
        EXPECT_EQ(row.GetInt("count"), c.count);
    }
    EXPECT_EQ(L.GetTop(), 0);
}

TEST_F(Datasets, ATableReadFromTextSeesOnlyTheDataFunctionsAndLeavesTheGlobalsAlone)
{
    // The function inside the text returns nothing and so adds no third item. Its assignment to
    // leaked stays in the text's own environment, and the global is still nil afterwards.
    EXPECT_EQ(
        Run("local t = DatabaseTool.DeserializeTable('{pairs ~= nil, print ~= nil, (function() leaked = 1 end)()}')"
            " return tostring(t[1]) .. tostring(t[2]) .. tostring(leaked)"),
        "truefalsenil");
    EXPECT_EQ(Run("return DatabaseTool.DeserializeTable('5')"), "nil");
    EXPECT_EQ(log.Take("DeserializeTable: the text gives 5, not a table"), 1);
}

TEST_F(Datasets, UnloadingKeepsSiblingsAndIsAnnouncedWhenLuaLetsGo)
{
    // One dataset has a metatable of its own and the other has none; both must be announced when
    // they go.
    WriteAsset("Database/a/b.lua", "return setmetatable({}, {})");
    WriteAsset("Database/a/c.lua", "return {7}");
    std::vector<std::string> events;
    const Subscription loaded = LuaDatabase::datasetLoadedCallback().Subscribe(
        [&](NativeLuaState, const void*, std::string_view name, bool fromLua) {
            events.push_back(fmt::format("{} {}", name, fromLua));
        });
    const Subscription unloaded = LuaDatabase::datasetUnloadEvent().Subscribe(
        [&](NativeLuaState, const void*, std::string_view name) { events.push_back(fmt::format("{} gone", name)); });

    EXPECT_TRUE(database()->Load("a.b"));
    // The global held keeps the first dataset alive past its unloading. The second is loaded from
    // inside a coroutine, so on a Lua thread other than the main one.
    EXPECT_EQ(Run("held = DBLib.Load 'a.b'; return coroutine.wrap(DBLib.Load)('a.c')[1]"), "7");
    EXPECT_EQ(Run("return DBLib.Unload 'a.b'"), "true");
    EXPECT_FALSE(database()->Unload("a.b"));
    // A full collection brings no event yet: a.b is unloaded but still held, and a.c is still
    // loaded.
    GC(L, LuaBinder::LUA_GC::Collect);
    EXPECT_EQ(Run("return Database.a.c[1]"), "7");
    EXPECT_THAT(events, ElementsAre("a.b false", "a.c true"));

    Run("held = nil; DBLib.UnloadAll(); collectgarbage()");
    // Compared without order, as the test does not rely on which of the two the collector
    // finalizes first.
    EXPECT_THAT(events, testing::UnorderedElementsAre("a.b false", "a.c true", "a.b gone", "a.c gone"));
}

TEST_F(Datasets, ABadOneIsLoggedAndNotLoaded)
{
    // Each source fails at another point: compiling, reading, the type of the result, a global
    // that datasets do not see, and the run. In the last, the addition keeps f() from being a tail
    // call, which would reuse its frame and loop without end.
    const std::pair<std::string, std::string> cases[] = {
        {"return {", "error loading module 'bad' from buffer Database/bad.lua"},
        {"", "cannot read"},
        {"return 5", "Database: load dataset failed: \"bad:"},
        {"return {os.exit()}", "global 'os'"},
        {"return {require 'DatabaseTool'}", "global 'require'"},
        {"local function f() return 1 + f() end return f()", "stack overflow"},
    };
    for (const auto& [source, error] : cases) {
        packaged["Database/bad.lua"] = source;
        EXPECT_FALSE(database()->Load("bad")) << source;
        EXPECT_EQ(log.Take(error), 1) << source;
        EXPECT_EQ(L.GetTop(), 0);
    }

    // The file on disk is taken before the packaged text of the same path, as the log line's "from
    // file" shows.
    WriteAsset("Database/bad.lua", "return {");
    const double before = Clock::Seconds();
    EXPECT_FALSE(database()->Load("bad"));
    // A file that does not compile is tried five times, and the four pauses between the tries take
    // the four seconds checked below.
    EXPECT_EQ(log.Take("error loading module 'bad' from file"), 5);
    EXPECT_NEAR(Clock::Seconds() - before, 4, 0.01);
}

/// `return {1, 2, 3}` precompiled, with the count of its instructions set to `count`.
std::string PrecompiledWithInstructionCount(NativeLuaState L, uint32_t count)
{
    // The header of a chunk, then the main function's two line numbers and three bytes before that count.
    constexpr size_t kCountOffset = 18 + 4 + 4 + 3;
    // Leaves the compiled function on the stack for lua_dump, which does not pop it; the Pop below
    // does.
    EXPECT_EQ(luaL_loadstring(L, "return {1, 2, 3}"), LUA_OK);
    std::string chunk;
    lua_dump(
        L,
        [](lua_State*, const void* bytes, size_t size, void* out) {
            // The chunk arrives in pieces, so they are appended; returning 0 tells lua_dump to go
            // on.
            static_cast<std::string*>(out)->append(static_cast<const char*>(bytes), size);
            return 0;
        },
        &chunk);
    L.Pop();
    // The count starts at byte 29, which is not aligned for a 32-bit integer, so it is copied as
    // bytes.
    std::memcpy(chunk.data() + kCountOffset, &count, sizeof(count));
    return chunk;
}

TEST_F(Datasets, ADamagedOneIsStoppedAtTheMemoryBoundAndSaysSo)
{
    // The count read as it is asks for 1 GiB at once; the loop takes 256 MiB as its table doubles.
    void* data = nullptr;
    // Remembered so that the end of the test can check that the machine has its own allocator
    // back.
    const lua_Alloc allocator = lua_getallocf(L, &data);
    struct Case {
        std::string file, content;
        /// The run's error is also reported as Lua gives it.
        int32_t lines;
    };
    for (const Case& c : {Case{"Database/bad.luac", PrecompiledWithInstructionCount(L, 1U << 28), 1},
                          Case{"Database/bad.lua", "local t = {} for i = 1, 2^24 do t[i] = i end return t", 2}}) {
        const std::string& file = c.file;
        SCOPED_TRACE(file);
        WriteAsset(file, c.content);
        const double before = Clock::Seconds();
        EXPECT_FALSE(database()->Load("bad"));
        EXPECT_EQ(
            log.Take("was stopped as it took more than 128 MiB of the script machine's memory: it must be damaged"), 1);
        // The 1 stands for the line just taken. The damaged chunk adds no error of Lua's, and the
        // loop adds one.
        EXPECT_EQ(1 + log.Take("not enough memory"), c.lines);
        // A file that runs out of memory is not read again and again.
        EXPECT_EQ(Clock::Seconds(), before);
        EXPECT_EQ(L.GetTop(), 0);
        // Both files answer to the name "bad", so the first must be gone before the second is
        // tried.
        std::filesystem::remove(ProjectPath::GetAssetRoot() + "/" + file);
    }
    // The bound ends with the load.
    void* dataAfter = nullptr;
    EXPECT_EQ(lua_getallocf(L, &dataAfter), allocator);
    EXPECT_EQ(dataAfter, data);
    packaged["Database/good.lua"] = "return {1, 2, 3}";
    EXPECT_TRUE(database()->Load("good"));
}

// The collector rests while a dataset loads, but a table that grows gives back its old room at once.
TEST_F(Datasets, OneIsBoundedByWhatItHoldsNotByWhatItsTablesGaveBackAsTheyGrew)
{
    // The last room of the keys takes 80 MiB, and all those before it another 80 MiB.
    packaged["Database/wide.lua"] = "local keys = {} "
                                    "for i = 1, 2^20 + 1 do keys[i + 0.5] = true end "
                                    "local n = 0 "
                                    "for _, v in ipairs({1, 2}) do n = n + v end "
                                    "for _ in pairs({a = 1}) do n = n + 1 end "
                                    "return {[1] = {sum = n}}";
    // One key more than 2^20 makes the table double to 2^21 places. While it moves, the old 40 MiB
    // and the new 80 MiB stand together, 120 in all and under the bound of 128; adding up each
    // room ever taken would give 160 and refuse the dataset.
    ASSERT_TRUE(database()->Load("wide"));
    // 1 and 2 from ipairs, and one more for the single pair.
    EXPECT_EQ(database()->CreateQuery("wide[1]").GetInt("sum"), 4) << "with ipairs and pairs, as any dataset has";
}

TEST_F(Datasets, UConfigReadsTypedValuesAndCurves)
{
    // Odd has a type number that is not accepted and Unlisted has no type, so neither is kept.
    // Absent has a type but no value; it is kept and reads as 0.
    WriteAsset("UConfig.lua", R"({
        __type_list__ = {On=0, Count=1, Time=2, Word=3, Shake=4, Odd=7, Absent=2, Rate=2},
        __desc_list__ = {Time='seconds', Odd='dropped'},
        On=true, Count=3, Time=-2.9, Rate=2.7, Word=' 12 ', Unlisted=1,
        Shake={postWrapMode=1, preWrapMode=1, keys={{0,1,9,2,3}, {1,5}}},
    })");
    const Ref<UConfig> config = UConfig::sharedInstance();
    ASSERT_TRUE(config->LoadFromFile("UConfig.lua", ProjectPath::GetAssetRoot()));

    std::string keys;
    for (const UConfig::Value& value : config->values()) {
        keys += value.key + value.desc + " ";
    }
    EXPECT_EQ(keys, "Absent Count On Rate Shake Timeseconds Word ");
    // The second argument picks the type of the answer as well as the default: the same -2.9 is -2
    // as an integer and "-2.9" as text.
    EXPECT_EQ(config->GetValue("Time", 0), -2);
    EXPECT_EQ(config->GetValue("Rate", 0), 2) << "a real is cut toward zero either way";
    EXPECT_EQ(config->GetValue("Time", ""), "-2.9");
    EXPECT_EQ(config->GetValue("On", 0.5F), 1);
    EXPECT_EQ(config->GetValue("On", ""), "true");
    EXPECT_EQ(config->GetValue("Word", 0.5F), 12);
    // False is the answer found for this text, not the default, which is true.
    EXPECT_FALSE(config->GetValue("Word", true));
    EXPECT_TRUE(config->GetValue("Count", false));
    EXPECT_EQ(config->GetValue("Absent", 0.5F), 0);
    // A curve cannot be read as a number, so the default comes back; a number asked for as a curve
    // likewise gives the default curve.
    EXPECT_EQ(config->GetValue("Shake", 0.5F), 0.5F);
    EXPECT_EQ(config->GetValue("Count"), UConfig::DefaultCurve());
    // The third of five numbers, 9, is skipped, and numbers missing from a short key become 0.
    EXPECT_THAT(config->GetValue("Shake").keys(), ElementsAre(CurveKey{0, 1, 2, 3}, CurveKey{1, 5, 0, 0}));
    EXPECT_EQ(config->GetValue("Shake").postWrap, CurveWrap::Loop);
    EXPECT_EQ(config->GetValue("Shake").preWrap, CurveWrap::Loop);

    const int32_t version = config->version();
    config->SetValue("Time", "TRUE");
    EXPECT_TRUE(config->GetValue("Time", false));
    config->SetValue("Time", "1");
    EXPECT_TRUE(config->GetValue("Time", false));
    // Setting a value does not count as a new version.
    EXPECT_EQ(config->version(), version);
    EXPECT_EQ(L.GetTop(), 0);
}

TEST_F(Datasets, UConfigIsEmptiedByABadFileAndKeptAfterAnError)
{
    const Ref<UConfig> config = UConfig::sharedInstance();
    packaged["UConfig.lua"] = Files::ReadText(BRIGHTMOOR_SOURCE_DIR "/content/config/UConfig.lua");
    // The root is cut from the front of the path, which leaves the name the text is packaged
    // under. Packaged text has no source path, as the next check shows.
    ASSERT_TRUE(config->LoadFromFile("root/UConfig.lua", "root"));
    EXPECT_EQ(config->srcPath(), "");

    // Reading the missing A calls a function that raises an error. That happens after the text has
    // compiled, and the settings loaded before are kept.
    packaged["failing.lua"] = "setmetatable({__type_list__={A=1}}, {__index=function() return #nil end})";
    EXPECT_FALSE(config->LoadFromFile("failing.lua"));
    EXPECT_EQ(log.Take("attempt to get length"), 1);
    EXPECT_TRUE(config->Contains("Monster_Blink_Curve", UConfig::Value::Type::Curve));

    // The stray comma stands on the third line, which the logged position names. A text that does
    // not compile empties the settings, unlike the error above.
    packaged["broken.lua"] = "return {\n\n,}";
    EXPECT_FALSE(config->LoadFromFile("broken.lua"));
    EXPECT_EQ(log.Take("Compile error: DeserializeTable:3"), 1);
    EXPECT_TRUE(config->values().empty());
    EXPECT_FALSE(config->LoadFromFile("absent.lua"));
}

} // namespace
} // namespace OrvenKit
