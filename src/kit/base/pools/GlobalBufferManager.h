#pragma once

#include <cstdint>
#include <typeinfo>
#include <vector>

namespace OrvenKit {

/// The register of every kind of scratch container in use (see GlobalBuffer.h). Any thread may call it.
class GlobalBufferManager {
public:
    struct Family {
        /// For a dictionary, the type of its values.
        const std::type_info& elementType;
        /// Drops the family's idle containers.
        void (*clear)();
        /// The bytes that they hold.
        int32_t (*memoryUsed)();
    };

    static void Register(const Family& family);
    /// In the order of their first use.
    static std::vector<Family> families();
};

} // namespace OrvenKit
