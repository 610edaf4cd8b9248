#include "kit/core/lua/database/LuaDatabase.h"

#include "engine/core/Clock.h"
#include "engine/core/Service.h"
#include "engine/core/Text.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/core/lua/LuaTasker.h"
#include "kit/core/lua/scripts/LuaSources.h"
#include "kit/core/lua/state/LuaDiagnostics.h"
#include "kit/core/lua/state/LuaMemoryBound.h"
#include "kit/core/lua/state/LuaSandbox.h"
#include "kit/core/lua/values/ObjectCache.h"
#include "kit/core/lua/values/TableWalk.h"

#include <fmt/format.h>
#include <thread>

namespace OrvenKit {

namespace {

constexpr std::string_view kDatabase = "Database";
constexpr std::string_view kLoaded = "loaded";
/// A file may be in the middle of being replaced.
constexpr int32_t kFileAttempts = 5;
constexpr std::chrono::seconds kRetryDelay{1};
constexpr int32_t kCollectorStepAfterUnload = 10;

struct Store {
    Shared<LuaDatabase> instance;
    std::optional<std::string> root;
    Event<NativeLuaState, const void*, std::string_view, bool> onLoaded;
    Event<NativeLuaState, const void*, std::string_view> onUnloaded;
};

/// A dataset makes no garbage while it loads, so collecting then would only walk it again and again.
class CollectorPause {
public:
    explicit CollectorPause(NativeLuaState L) : m_L(L), m_wasRunning(GC(L, LuaBinder::LUA_GC::IsRunning) != 0)
    {
        GC(L, LuaBinder::LUA_GC::Stop);
    }
    CollectorPause(const CollectorPause&) = delete;
    ~CollectorPause()
    {
        if (m_wasRunning) {
            GC(m_L, LuaBinder::LUA_GC::Restart);
        }
    }

private:
    NativeLuaState m_L;
    bool m_wasRunning;
};

/// Pushes `Database`, and above it `Database.loaded`, which keeps no dataset alive by itself.
void PushCache(NativeLuaState L)
{
    L.PushGlobals();
    L.GetSubTable(-1, kDatabase);
    L.Remove(-2);
    L.GetSubTable(-1, kLoaded, "v");
}

void WaitBeforeRetry()
{
    if (Clock::isDriven()) {
        Clock::Advance(kRetryDelay.count());
    } else {
        std::this_thread::sleep_for(kRetryDelay);
    }
}

/// Pushes the chunk, or returns false.
bool CompileDataset(NativeLuaState L, std::string_view name)
{
    const std::optional<LuaBinder::SourceFile> source =
        LuaBinder::FindSource(Text::Replace(name, ".", "/"), true, LuaDatabase::ROOT(), LuaDatabase::LOCAL_ROOT());
    if (!source) {
        return false;
    }
    for (int32_t attempt = 1;; ++attempt) {
        const LuaStatus status = source->Load(L);
        if (status == LuaStatus::Ok) {
            break;
        }
        LuaBinder::LogError("error loading module '{0}' from {1} {2} :\n\t{3}", name,
                            source->isPackaged ? "buffer" : "file", source->path, L.ToStringView(-1));
        L.Pop();
        // A file that is being replaced reads short or unfinished; one that runs out of memory stays as it is.
        if (source->isPackaged || status == LuaStatus::MemoryError || attempt == kFileAttempts) {
            return false;
        }
        WaitBeforeRetry();
    }
    return true;
}

/// Sets the entry that keeps a dataset alive to the value on top, which is popped.
void SetNamespaceEntry(NativeLuaState L, std::string_view name)
{
    const LuaStackGuard popped(L, -1);
    const int32_t value = L.GetTop();
    PushCache(L);
    L.Pop();
    const std::vector<std::string> parts = Text::Split(name, '.');
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        L.GetSubTable(-1, parts[i]);
    }
    L.PushValue(value);
    L.RawSetField(-2, parts.back());
}

void SetCacheEntry(NativeLuaState L, std::string_view name)
{
    const LuaStackGuard popped(L, -1);
    PushCache(L);
    L.PushValue(-3);
    L.RawSetField(-2, name);
}

void CacheLoadedDataset(NativeLuaState L, std::string_view name, int32_t dataset)
{
    L.PushString(name);
    L.RawSetField(dataset, kDatasetNameKey);
    L.PushValue(dataset);
    SetNamespaceEntry(L, name);
    L.PushValue(dataset);
    SetCacheEntry(L, name);
    const auto announceEnd = [main = LuaTasker::GetLuaMainThread(), name = std::string(name)](const void* table) {
        if (const Store* store = FindService<Store>()) {
            store->onUnloaded.Raise(main, table, name);
        }
    };
    ObjectCache::AddGCCallback(L, dataset, announceEnd, true);
}

template <class Key>
int32_t PushRow(const LuaDatabase& database, std::string_view name, Key key)
{
    const NativeLuaState L = database.GetLuaState();
    const int32_t index = database.PushDataset(name);
    if (L.IsTable(index)) {
        try {
            LuaBinder::Push(L, key);
            L.GetTable(index);
        } catch (const LuaError&) {
            L.SetTop(index - 1);
            throw;
        }
        L.Remove(index);
    }
    return index;
}

int ReadGlobalOrComplain(NativeLuaState L)
{
    const std::string key = L.Describe(2);
    L.GetGlobal(key);
    if (L.IsNil(-1)) {
        LuaBinder::LogError("Get _G[\"{0}\"] value failed!", key);
    }
    return 1;
}

std::string NameArgument(NativeLuaState L)
{
    if (!L.IsString(1)) {
        throw LuaError("the name of a dataset must be a string");
    }
    return L.ToString(1);
}

} // namespace

