/*
 * Runs a component's Lua script in a table of its own and drives it from the engine's frame steps.
 * Each step goes through `Call`, which has `Step` find the functor and load the script if that has
 * not been done. `Reload` drops the last run, builds a fresh table with `PushEnv`, runs the chunk
 * in it and files its functions with `CollectFunctions`. Routines live in `Coros`: Lua starts and
 * stops them through closures that carry the component, and `OnFrame` resumes them after the
 * script's own tick.
 */
#include "kit/core/lua/behaviour/LuaBehaviour.h"

#include "engine/core/Arithmetic.h"
#include "engine/core/Time.h"
#include "engine/core/types/Register.h"
#include "engine/scene/SceneObject.h"
#include "kit/base/logging/UDebug.h"
#include "kit/core/lua/LuaTasker.h"
#include "kit/core/lua/scripts/LuaSources.h"
#include "kit/core/lua/state/LuaDiagnostics.h"
#include "kit/core/lua/values/LuaValues.h"
#include "kit/core/lua/values/ObjectCache.h"

#include <lua.hpp>

#include <algorithm>

namespace OrvenKit {

ENGINE_REGISTER(LuaBehaviour)
{
    type.Field("m_sourcePath", &LuaBehaviour::m_sourcePath);
}

namespace {

// In the order of `FunctionIndex`, because `CollectFunctions` turns a name's position here into a
// slot: "OnTick" is at 2, which is `FunctionIndex::OnTick`.
constexpr std::string_view FunctionIndexNames[] = {"OnCreate",   "OnBegin",      "OnTick", "OnTeardown",
                                                   "OnActivate", "OnDeactivate", "_Count"};

int32_t g_instIdGen = 1;

int32_t GenInstId()
{
    return g_instIdGen++;
}

// Without a main thread there is no registry left to release from, so the reference is simply
// dropped.
void Unref(int32_t reference)
{
    if (const NativeLuaState L = LuaTasker::GetLuaMainThread(); L && reference != NativeLuaState::kNoRef) {
        L.L_Unref(NativeLuaState::kRegistryIndex, reference);
    }
}

void LogErrorText(NativeLuaState thread)
{
    if (thread.Type(-1) == LuaType::String) {
        LuaBinder::LogError(thread.ToStringView(-1));
    }
}

/// Pushes a chunk of its own for one component: the functions of a chunk share its globals, so two components that
/// ran the same compiled chunk would see each other's.
bool LoadOwnChunk(NativeLuaState L, std::string_view path)
{
    if (!SourceCache::RawLoadFromFile(L, path)) {
        return false;
    }
    std::string compiled;
    lua_dump(
        L,
        [](lua_State*, const void* bytes, size_t size, void* output) {
            static_cast<std::string*>(output)->append(static_cast<const char*>(bytes), size);
            return 0;
        },
        &compiled);
    L.Pop();
    // Loading the bytes makes a new function with upvalues of its own. Mode "b" admits binary
    // chunks alone, and the leading "=" makes Lua show the path as it stands in messages.
    return L.Load(compiled, "=" + std::string(path), "b") == LuaStatus::Ok;
}

Ref<LuaBehaviour> BehaviourOf(NativeLuaState L)
{
    return LuaBinder::lua_toobject(L, NativeLuaState::UpvalueIndex(1)).As<Ref<LuaBehaviour>>();
}

} // namespace

/// One routine: a Lua coroutine that the registry keeps alive while it runs.
struct LuaBehaviour::CoroInfo {
    void Destroy(bool fromLua)
    {
        exited = true;
        if (!fromLua) {
            Unref(ref);
        }
        ref = NativeLuaState::kNoRef;
    }

