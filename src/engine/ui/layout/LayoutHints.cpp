/*
 * Registers the fields of two kinds of layout hint by name, passes changes on to Layout as a dirty
 * mark, and answers whether a node is ignored and how long a fitted one may be.
 */
#include "engine/ui/layout/LayoutHints.h"

#include "engine/core/types/Register.h"
#include "engine/ui/layout/Layout.h"

namespace Engine {

ENGINE_REGISTER(LayoutElement)
{
    type.Field("preferredWidth", &LayoutElement::m_preferredWidth);
    type.Field("preferredHeight", &LayoutElement::m_preferredHeight);
    type.Field("flexibleWidth", &LayoutElement::m_flexibleWidth);
    type.Field("flexibleHeight", &LayoutElement::m_flexibleHeight);
    type.Field("ignoreLayout", &LayoutElement::m_ignoreLayout);
}

ENGINE_REGISTER(ContentFitter)
{
    type.Field("fitWidth", &ContentFitter::m_fitWidth);
    type.Field("fitHeight", &ContentFitter::m_fitHeight);
    type.Field("minSize", &ContentFitter::m_minSize);
    type.Field("maxSize", &ContentFitter::m_maxSize);
}

void LayoutPart::MarkLayoutDirty()
{
    // Until the part is awake, a change is stored without marking anything.
    if (isAwake()) {
        Layout::MarkDirty(*transform());
    }
}

bool LayoutElement::IsIgnored(const Transform& node)
{
    const LayoutElement* element = FindEnabled<LayoutElement>(node);
    return element && element->m_ignoreLayout;
}

float ContentFitter::Limit(float length, int32_t axis) const
{
    // With a minimum of 50, 30 becomes 50; a maximum of 200 cuts 400 to 200, one of 0 leaves it.
    return Math::Clamp(length, m_minSize[axis], m_maxSize[axis] > 0 ? m_maxSize[axis] : Math::kInfinity);
}

} // namespace Engine