Shared<LuaDatabase> LuaDatabase::sharedInstance()
{
    const Store* store = FindService<Store>();
    return store && LuaTasker::hasInitialized() ? store->instance : nullptr;
}

void LuaDatabase::Open()
{
    const NativeLuaState L = LuaTasker::GetLuaMainThread();
    if (sharedInstance() || !L) {
        return;
    }
    const LuaStackGuard guard(L);
    L.L_RequireF("DBLib", LuaCallback<OpenLib>, true);
    L.NewTable();
    L.PushString(kDatabase);
    L.RawSetField(-2, kDatasetNameKey);
    L.SetGlobal(kDatabase);
    PushCache(L);
    Service<Store>().instance = MakeShared<LuaDatabase>(L);
}

void LuaDatabase::Close()
{
    Service<Store>().instance = nullptr;
}

std::string LuaDatabase::ROOT()
{
    const std::optional<std::string>& root = Service<Store>().root;
    return root ? *root : ProjectPath::LUA_DATABASE_ROOT();
}

void LuaDatabase::SetROOT(std::optional<std::string> root)
{
    Service<Store>().root = std::move(root);
}

std::string LuaDatabase::LOCAL_ROOT()
{
    return ProjectPath::LUA_DATABASE_LOCAL_ROOT();
}

Event<NativeLuaState, const void*, std::string_view, bool>& LuaDatabase::datasetLoadedCallback()
{
    return Service<Store>().onLoaded;
}

Event<NativeLuaState, const void*, std::string_view>& LuaDatabase::datasetUnloadEvent()
{
    return Service<Store>().onUnloaded;
}

LuaDatabase::LuaDatabase(NativeLuaState L) : m_L(L) {}

bool LuaDatabase::Load(std::string_view name) const
{
    return IsLoaded(name) || LoadAnew(name, false);
}

bool LuaDatabase::LoadAnew(std::string_view name, bool callFromLua) const
{
    const LuaStackGuard guard(m_L);
    try {
        const CollectorPause pause(m_L);
        const LuaMemoryBound bound(m_L);
        if (!CompileDataset(m_L, name)) {
            return false;
        }
        LuaSandbox::PushDataEnvironment(m_L);
        m_L.SetEnvironment(-2);
        if (const LuaStatus status = LuaBinder::CallAndReport(m_L, 0, 1); status != LuaStatus::Ok) {
            if (status == LuaStatus::MemoryError && bound.wasReached()) {
                LuaBinder::LogError("{0}", bound.Describe(fmt::format("The dataset '{}'", name)));
            }
            return false;
        }
        if (!m_L.IsTable(-1)) {
            throw LuaError("it returns no table");
        }
        CacheLoadedDataset(m_L, name, m_L.GetTop());
    } catch (const std::exception& error) {
        LuaBinder::LogError("Database: load dataset failed: \"{0}:{1}\"", name, error);
        return false;
    }
    datasetLoadedCallback().Raise(m_L, m_L.ToObject(-1), name, callFromLua);
    return true;
}

bool LuaDatabase::Reload(std::string_view name) const
{
    Unload(name);
    return Load(name);
}

bool LuaDatabase::Unload(std::string_view name) const
{
    if (!IsLoaded(name)) {
        return false;
    }
    m_L.PushNil();
    SetCacheEntry(m_L, name);
    m_L.PushNil();
    SetNamespaceEntry(m_L, name);
    GC(m_L, LuaBinder::LUA_GC::Step, kCollectorStepAfterUnload);
    return true;
}

void LuaDatabase::UnloadAll() const
{
    for (const std::string& name : GetAllLoadedDatasetNames()) {
        Unload(name);
    }
}