    int32_t ref = NativeLuaState::kNoRef;
    NativeLuaState thread;
    int32_t waitFrame = 0;
    float waitTime = 0;
    bool exited = false;
    int32_t instId = 0;
};

// The component's routines. New ones gather in `newList` and join `list` at the start of a pass,
// so that a routine started during the pass neither moves the entries being walked nor is resumed
// before the next pass.
struct LuaBehaviour::Coros {
    CoroInfo* Find(NativeLuaState thread)
    {
        return FindIf([&](const CoroInfo& coro) { return coro.thread.L == thread.L; });
    }

    CoroInfo* FindById(int32_t id)
    {
        return FindIf([&](const CoroInfo& coro) { return coro.instId == id; });
    }

    // Searches the new routines too, since one can wait during its very first run, before a pass
    // has moved it. The pointer holds until the lists change.
    CoroInfo* FindIf(const auto& match)
    {
        for (std::vector<CoroInfo>* list : {&newList, &this->list}) {
            for (CoroInfo& coro : *list) {
                if (coro.ref != NativeLuaState::kNoRef && !coro.exited && match(coro)) {
                    return &coro;
                }
            }
        }
        return nullptr;
    }

    // Empties both lists at once, even in the middle of a pass; `Run` then notices that its entry
    // is gone.
    void StopAll()
    {
        for (std::vector<CoroInfo>* list : {&newList, &this->list}) {
            for (CoroInfo& coro : *list) {
                Unref(coro.ref);
            }
            list->clear();
        }
    }

    // Unlike `StopAll`, keeps the dead entries of `list`, where `Run` may be standing when a
    // routine causes a reload. A later pass erases them by their missing reference.
    void Clear(bool fromLua)
    {
        for (std::vector<CoroInfo>* list : {&newList, &this->list}) {
            for (CoroInfo& coro : *list) {
                coro.Destroy(fromLua);
            }
        }
        newList.clear();
    }

    /// One pass: each routine whose wait is over runs to its next wait. What a routine does meanwhile may change the
    /// lists, so the entry is found again by its id afterwards.
    void Run(float dt)
    {
        // Routines started in this frame's `OnTick` are taken in here, so their first wait already
        // counts this pass.
        list.insert(list.end(), newList.begin(), newList.end());
        newList.clear();
        for (size_t i = 0; i < list.size();) {
            CoroInfo& coro = list[i];
            if (coro.ref == NativeLuaState::kNoRef) {
                list.erase(list.begin() + static_cast<ptrdiff_t>(i));
                continue;
            }
            // A routine that ended or failed during its first run in `StartRoutine` is no longer
            // yielded and is removed here.
            if (coro.exited || coro.thread.Status() != LuaStatus::Yield) {
                Remove(i);
                continue;
            }
            // `WaitForFrames(3)` counts 2, 1, 0 and the routine runs on the third pass.
            if (coro.waitFrame > 0) {
                --coro.waitFrame;
            }
            // Overshoot is kept: a wait of 0.5 at 0.2 a frame goes 0.3, 0.1, -0.1 and ends on the
            // third pass, and a following wait of 0.5 starts from 0.4.
            if (coro.waitTime > 0) {
                coro.waitTime -= dt;
            }
            if (coro.waitFrame > 0 || coro.waitTime > 0) {
                ++i;
                continue;
            }
            // Copied out because the resumed script may erase the entry that `coro` refers to.
            const int32_t id = coro.instId;
            const NativeLuaState thread = coro.thread;
            thread.SetTop(0);
            const LuaStatus status = thread.Resume(LuaTasker::GetLuaMainThread(), 0);
            if (status != LuaStatus::Yield && status != LuaStatus::Ok) {
                LogErrorText(thread);
            }
            // After `StopAll` there is no entry at `i` any more, and nothing is left to advance
            // past or remove.
            if (i >= list.size() || list[i].instId != id) {
                continue;
            }
            if (status == LuaStatus::Yield) {
                ++i;
            } else {
                Remove(i);
            }
        }
    }

    void Remove(size_t i)
    {
        Unref(list[i].ref);
        list.erase(list.begin() + static_cast<ptrdiff_t>(i));
    }

