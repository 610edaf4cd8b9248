/*
 * Registers the shortcut's two fields with the engine's type system under their own names.
 */
#include "objects/utilities/GOU_ComponentShortcut.h"

#include "engine/core/types/Register.h"

namespace GOUtility {

ENGINE_REGISTER(GOU_ComponentShortcut)
{
    type.Field("m_component", &GOU_ComponentShortcut::m_component);
    type.Field("m_editable", &GOU_ComponentShortcut::m_editable);
}

} // namespace GOUtility
