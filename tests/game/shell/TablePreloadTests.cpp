/*
 * Runs the table preload steps of startup to their end and checks what they leave in memory under
 * three set-ups: the defaults, loading on a worker, and a list file that names the wanted tables.
 * The steps are gathered into a list, ticked until it is done, and then judged by the rows, by
 * whether a dataset is still loaded, and by the loading lines in the log.
 */
#include "engine/platform/Files.h"
#include "game/Game.h"
#include "game/shell/startup/StartupState.h"
#include "game/shell/startup/TablePreload.h"
#include "game/tables/Global.h"
#include "game/tables/Item.h"
#include "game/tables/Language.h"
#include "game/tables/runtime/DBAutoLoadList.h"
#include "game/tables/runtime/DBCache.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/core/lua/LuaStartup.h"
#include "kit/core/lua/database/LuaDatabase.h"
#include "support/game/AssetTest.h"

namespace TansyGame {
namespace {

class TablePreload : public Testing::AssetTest {
protected:
    TablePreload()
    {
        ProjectPath::SetDbLocale("Universal");
        LuaStartup::Ensure();
    }

    // Loops on done() because a task may need more than one tick; a task that never finished would
    // hang the test here.
    static void Preload()
    {
        std::vector<StartupTask> list;
        AddTablePreloadTasks(list);
        for (StartupTasks tasks(std::move(list)); !tasks.done();) {
            tasks.Tick();
        }
    }
};

TEST_F(TablePreload, KeepsOnlyTheTextsOfInstalledLanguages)
{
    Preload();
    // The sample game's region installs Chinese, English and Thai.
    const DBConfig::Row<DBConfig::Language> text = DBConfig::Language::All()[0];
    EXPECT_NE(text->Cn, "");
    EXPECT_NE(text->Eng, "");
    EXPECT_NE(text->Tha, "");
    EXPECT_EQ(text->Hk, "");
    EXPECT_EQ(text->Tw, "");
    EXPECT_FALSE(DBConfig::Item::Get(-1));
    EXPECT_FALSE(DBConfig::Item::IsLoaded());

    // Only that load left the other languages out: read again, the rows have every text of the bank.
    DBConfig::Language::Reload();
    // Take removes the lines it counts, so a later check for the same text starts from nothing.
    EXPECT_EQ(log.Take("Load DBItem 'Language.DBName"), 1);
    EXPECT_NE(DBConfig::Language::Get(text->id)->Tw, "");
}

TEST_F(TablePreload, AWorkerCanLoadThemAll)
{
    StartupState::options().LoadLuaDBInThread = true;
    Preload();
    EXPECT_EQ(log.Count("Load DB: Global, "), 1);
    EXPECT_GT(DBConfig::Global::ReviveCountDown(), 0);
}

TEST_F(TablePreload, WithAListTheOtherTablesAreReportedAsLate)
{
    // Of the two real entries, the one marked c ends with rows but no loaded dataset, the one
    // marked l with its dataset loaded. The third names no table and costs one log line.
    Files::Write(ProjectPath::GetAssetRoot() + "/DBList.cfg",
                 ToBytes(R"({"loadlist": {"Global": "c", "Language": "l", "Nonsense": "c"}})"));
    DBConfig::DBAutoLoadList::SetEnabled(true);
    Preload();
    EXPECT_EQ(log.Take("Unknown DBItem name: 'Nonsense'"), 1);
    EXPECT_FALSE(DBConfig::Global::IsLoaded());
    EXPECT_TRUE(DBConfig::Language::IsLoaded());
    EXPECT_GT(DBConfig::Global::ReviveCountDown(), 0) << "a cached table keeps its rows without its dataset";
    EXPECT_EQ(log.Take("Load DBItem 'Global.DBName"), 0);

    DBConfig::Item::Get(1);
    EXPECT_EQ(log.Take("Load DBItem 'Item.DBName"), 1);
    // What a script loads late is the script's own to list.
    const std::string_view item = DBConfig::DBCache::cacheFileNames(DBConfig::DBCache::IndexOfName("Item"));
    LuaDatabase::datasetLoadedCallback().Raise(nullptr, nullptr, item, true);
    EXPECT_EQ(log.Take("Load DBItem 'Item.DBName"), 0);
}

} // namespace
} // namespace TansyGame
