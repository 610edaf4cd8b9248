/*
 * Registers the scene reference's fields and answers queries about a fixed list of build symbols.
 */
#include "objects/scene/SceneReference.h"

#include "engine/core/types/Register.h"

#include <array>
#include <set>

namespace GOUtility {

ENGINE_REGISTER(SceneReference)
{
    type.Field("m_Name", &SceneReference::m_Name).Optional();
    type.Field("m_Path", &SceneReference::m_Path).Optional();
    type.Field("m_BuildIndex", &SceneReference::m_BuildIndex).Optional();
}

namespace ScriptingDefineSymbols {

namespace {

constexpr std::array<std::string_view, 4> kValues = {"ENABLE_CORE_SOUND", "ENABLE_PROFILER", "ORVENKIT_BUILT_PROJECT",
                                                     "USE_NATIVE_LUA"};

} // namespace

std::span<const std::string_view> Values()
{
    // The span points at static storage, so callers may keep it.
    return kValues;
}

bool IsDefined(std::string_view symbol)
{
    // Built once, on the first call, from views of the literals. Its order is sorted, which is why
    // Values returns the array instead.
    static const std::set<std::string_view, std::less<>> values(kValues.begin(), kValues.end());
    return !symbol.empty() && values.contains(symbol);
}

} // namespace ScriptingDefineSymbols

} // namespace GOUtility
