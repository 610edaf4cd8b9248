/*
 * Picks the configuration tables to load and turns the loading into start-up tasks. The choice is
 * made while the tasks are being added; the loading happens when they run, either table by table
 * on the task list or in one worker that a later task waits for. The Preload service carries what
 * the tasks share: the worker, its time, the finished flag and the subscription that watches for
 * datasets loaded too late.
 */
#include "game/shell/startup/TablePreload.h"

#include "engine/core/Application.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/Service.h"
#include "game/Game.h"
#include "game/net/Beacons.h"
#include "game/shell/startup/StartupState.h"
#include "game/tables/Language.h"
#include "game/tables/runtime/DBAutoLoadList.h"
#include "game/tables/runtime/DBCache.h"
#include "game/tables/runtime/DBHelper.h"
#include "game/tables/runtime/FieldMask.h"
#include "game/tables/runtime/TextBank.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/time/Clock.h"
#include "kit/core/locale/Locale.h"
#include "kit/core/lua/database/LuaDatabase.h"

namespace TansyGame {

namespace {

namespace DBAutoLoadList = DBConfig::DBAutoLoadList;
namespace DBHelper = DBConfig::DBHelper;
using DBConfig::DBCache;

constexpr std::string_view kTextTable = "Language";

struct ChosenTable {
    // A table without flags comes from the full set and takes its default cache action. One from
    // the auto-load list is loaded by the Lua loader or the rows loader, as its flag says.
    void Load() const
    {
        if (!flags) {
            DBCache::cacheActions(index);
        } else if (flags == DBAutoLoadList::Flags::Lua) {
            DBCache::Loaders_Lua(index);
        } else {
            DBCache::Loaders_Rows(index);
        }
    }

