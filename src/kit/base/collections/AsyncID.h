#pragma once

#include "kit/base/values/ID.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace OrvenKit {

/// Makes the ids of asynchronous operations: never zero, unique within the process, and tagged in their top byte with
/// the number of the system that issued them. Any thread may call it.
class AsyncID {
public:
    /// The code that asked for a number.
    struct SubsystemAddress {
        std::string name;
        std::string filePath;
        int32_t line = 0;
    };

    /// The next issuer number, from 1. Ask once and keep it. Beyond 255 an error is logged and numbers repeat.
    static uint8_t AllocSubsystemID(std::string_view memberName = __builtin_FUNCTION(),
                                    std::string_view sourceFilePath = __builtin_FILE(),
                                    int32_t sourceLineNumber = __builtin_LINE());

    static ID64 GenID(uint8_t subsystemId);
    static uint8_t GetSubsystemID(ID64 id);
};

} // namespace OrvenKit
