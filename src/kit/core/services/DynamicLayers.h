#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace OrvenKit {

/// Hands the engine's spare layers out to the game's own layer names. Names of different usages may share a layer.
/// Main thread only.
namespace DynamicLayers {

/// Adds those of the engine's layers whose names have the prefix and are new; an empty prefix means "LAYER_CUSTOM".
/// Gives their number.
int32_t RegisterCustomBuiltinLayers(std::span<const int32_t> engineLayers,
                                    std::optional<std::string_view> prefix = std::nullopt);
int32_t definedCount();

/// Takes the first layer that has no name of that usage yet. False for a name that is empty or mapped, or finds none.
bool RemapUserLayer(std::string_view userLayerName, int32_t usage = 0);
/// -1 for a name that is not mapped.
int32_t ConvertUserLayer2Engine(std::string_view userLayerName);

void Clear();
/// Lists the layers in the log, in debug mode.
void Dump();

} // namespace DynamicLayers

/// The same for tags, each of which serves one name. An empty prefix means "TAG_CUSTOM".
namespace DynamicTags {

int32_t RegisterCustomBuiltinTags(std::span<const std::string_view> engineTags,
                                  std::optional<std::string_view> prefix = std::nullopt);
bool RemapUserTag(std::string_view userTagName);
void Clear();
void Dump();

} // namespace DynamicTags
} // namespace OrvenKit
