#include "kit/core/lua/values/LuaReferences.h"

#include "engine/core/Text.h"
#include "kit/core/lua/LuaTasker.h"
#include "kit/core/lua/state/LuaDiagnostics.h"

namespace OrvenKit {

struct LuaReference::Anchor {
    ~Anchor() { Release(); }

    void Release()
    {
        if (const std::shared_ptr<lua_State> state = std::exchange(machine, {}).lock()) {
            NativeLuaState(state.get()).L_Unref(NativeLuaState::kRegistryIndex, reference);
        }
    }

    std::weak_ptr<lua_State> machine;
    int32_t reference = NativeLuaState::kNoRef;
};

LuaReference::LuaReference(NativeLuaState L, int32_t index, LuaType type)
{
    if (L && L.Type(index) == type) {
        m_anchor = std::make_shared<Anchor>();
        L.PushValue(index);
        m_anchor->reference = L.L_Ref(NativeLuaState::kRegistryIndex);
        m_anchor->machine = LuaTasker::machine();
    }
}

NativeLuaState LuaReference::L() const
{
    return m_anchor ? m_anchor->machine.lock().get() : nullptr;
}

void LuaReference::PushTo(NativeLuaState L) const
{
    if (*this) {
        L.RawGetI(NativeLuaState::kRegistryIndex, m_anchor->reference);
    } else {
        L.PushNil();
    }
}

void LuaReference::Dispose()
{
    if (m_anchor) {
        m_anchor->Release();
    }
}

LuaBinder::Table LuaTable::ToStackTable() const
{
    if (!*this) {
        return {};
    }
    PushTo(L());
    return {L(), -1};
}

LuaFunctor LuaFunctor::Find(NativeLuaState L, std::string_view name)
{
    if (!L) {
        return {};
    }
    const LuaStackGuard guard(L);
    L.PushGlobals();
    for (const std::string& part : Text::Split(name, '.')) {
        if (!L.IsTable(-1)) {
            return {};
        }
        L.GetField(-1, part);
    }
    return {L, -1};
}

bool LuaFunctor::Call(const Step& pushArguments, const Step& readResult) const
{
    // Held so that a function which closes the machine does not pull it from under its own call.
    const std::shared_ptr<lua_State> machine = LuaTasker::machine().lock();
    const NativeLuaState state = L();
    if (!state) {
        return false;
    }
    const LuaStackGuard guard(state);
    PushTo(state);
    const int32_t function = state.GetTop();
    pushArguments(state);
    if (LuaBinder::CallAndReport(state, state.GetTop() - function, 1) != LuaStatus::Ok) {
        return false;
    }
    if (readResult && !state.IsNil(-1)) {
        readResult(state);
    }
    return true;
}

} // namespace OrvenKit
