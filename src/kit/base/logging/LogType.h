#pragma once

#include "engine/core/types/Enum.h"

#include <cstdint>

namespace OrvenKit {

enum class LogType : int32_t { Error, Assert, Warning, Log, Exception };
ENGINE_ENUM(LogType, Error, Assert, Warning, Log, Exception);

/// The type's bit in a mask of types.
constexpr int32_t BitOf(LogType type)
{
    return 1 << static_cast<int32_t>(type);
}

} // namespace OrvenKit
