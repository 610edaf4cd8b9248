/*
 * Registers the type without fields, so the held object is not listed.
 */
#include "kit/core/gfx/BehaviourRuntimeUserData.h"

#include "engine/core/types/Register.h"

namespace OrvenKit {

ENGINE_REGISTER(BehaviourRuntimeUserData) {}

} // namespace OrvenKit
