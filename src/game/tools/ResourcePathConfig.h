#pragma once

#include "game/Game.h"
#include "kit/core/presentation/ModelLODLevel.h"

#include <string>
#include <string_view>

/// How the game's asset paths are laid out, and what stands in for a model or an effect at a lower level of detail.
namespace TansyGame::ResourcePathConfig {

inline constexpr std::string_view PoolName_UI = "UI";
inline constexpr std::string_view PoolName_Model = "Model";
inline constexpr std::string_view PoolName_VFX = "VFX";

/// The levels for the whole game; `Default` at first.
ModelLODLevel playerModelLOD();
ModelLODLevel playerVFXLOD();
void SetPlayerModelLOD(ModelLODLevel level);
void SetPlayerVFXLOD(ModelLODLevel level);

struct Classification {
    std::string_view poolName = "default";
    std::string groupName = "default";
};

/// "Prefab/role/monster/m_1" is in the pool "Model" and the group "role-monster".
Classification ClassifyResource(std::string_view filePath);
/// What to load in place of a path at the coarser of the game's level and `userLod`, which is put into `lod`. Empty
/// when the path itself is to be loaded.
std::string_view GetPlaceholderPath(std::string_view filePath, ModelLODLevel& lod, ModelLODLevel userLod);
/// The generic model of the same kind; empty when there is none.
std::string_view GetFallbackResourcePath(std::string_view filePath);

} // namespace TansyGame::ResourcePathConfig