    std::vector<CoroInfo> list;
    std::vector<CoroInfo> newList;
    int32_t instIdGen = 0;
};

// `std::unique_ptr` needs the whole of `Coros` to delete it, and the header only declares that
// type, so the constructor and the destructor are defined here.
LuaBehaviour::LuaBehaviour() : m_coros(std::make_unique<Coros>()) {}

LuaBehaviour::~LuaBehaviour() = default;

bool LuaBehaviour::IsBuildinFunction(std::string_view name)
{
    return std::ranges::find(FunctionIndexNames, name) != std::end(FunctionIndexNames);
}

void LuaBehaviour::ReloadAll()
{
    for (const Ref<Object>& object : Engine::Objects::All(TypeOf<LuaBehaviour>())) {
        if (object) {
            object->As<LuaBehaviour>()->Reload();
        }
    }
}

void LuaBehaviour::CloseAll()
{
    for (const Ref<Object>& object : Engine::Objects::All(TypeOf<LuaBehaviour>())) {
        if (object) {
            object->As<LuaBehaviour>()->_GC(false);
        }
    }
}

// `Reload` creates the array even when the script is missing or fails, so a bad script is not
// loaded anew here at every step.
bool LuaBehaviour::EnsureFunctors()
{
    if (!m_created) {
        return false;
    }
    if (!m_behaviourMethods) {
        Reload();
    }
    return m_behaviourMethods.has_value();
}

const LuaFunctor* LuaBehaviour::Step(FunctionIndex index)
{
    if (!EnsureFunctors()) {
        return nullptr;
    }
    const auto slot = static_cast<size_t>(index);
    // A released functor belongs to a machine that has ended, so the script runs again in the
    // present one and the slot is read afresh.
    if ((*m_behaviourMethods)[slot].released()) {
        Reload();
    }
    const LuaFunctor& functor = (*m_behaviourMethods)[slot];
    return functor ? &functor : nullptr;
}

const LuaFunctor* LuaBehaviour::Method(std::string_view name)
{
    if (!EnsureFunctors()) {
        return nullptr;
    }
    const auto find = [&]() -> const LuaFunctor* {
        if (!m_methods) {
            return nullptr;
        }
        const auto found = m_methods->find(name);
        return found != m_methods->end() ? &found->second : nullptr;
    };
    // Looked up again afterwards, as `Reload` replaces the whole map and leaves earlier pointers
    // dangling.
    if (const LuaFunctor* functor = find(); functor && functor->released()) {
        Reload();
    }
    const LuaFunctor* functor = find();
    return functor && *functor ? functor : nullptr;
}

void LuaBehaviour::Reload()
{
    _GC(false);
    if (!m_created) {
        return;
    }
    m_behaviourMethods.emplace();
    const NativeLuaState L = LuaTasker::GetLuaMainThread();
    if (m_sourcePath.empty() || !L) {
        return;
    }
    const LuaStackGuard guard(L);
    const int32_t environment = PushEnv(L);
    if (LuaTasker::RunFileOnMainThreadEx(m_sourcePath, LoadOwnChunk, EnvType::Default, environment) ==
        LuaTasker::ResultCode::OK) {
        CollectFunctions(L, environment);
    }
}

int32_t LuaBehaviour::PushEnv(NativeLuaState L)
{
    L.NewTable();
    const int32_t environment = L.GetTop();
    // A table can be collected long after a reload has replaced it. The callback compares ids so
    // that the end of table 1 does not wipe the functors of table 2.
    const int32_t instanceId = m_instanceId = GenInstId();
    ObjectCache::AddGCCallback(
        L, environment,
        [self = Ref<LuaBehaviour>(this), instanceId](const void*) {
            if (self && self->m_instanceId == instanceId) {
                self->_GC(true);
            }
        },
        false);
    LuaBinder::lua_pushobject(L, Ref<LuaBehaviour>(this));
    L.PushValue(-1);
    L.RawSetI(environment, 0);
    L.RawSetField(environment, "this");
    LuaBinder::lua_pushobject(L, transform());
    L.RawSetField(environment, "transform");
    LuaBinder::lua_pushobject(L, sceneObject());
    L.RawSetField(environment, "sceneObject");
    constexpr std::pair<std::string_view, LuaCFunction> kRoutineFunctions[] = {
        {"StartRoutine", LuaCallback<StartRoutine>},   {"StopAllRoutines", LuaCallback<StopAllRoutines>},
        {"StopRoutine", LuaCallback<StopRoutine>},     {"WaitForFrameEnd", LuaCallback<WaitForFrameEnd>},
        {"WaitForFrames", LuaCallback<WaitForFrames>}, {"WaitForTime", LuaCallback<WaitForTime>},
    };
    for (const auto& [name, function] : kRoutineFunctions) {
        // Each closure gets the component as its upvalue 1, where `BehaviourOf` looks for it.
        LuaBinder::lua_pushobject(L, Ref<LuaBehaviour>(this));
        L.PushHostClosure(function, 1);
        L.RawSetField(environment, name);
    }
    return environment;
}

// Walks the table's own entries, so globals that the script merely reads are not taken for its
// functions. The routine functions from `PushEnv` are in that table too and are gathered with the
// rest.
void LuaBehaviour::CollectFunctions(NativeLuaState L, int32_t environment)
{
    L.PushNil();
    while (L.Next(environment)) {
        // Other keys, such as the 0 from `PushEnv`, are left alone: converting a number key to
        // text in place would upset `Next`.
        if (L.Type(-2) == LuaType::String && L.IsFunction(-1)) {
            const std::string name = L.ToString(-2);
            if (LuaFunctor functor(L, -1); functor) {
                if (!m_methods) {
                    m_methods.emplace();
                }
                m_methods->insert_or_assign(name, functor);
                const auto step = std::ranges::find(FunctionIndexNames, name);
                // An unknown name gives 7 and "_Count" gives 6; both fall outside the six slots.
                const auto slot = static_cast<size_t>(step - std::begin(FunctionIndexNames));
                if (slot < m_behaviourMethods->size()) {
                    (*m_behaviourMethods)[slot] = functor;
                }
            }
        }
        L.Pop();
    }
}

// Ends the routines and releases the functors. The step array stays, with empty slots, while the
// name map goes, so `GetMethods` answers nothing until the next run.
void LuaBehaviour::_GC(bool fromLua)
{
    m_coros->Clear(fromLua);
    if (m_behaviourMethods) {
        for (LuaFunctor& functor : *m_behaviourMethods) {
            functor.Dispose();
            functor = {};
        }
    }
    if (m_methods) {
        for (auto& [name, functor] : *m_methods) {
            functor.Dispose();
        }
        m_methods.reset();
    }
}

void LuaBehaviour::Close()
{
    _GC(false);
}

LuaFunctor LuaBehaviour::GetMethod(std::string_view name) const
{
    if (!m_methods) {
        return {};
    }
    const auto found = m_methods->find(name);
    return found != m_methods->end() ? found->second : LuaFunctor();
}

std::optional<std::vector<LuaBehaviour::FuncInfo>> LuaBehaviour::GetMethods() const
{
    if (!m_methods) {
        return std::nullopt;
    }
    std::vector<FuncInfo> methods;
    for (const auto& [name, functor] : *m_methods) {
        if (functor) {
            methods.push_back({name, functor});
        }
    }
    return methods;
}

std::string LuaBehaviour::sourceFullPath() const
{
    return StringUtils::Format("{0}/{1}", LuaBinder::ROOT(), m_sourcePath);
}

bool LuaBehaviour::HasSourceChanged() const
{
    // Nothing watches the files: in debug mode every load compiles the file again, and otherwise none does.
    return UDebug::enabled();
}

void LuaBehaviour::OnCreate()
{
    // Set before the call because `EnsureFunctors` refuses to load until then.
    m_created = true;
    Call(FunctionIndex::OnCreate);
}

void LuaBehaviour::OnFirstFrame()
{
    Call(FunctionIndex::OnBegin);
}

void LuaBehaviour::OnFrame()
{
    Call(FunctionIndex::OnTick);
    m_coros->Run(Engine::Time::delta());
}

void LuaBehaviour::OnTeardown()
{
    // The script's last step must run before its functors are released.
    Call(FunctionIndex::OnTeardown);
    _GC(false);
}

void LuaBehaviour::OnEnabled()
{
    Call(FunctionIndex::OnActivate);
}

void LuaBehaviour::OnDisabled()
{
    Call(FunctionIndex::OnDeactivate);
}

int LuaBehaviour::StartRoutine(NativeLuaState L)
{
    const Ref<LuaBehaviour> self = BehaviourOf(L);
    if (!self) {
        L.PushInteger(0);
        return 1;
    }
    if (!L.IsFunction(1)) {
        LuaBinder::LogError("LuaBehaviour.StartRoutine: argument #1 is not a function");
        L.PushInteger(0);
        return 1;
    }
    const NativeLuaState thread = L.NewThread();
    // `L_Ref` pops the thread into the registry, which keeps the coroutine from being collected
    // while nothing else in Lua refers to it.
    CoroInfo coro{.ref = L.L_Ref(NativeLuaState::kRegistryIndex), .thread = thread};
    if (coro.ref >= 0) {
        // Filed before the first resume, since `WaitForFrames` and `WaitForTime` look the routine
        // up by its thread. Ids begin at 1, so 0 can stand for no routine.
        coro.instId = ++self->m_coros->instIdGen;
        self->m_coros->newList.push_back(coro);
    }
    L.PushValue(1);
    L.XMove(thread, 1);
    const LuaStatus status = thread.Resume(L, 0);
    if (status != LuaStatus::Yield && status != LuaStatus::Ok) {
        LogErrorText(thread);
    }
    L.PushInteger(coro.instId);
    return 1;
}

// Marks the routine and leaves its removal to `Run`, so a pass under way keeps its place. An
// unknown id has no effect.
int LuaBehaviour::StopRoutine(NativeLuaState L)
{
    const Ref<LuaBehaviour> self = BehaviourOf(L);
    if (self && L.Type(1) == LuaType::Number && L.ToInteger(1) != 0) {
        if (CoroInfo* coro = self->m_coros->FindById(L.ToInteger(1))) {
            coro->exited = true;
        }
    }
    return 0;
}

int LuaBehaviour::StopAllRoutines(NativeLuaState L)
{
    if (const Ref<LuaBehaviour> self = BehaviourOf(L)) {
        self->m_coros->StopAll();
    }
    return 0;
}

int LuaBehaviour::WaitForFrameEnd(NativeLuaState L)
{
    return L.YieldK(0, nullptr);
}

// Outside a live routine of this component there is nothing to put off, and the call returns at
// once.
int LuaBehaviour::WaitForFrames(NativeLuaState L)
{
    const Ref<LuaBehaviour> self = BehaviourOf(L);
    CoroInfo* coro = self ? self->m_coros->Find(L) : nullptr;
    if (!coro) {
        return 0;
    }
    if (L.Type(1) == LuaType::Number) {
        coro->waitFrame += L.ToInteger(1);
    }
    return L.YieldK(0, nullptr);
}

int LuaBehaviour::WaitForTime(NativeLuaState L)
{
    const Ref<LuaBehaviour> self = BehaviourOf(L);
    CoroInfo* coro = self ? self->m_coros->Find(L) : nullptr;
    // Without a number the call returns at once, whereas `WaitForFrames` still yields until the
    // next pass.
    if (!coro || L.Type(1) != LuaType::Number) {
        return 0;
    }
    coro->waitTime += static_cast<float>(L.ToNumber(1));
    return L.YieldK(0, nullptr);
}

} // namespace OrvenKit
