#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// What the device says of itself: its hardware and what its graphics can do. Read from the application's device
/// profile, so a test sees the device it set up.
namespace Engine::SystemInfo {

/// In megabytes.
int32_t systemMemorySize();
int32_t graphicsMemorySize();

/// One fact, as text.
struct Property {
    std::string_view name;
    std::string value;
};

/// Every fact, always in the same order: the device, its memory, its graphics device, its system and processors, and
/// what it supports.
std::vector<Property> Properties();

} // namespace Engine::SystemInfo
