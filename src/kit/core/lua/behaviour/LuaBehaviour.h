#pragma once

#include "engine/scene/Behaviour.h"
#include "kit/core/lua/values/LuaReferences.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace OrvenKit {

/// A component whose steps are written in Lua. It runs one script, `m_sourcePath` below the script root, in a table of
/// its own that reads the real globals for what it lacks, and calls the script's functions named after its steps:
/// `OnCreate`, `OnBegin` (before the first frame), `OnTick` (each frame), `OnTeardown`, `OnActivate` and
/// `OnDeactivate`. Host code fetches any other function the script defines with `GetMethod`.
///
/// The script's table also holds `this`, `transform` and `sceneObject`, and routines: `StartRoutine(f)` runs `f` as a
/// Lua coroutine up to its first wait and answers its id; inside it `WaitForFrames(n)`, `WaitForTime(seconds)` and
/// `WaitForFrameEnd()` wait for the component's frames, which stand still while it is disabled. `StopRoutine(id)` and
/// `StopAllRoutines()` end them.
///
/// Set the path on an inactive object, then activate it: the script loads when the component is created.
class LuaBehaviour final : public Engine::Behaviour {
    ENGINE_TYPE(LuaBehaviour, Engine::Behaviour);

public:
    enum class FunctionIndex : int32_t { OnCreate, OnBegin, OnTick, OnTeardown, OnActivate, OnDeactivate, _Count };

    LuaBehaviour();
    ~LuaBehaviour() override;

    struct FuncInfo {
        std::string Key;
        LuaFunctor Value;
    };

    /// Whether the name is one of the steps' (or "_Count").
    static bool IsBuildinFunction(std::string_view name);
    /// On every live scripted component.
    static void ReloadAll();
    static void CloseAll();

    /// Nothing when the script lacks the step's function. A function whose machine has ended loads the script again.
    template <class... Args>
    void Call(FunctionIndex index, const Args&... args)
    {
        if (const LuaFunctor* functor = Step(index)) {
            functor->Invoke(args...);
        }
    }

    template <class... Args>
    void Call(std::string_view name, const Args&... args)
    {
        if (const LuaFunctor* functor = Method(name)) {
            functor->Invoke(args...);
        }
    }

    /// False before the component's creation.
    bool EnsureFunctors();
    /// Releases what the last run left and runs the script again.
    void Reload();
    void Close();

    /// An empty functor when the script has no such function, or before it has run.
    LuaFunctor GetMethod(std::string_view name) const;
    /// Ordered by name; nothing before the script has run.
    std::optional<std::vector<FuncInfo>> GetMethods() const;

    const std::string& sourcePath() const { return m_sourcePath; }
    void SetSourcePath(std::string_view path) { m_sourcePath = path; }
    std::string sourceFullPath() const;
    /// Whether a load would compile the file again rather than take the compiled chunk.
    bool HasSourceChanged() const;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnTeardown() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    struct CoroInfo;
    struct Coros;

    const LuaFunctor* Step(FunctionIndex index);
    const LuaFunctor* Method(std::string_view name);
    int32_t PushEnv(NativeLuaState L);
    void CollectFunctions(NativeLuaState L, int32_t environment);
    void _GC(bool fromLua);

    static int StartRoutine(NativeLuaState L);
    static int StopRoutine(NativeLuaState L);
    static int StopAllRoutines(NativeLuaState L);
    static int WaitForFrameEnd(NativeLuaState L);
    static int WaitForFrames(NativeLuaState L);
    static int WaitForTime(NativeLuaState L);

    std::string m_sourcePath;
    std::optional<std::array<LuaFunctor, static_cast<size_t>(FunctionIndex::_Count)>> m_behaviourMethods;
    std::optional<std::map<std::string, LuaFunctor, std::less<>>> m_methods;
    std::unique_ptr<Coros> m_coros;
    int32_t m_instanceId = 0;
    bool m_created = false;
};

} // namespace OrvenKit
