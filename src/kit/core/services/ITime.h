#pragma once

namespace OrvenKit {

/// A source of time, in seconds.
class ITime {
public:
    virtual ~ITime() = default;

    virtual float time() const = 0;
};

} // namespace OrvenKit
