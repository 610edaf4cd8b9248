#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <string>

namespace Engine {

/// A handle to an entity of an `EntityWorld`. An index is used again with a higher version, so an old handle never
/// names a newer entity. The default value is the null entity.
struct Entity {
    int32_t index = 0;
    int32_t version = 0;

    static const Entity Null;

    bool IsNull() const { return version == 0; }
    std::string ToString() const { return "Entity(" + std::to_string(index) + ":" + std::to_string(version) + ")"; }

    friend auto operator<=>(const Entity&, const Entity&) = default;
};

inline constexpr Entity Entity::Null{};

} // namespace Engine

template <>
struct std::hash<Engine::Entity> {
    size_t operator()(Engine::Entity entity) const noexcept
    {
        return std::hash<int64_t>()(int64_t{entity.version} << 32 | static_cast<uint32_t>(entity.index));
    }
};
