#pragma once

#include "dynamo/Dynamo.h"
#include "kit/base/collections/AsyncID.h"

namespace Dynamo {

/// Gives `T` asynchronous ids of its own, and tells them from all others.
template <class T>
class AsyncIssuer {
public:
    static ID64 GenAsyncID() { return AsyncID::GenID(subsystem()); }
    static bool IsAsyncIDSubsystemMatch(ID64 id)
    {
        return id != ID64::Zero && AsyncID::GetSubsystemID(id) == subsystem();
    }

private:
    static uint8_t subsystem()
    {
        static const uint8_t number = AsyncID::AllocSubsystemID("_AsyncSubsystemID");
        return number;
    }
};

} // namespace Dynamo
