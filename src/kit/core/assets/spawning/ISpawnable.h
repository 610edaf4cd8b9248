#pragma once

namespace OrvenKit {

/// For a component of a pooled object. The pools send the messages "OnSpawned" and "OnDespawned" to whichever
/// components register methods of these names; an instance that is inactive hears no message, and is told of its
/// despawning through this interface instead.
class ISpawnable {
public:
    virtual ~ISpawnable() = default;

    virtual void OnDespawned() = 0;
};

} // namespace OrvenKit