bool LuaDatabase::IsLoaded(std::string_view name) const
{
    const LuaStackGuard guard(m_L);
    PushCache(m_L);
    m_L.RawGetField(-1, name);
    return m_L.IsTable(-1);
}

std::vector<std::string> LuaDatabase::GetAllLoadedDatasetNames() const
{
    const LuaStackGuard guard(m_L);
    std::vector<std::string> names;
    PushCache(m_L);
    ForEachStringKey(m_L, -1, [&](std::string_view name) {
        if (m_L.IsTable(-1)) {
            names.emplace_back(name);
        }
    });
    std::ranges::sort(names);
    return names;
}

int32_t LuaDatabase::PushDataset(std::string_view name) const
{
    const LuaStackGuard keepsOne(m_L, 1);
    const int32_t index = m_L.GetTop() + 1;
    PushCache(m_L);
    m_L.RawGetField(-1, name);
    bool isRight = m_L.IsTable(-1);
    if (isRight) {
        m_L.RawGetField(-1, kDatasetNameKey);
        isRight = LuaBinder::Pop<std::string>(m_L) == name;
    }
    if (!isRight) {
        m_L.PushNil();
    }
    m_L.Insert(index);
    return index;
}

int32_t LuaDatabase::PushDatasetValue(std::string_view name, int32_t key) const
{
    return PushRow(*this, name, key);
}

int32_t LuaDatabase::PushDatasetValue(std::string_view name, std::string_view key) const
{
    return PushRow(*this, name, key);
}

std::vector<int32_t> LuaDatabase::GetDatasetIKeys(std::string_view name) const
{
    const LuaStackGuard guard(m_L);
    std::vector<int32_t> keys;
    ForEachIntKey(m_L, PushDataset(name), [&](int32_t key) { keys.push_back(key); });
    std::ranges::sort(keys);
    return keys;
}

std::vector<std::string> LuaDatabase::GetDatasetSKeys(std::string_view name) const
{
    const LuaStackGuard guard(m_L);
    std::vector<std::string> keys;
    ForEachStringKey(m_L, PushDataset(name), [&](std::string_view key) {
        if (m_L.Type(-1) != LuaType::UserData) {
            keys.emplace_back(key);
        }
    });
    std::ranges::sort(keys);
    return keys;
}

LuaQuery LuaDatabase::CreateQuery(std::string_view cmd) const
{
    const int32_t top = m_L.GetTop();
    if (m_L.Load(StringUtils::Format("return {0}.{1}", kDatabase, cmd), "=query") != LuaStatus::Ok) {
        LuaBinder::ReportCompileError(m_L);
        return {m_L, top + 1, top};
    }
    m_L.NewTable();
    m_L.NewTable();
    m_L.PushHostClosure(LuaCallback<ReadGlobalOrComplain>);
    m_L.RawSetField(-2, "__index");
    m_L.SetMetaTable(-2);
    m_L.SetEnvironment(-2);
    if (LuaBinder::CallAndReport(m_L, 0, 1) != LuaStatus::Ok) {
        m_L.PushNil();
    }
    return {m_L, top + 1, top};
}

LuaTable LuaDatabase::DeserializeTable(std::string_view table) const
{
    if (table.empty()) {
        return {};
    }
    return LuaFunctor::Find(m_L, "DatabaseTool.DeserializeTable").RInvoke<LuaTable>(table);
}

// A script may call from a coroutine, so these work on the stack of the state that they are given.

int LuaDatabase::LoadFromLua(NativeLuaState L)
{
    const std::string name = NameArgument(L);
    const LuaDatabase database(L);
    if (!database.IsLoaded(name)) {
        if (!database.LoadAnew(name, true)) {
            return 0;
        }
        LuaBinder::Print(">>DatasetTool: load dataset: {0} succeeded!", name);
    }
    database.PushDataset(name);
    return 1;
}

int LuaDatabase::UnloadFromLua(NativeLuaState L)
{
    L.PushBoolean(LuaDatabase(L).Unload(NameArgument(L)));
    return 1;
}

int LuaDatabase::UnloadAllFromLua(NativeLuaState L)
{
    LuaDatabase(L).UnloadAll();
    L.PushBoolean(true);
    return 1;
}

int LuaDatabase::OpenLib(NativeLuaState L)
{
    static constexpr LuaLibraryEntry kFunctions[] = {
        {"Load", LuaCallback<LoadFromLua>},
        {"Unload", LuaCallback<UnloadFromLua>},
        {"UnloadAll", LuaCallback<UnloadAllFromLua>},
    };
    L.L_NewLib(kFunctions);
    return 1;
}

} // namespace OrvenKit