    int32_t index;
    /// Those of the auto-load list, when it is used.
    std::optional<int32_t> flags;
};

using ChosenTables = std::vector<ChosenTable>;

// Kept as a service because the tasks that use it run in different frames, and because the worker
// and the observer hold references into it.
struct Preload {
    WorkerTask worker;
    int32_t workerMS = 0;
    bool isFinished = false;
    Subscription observer;
};

// Names that match no table are logged and left out. If nothing remains, or the list is off, every
// table is chosen without flags.
ChosenTables ChooseTables()
{
    ChosenTables chosen;
    for (int32_t i = 0; DBAutoLoadList::enabled() && i < DBAutoLoadList::loadList().Length(); ++i) {
        const std::string& name = DBAutoLoadList::loadList()[i];
        if (const int32_t index = DBCache::IndexOfName(name); index >= 0) {
            chosen.push_back({index, DBAutoLoadList::loadFlagsList()[i]});
        } else {
            ULogFile::sharedInstance().LogError("Unknown DBItem name: '{0}'", name);
        }
    }
    if (chosen.empty()) {
        // Later code reads this switch again: with the list off, the texts get a task of their own
        // and no "PostLoad DB" task is added.
        DBAutoLoadList::SetEnabled(false);
        for (int32_t index = 0; index < DBCache::tables().Length(); ++index) {
            chosen.push_back({index, std::nullopt});
        }
    }
    return chosen;
}

/// The cells of the languages that are not kept read as empty; the bank keeps their texts.
void CacheKeptTexts(const DBConfig::FieldMask& columns, const std::vector<bool>& isKept)
{
    // An answer of nullopt leaves the cell as it is, while an empty string replaces it. The column
    // last visited serves as index into isKept, so both must be filled in the same order.
    const DBHelper::ScopedPostProcessBankText keptOnly([&](DBHelper::TextBank&, int32_t) {
        return isKept.at(static_cast<size_t>(columns.lastVisitIndex)) ? std::nullopt : std::optional<std::string>("");
    });
    Utils::PCall(DBConfig::Language::CacheAll);
}

/// The rows keep only the texts of the installed languages.
void LoadTexts()
{
    using Localization::Helper::ConvertLanguageTagToMask;
    std::vector<bool> isKept;
    DBConfig::FieldMask columns;
    for (const std::string_view languages : {"zh-zh_CN-zh_Hans", "en", "zh_HK", "th", "zh_TW"}) {
        // The size before the push is the column's number, so the five entries take columns 0 to
        // 4. If only the second matches the current languages, isKept reads false, true, false,
        // false, false.
        columns.Set(static_cast<int32_t>(isKept.size()), true);
        isKept.push_back((ConvertLanguageTagToMask(languages) & Locale::curLanguagesMask()) != 0);
    }

    // In force until the function returns, so it covers the loading, the caching and the unloading
    // below.
    const DBCache::ScopedReadMask imposed(columns);
    DBConfig::Language::Load();
    DBHelper::EnsureTextBank();
    CacheKeptTexts(columns, isKept);
    DBConfig::Language::Unload();
}

void AddTaskForEach(const ChosenTables& chosen, std::vector<StartupTask>& tasks)
{
    tasks.emplace_back("Load DB start.", [] {
        PostBeacon(Beacon::LoadTables);
        DBHelper::SetLoadingStatus(DBHelper::LoadingStatus::Loading);
    });
    // With the auto-load list on this is -1, which equals no chosen index, so the loop below skips
    // nothing. Otherwise the texts are loaded first, by LoadTexts, and the loop leaves their table
    // out.
    const int32_t texts = DBAutoLoadList::enabled() ? -1 : DBCache::IndexOfName(kTextTable);
    if (texts >= 0) {
        tasks.emplace_back("Load DB: Language", LoadTexts);
    }
    for (const ChosenTable& table : chosen) {
        if (table.index != texts) {
            tasks.emplace_back(StringUtils::Format("Load DB: {0}", DBCache::cacheNames(table.index)),
                               [table] { table.Load(); });
        }
    }
    tasks.emplace_back("Load DB end.", [] { DBHelper::SetLoadingStatus(DBHelper::LoadingStatus::Done); });
}

void StartWorker(const ChosenTables& chosen)
{
    PostBeacon(Beacon::LoadTables);
    LuaDatabase::SetROOT(LuaDatabase::ROOT());
    DBCache::PrepareForWorker();
    Preload& preload = Service<Preload>();
    // The worker has its own copy of the choice but writes its time straight into the service. It
    // looks for a stop between tables, so a table once begun is loaded to its end.
    preload.worker = Dispatcher::RunOnWorker([chosen, &elapsedMS = preload.workerMS] {
        const int32_t startMS = Utils::GetSystemTicksMS();
        for (size_t i = 0; i < chosen.size() && !Dispatcher::isStopping(); ++i) {
            chosen[i].Load();
            elapsedMS = Utils::GetSystemTicksMS() - startMS;
            ULogFile::sharedInstance().Log("Load DB: {0}, {1}%, elapsed: {2}/ms", DBCache::cacheNames(chosen[i].index),
                                           i * 100 / chosen.size(), elapsedMS);
        }
    });
}

void WaitForWorker()
{
    Preload& preload = Service<Preload>();
    const int32_t startMS = Utils::GetSystemTicksMS();
    ULogFile::sharedInstance().Log("Wait DB...");
    // Blocks the calling thread. Only after it may workerMS be read, since the worker writes it
    // until its end.
    preload.worker.Wait();
    LuaDatabase::SetROOT(std::nullopt);
    ULogFile::sharedInstance().Log("Load DB done: {0}/ms, wait: {1}/ms", preload.workerMS,
                                   Utils::GetSystemTicksMS() - startMS);
}

void DropDatasetsOfCachedTables(const ChosenTables& chosen)
{
    for (const ChosenTable& table : chosen) {
        // Tables without flags never match, as an empty optional differs from any value.
        if (table.flags == DBAutoLoadList::Flags::Rows) {
            DBCache::cacheUnloaders(table.index);
        }
    }
}

void ReportLateLoad(std::string_view dataset)
{
    // Datasets that belong to no known table are passed over.
    if (const int32_t index = DBCache::IndexOfFileName(dataset); index >= 0) {
        const ULogFile::EnableStackTraceScope withoutCallStack(0);
        ULogFile::sharedInstance().LogError("Load DBItem '{0}.DBName = \"{1}\"' after loading process, inorder to fix "
                                            "this error, please add it to preload list: 'DBAutoLoadList'",
                                            DBCache::cacheNames(index), dataset);
    }
}

void ObserveDatasets()
{
    Preload& preload = Service<Preload>();
    const bool warns = Application::profile().isPlaying && UDebug::enabled();
    preload.observer = LuaDatabase::datasetLoadedCallback().Subscribe(
        [&preload, warns](NativeLuaState, const void*, std::string_view dataset, bool isFromLua) {
            // Loads on the worker are left out by the thread test, which would otherwise make each
            // of them a warning.
            if (warns && Dispatcher::IsMainThread() && DBHelper::loadingStatus() != DBHelper::LoadingStatus::Loading) {
                ULogFile::sharedInstance().Log("DB '{0}' has been loaded out of loading phase from {1}!", dataset,
                                               isFromLua ? "lua" : "c++");
            }
            if (preload.isFinished && !isFromLua) {
                ReportLateLoad(dataset);
            }
        });
}

} // namespace

void AddTablePreloadTasks(std::vector<StartupTask>& tasks)
{
    // Subscribes at once, not as a task, so loads before the first task are seen too.
    ObserveDatasets();
    const StartupState::Options& options = StartupState::options();
    // Must come before the test of enabled() below, because choosing may switch the list off.
    const ChosenTables chosen = options.LoadLuaDB ? ChooseTables() : ChosenTables();
    if (options.LoadLuaDB && options.LoadLuaDBInThread) {
        tasks.emplace_back("Load DB", [chosen] { StartWorker(chosen); });
        tasks.emplace_back("Wait DB", WaitForWorker);
    } else if (options.LoadLuaDB) {
        AddTaskForEach(chosen, tasks);
    }
    if (DBAutoLoadList::enabled()) {
        tasks.emplace_back("PostLoad DB", [chosen] { DropDatasetsOfCachedTables(chosen); });
    }
    // From here on the observer reports a dataset loaded from C++ as an error.
    tasks.emplace_back("Load DB done", [] { Service<Preload>().isFinished = true; });
    tasks.emplace_back("Finalizing LoadDB", [] {});
}

} // namespace TansyGame
