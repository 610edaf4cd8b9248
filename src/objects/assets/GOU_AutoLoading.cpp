/*
 * Guards AutoLoad() with a flag set before the call, so a repeated enable without a disable
 * between starts no second load.
 */
#include "objects/assets/GOU_AutoLoading.h"

#include "engine/core/types/Register.h"

namespace GOUtility {

ENGINE_REGISTER(GOU_AutoLoading) {}

void GOU_AutoLoading::OnEnabled()
{
    if (m_autoLoad && !m_autoLoadPerformed) {
        m_autoLoadPerformed = true;
        AutoLoad();
    }
}

void GOU_AutoLoading::OnDisabled()
{
    m_autoLoadPerformed = false;
    if (m_unloadWhenDisabled) {
        Unload();
    }
}

} // namespace GOUtility
