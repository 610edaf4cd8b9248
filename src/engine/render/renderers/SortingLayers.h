#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace Engine {

/// A band of the drawing order. Higher ids are drawn later, whatever the sorting order.
struct SortingLayer {
    std::string_view name;
    int32_t id;
};

/// In drawing order.
inline constexpr std::array<SortingLayer, 4> kSortingLayers{
    {{"Ground", -1}, {"Default", 0}, {"Effects", 1}, {"UI", 2}}};

} // namespace Engine
