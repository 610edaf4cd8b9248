#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

/// The names of the 32 layers, by which cameras and physics choose objects. Only "Default" and "UI" are named at first.
namespace Engine::Layers {

constexpr int32_t kCount = 32;
constexpr int32_t kDefault = 0;
constexpr int32_t kUI = 5;

/// -1 when no layer has that name.
int32_t IndexOf(std::string_view name);

/// Empty for a layer that has none or does not exist.
std::string NameOf(int32_t layer);

void SetName(int32_t layer, std::string_view name);

/// The bits of the named layers. Unknown names add none.
uint32_t Mask(std::initializer_list<std::string_view> names);

} // namespace Engine::Layers
