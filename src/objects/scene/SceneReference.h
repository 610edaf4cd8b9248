#pragma once

#include "engine/core/types/Type.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace GOUtility {

/// A scene by name and path, with its place in the build's list of scenes; -1 for a scene outside it.
struct SceneReference {
    ENGINE_STRUCT(SceneReference);

    const std::string& name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    const std::string& path() const { return m_Path; }
    void SetPath(std::string path) { m_Path = std::move(path); }
    int32_t buildIndex() const { return m_BuildIndex; }
    void SetBuildIndex(int32_t index) { m_BuildIndex = index; }
    bool isInBuild() const { return m_BuildIndex >= 0; }

    std::string m_Name;
    std::string m_Path;
    int32_t m_BuildIndex = -1;
};

/// The symbols that the game was built with, which scripts and tools may ask about.
namespace ScriptingDefineSymbols {

inline constexpr std::string_view BuildTargetName = "Android";
inline constexpr std::string_view BuildTargetGroupName = "Android";

/// In the order in which the build lists them.
std::span<const std::string_view> Values();
/// Exactly as listed, letter case included; false for an empty symbol.
bool IsDefined(std::string_view symbol);

} // namespace ScriptingDefineSymbols

} // namespace GOUtility
