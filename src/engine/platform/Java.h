#pragma once

#include "engine/core/Value.h"

#include <memory>
#include <optional>
#include <string_view>

namespace Engine {

/// The Java side of the platform. There is none on this machine, which is what this class says; a port or a test
/// derives from it and installs its own. Main thread only.
class Java {
public:
    virtual ~Java() = default;

    static Java& current();
    /// Replaces it for the rest of the run.
    static void Install(std::unique_ptr<Java> java);

    virtual bool isAvailable() const { return false; }

    /// The method's result, null if it has none; nothing when the call could not be made.
    virtual std::optional<Value> CallStatic(std::string_view className, std::string_view methodName,
                                            const Value::List& arguments);
};

} // namespace Engine
