#pragma once

#include "engine/scene/SceneObject.h"
#include "kit/base/Kit.h"

#include <cstdint>

namespace OrvenKit {

/// A component that records the render layers of its object tree, so that whoever changes them can put them back.
/// Effects use the one on their root when they are played on a layer, and when they go back to their pool.
class ILayerKeeper {
public:
    /// The first component of the object that is a keeper, or null.
    static ILayerKeeper* Find(const SceneObject& object)
    {
        for (Component* component : object.components()) {
            if (auto* keeper = dynamic_cast<ILayerKeeper*>(component)) {
                return keeper;
            }
        }
        return nullptr;
    }

    virtual ~ILayerKeeper() = default;

    /// Sets the layer, below too when `recursive`, except on objects whose layer is in the mask, and remembers what it
    /// replaced.
    virtual void SetLayer(int32_t layer, bool recursive, int32_t ignoreLayerMask) = 0;
    /// Puts the remembered layers back.
    virtual void ResetLayer(bool recursive, int32_t ignoreLayerMask) = 0;
};

} // namespace OrvenKit
