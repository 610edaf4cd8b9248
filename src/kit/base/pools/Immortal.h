#pragma once

namespace OrvenKit {

/// The one `T` of the process, made on first use and never destroyed, so that even the destructor of a static object
/// may give something back to a pool. The constructor of `T` must not ask for it.
template <class T>
T& Immortal()
{
    static T* const instance = new T;
    return *instance;
}

} // namespace OrvenKit
