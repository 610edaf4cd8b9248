#pragma once

#include "kit/base/collections/DelegateTarget.h"
#include "support/game/NetTest.h"

namespace Testing {

/// A feature manager's test: connected, with a package whose settings let tips find their texts. A test subscribes to
/// signals with `this` as the target.
class ManagerTest : public NetTest, public OrvenKit::EventTarget {
protected:
    ManagerTest()
    {
        RestartWithPackage({{"Locale.cfg", "{}"}});
        Connect();
    }
};

} // namespace Testing
