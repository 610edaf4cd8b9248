/*
 * Places the children of a node in lines or in a grid, one axis at a time. Preferred lengths are
 * computed from the children that take part, without changing them; arranging then measures the
 * room inside the padding, aligns the whole within it and places each member. Children that are
 * inactive or told to ignore the layout count in neither step.
 */
#include "engine/ui/layout/LayoutGroup.h"

#include "engine/core/Arithmetic.h"
#include "engine/core/types/Register.h"
#include "engine/ui/layout/Layout.h"

namespace Engine {
namespace {

/// Lets cells fit a width that was worked out from theirs, despite rounding.
constexpr float kLayoutGroupTolerance = 0.01f;

float FlexibilityOf(const RectTransform& node, int32_t axis)
{
    const LayoutElement* element = FindEnabled<LayoutElement>(node);
    return element ? std::max(element->flexibleSize()[axis], 0.0f) : 0;
}

float GapsBetween(size_t count, float spacing)
{
    // Three members with a spacing of 10 have gaps of 20. The test also keeps an unsigned count of
    // zero from wrapping around.
    return count > 1 ? static_cast<float>(count - 1) * spacing : 0;
}

bool LayoutGroupPlaces(const RectTransform* child)
{
    return child && child->sceneObject()->activeSelf() && !LayoutElement::IsIgnored(*child);
}

} // namespace

ENGINE_REGISTER(Padding)
{
    type.Field("left", &Padding::left);
    type.Field("top", &Padding::top);
    type.Field("right", &Padding::right);
    type.Field("bottom", &Padding::bottom);
}

ENGINE_REGISTER(LayoutGroup)
{
    type.Field("padding", &LayoutGroup::m_padding);
    type.Field("alignment", &LayoutGroup::m_alignment);
}

ENGINE_REGISTER(LineLayout)
{
    type.Field("spacing", &LineLayout::m_spacing);
    type.Field("stretch", &LineLayout::m_stretch);
}

ENGINE_REGISTER(RowLayout) {}

ENGINE_REGISTER(ColumnLayout) {}

ENGINE_REGISTER(GridLayout)
{
    type.Field("cellSize", &GridLayout::m_cellSize);
    type.Field("spacing", &GridLayout::m_spacing);
    type.Field("columns", &GridLayout::m_columns);
    type.Field("rows", &GridLayout::m_rows);
}

const std::vector<RectTransform*>& LayoutGroup::Members() const
{
    // The list is kept in the group and refilled on each call, so a reference from an earlier call
    // changes with it. Code that is walking the list must not call this again, directly or through
    // a preferred length.
    m_members.clear();
    const Transform& node = *transform();
    for (int32_t index = 0; index < node.childCount(); ++index) {
        if (RectTransform* child = node.child(index)->As<RectTransform>(); LayoutGroupPlaces(child)) {
            m_members.push_back(child);
        }
    }
    return m_members;
}

size_t LayoutGroup::MemberCount() const
{
    size_t count = 0;
    const Transform& node = *transform();
    for (int32_t index = 0; index < node.childCount(); ++index) {
        count += LayoutGroupPlaces(node.child(index)->As<RectTransform>());
    }
    return count;
}

// Summed, the wanted lengths are added to `from`; otherwise the result is the largest of them, but
// at least `from`.
float LayoutGroup::MembersLength(int32_t axis, bool summed, float from) const
{
    float length = from;
    const Transform& node = *transform();
    for (int32_t index = 0; index < node.childCount(); ++index) {
        if (const RectTransform* child = node.child(index)->As<RectTransform>(); LayoutGroupPlaces(child)) {
            const float wanted = Layout::WantedLength(*child, axis);
            length = summed ? length + wanted : std::max(length, wanted);
        }
    }
    return length;
}

float LayoutGroup::Room(int32_t axis) const
{
    return rectTransform()->size()[axis] - m_padding.Total(axis);
}

float LayoutGroup::InsetOf(float length, int32_t axis) const
{
    // With 10 of leading padding, room for 200, a length of 100 and a share of 0.5, the inset is
    // 10 + 50 = 60. A length beyond the room makes the remainder negative, so the excess spills
    // over by the same share.
    return m_padding.Leading(axis) + (Room(axis) - length) * LeadingShare(m_alignment)[axis];
}

float LineLayout::PreferredLength(int32_t axis) const
{
    // Without the group's list of members: arranging calls this while it walks that list.
    const bool along = axis == m_axis;
    return MembersLength(axis, along, along ? GapsBetween(MemberCount(), m_spacing) : 0) + padding().Total(axis);
}

void LineLayout::Arrange(int32_t axis)
{
    if (axis == m_axis) {
        ArrangeInLine();
    } else {
        ArrangeAcross(axis);
    }
}

void LineLayout::ArrangeInLine()
{
    const float needed = PreferredLength(m_axis) - padding().Total(m_axis);
    const std::vector<RectTransform*>& members = Members();
    float weights = 0;
    for (const RectTransform* member : members) {
        weights += FlexibilityOf(*member, m_axis);
    }
    // Spare room is split by weight, and a shortage gives 0, so members overflow instead of
    // shrinking. In room for 300, a fixed member of 50, a gap of 10 and one flexible member of
    // weight 1 need 60, and the flexible one receives 240.
    const float perWeight = weights > 0 ? std::max(Room(m_axis) - needed, 0.0f) / weights : 0;

    // When flexible members take up the spare room, the line is as long as the room and the
    // alignment has no effect.
    float inset = InsetOf(needed + perWeight * weights, m_axis);
    for (size_t i = 0; i < members.size(); ++i) {
        RectTransform* member = members[i];
        const float length = Layout::WantedLength(*member, m_axis) + perWeight * FlexibilityOf(*member, m_axis);
        member->PlaceAlong(m_axis, inset, length);
        inset += length + m_spacing;
    }
}

void LineLayout::ArrangeAcross(int32_t axis)
{
    const std::vector<RectTransform*>& members = Members();
    for (size_t i = 0; i < members.size(); ++i) {
        RectTransform* member = members[i];
        // Each member is aligned by itself across the line; one that fills the room starts right
        // after the leading padding.
        const bool fills = m_stretch || FlexibilityOf(*member, axis) > 0;
        const float length = fills ? Room(axis) : Layout::WantedLength(*member, axis);
        member->PlaceAlong(axis, InsetOf(length, axis), length);
    }
}

int32_t GridLayout::childrenPerLine() const
{
    // A fixed number of rows wins over a number of columns when both are set.
    if (m_rows > 0 || m_columns > 0) {
        return m_rows > 0 ? m_rows : m_columns;
    }
    // One spacing is added because n cells have only n - 1 gaps: room for 320 with cells of 100
    // and a spacing of 10 gives 330 / 110, three cells. The tolerance keeps rounding from making
    // that two, and the least of 1 keeps the later divisions by this count valid.
    return std::max(1, FloorToInt((Room(kAxisX) + m_spacing.x + kLayoutGroupTolerance) / (m_cellSize.x + m_spacing.x)));
}

float GridLayout::LengthOf(int32_t children, int32_t axis) const
{
    const int32_t perLine = childrenPerLine();
    // A partly filled line counts as a whole one: 7 children at 3 to a line make 3 lines, which
    // with cells of 100 and gaps of 10 are 320 long.
    const int32_t lines = children / perLine + (children % perLine > 0 ? 1 : 0);
    const int32_t cells = axis != lineAxis() ? std::min(children, perLine) : lines;
    return static_cast<float>(cells) * m_cellSize[axis] + GapsBetween(cells, m_spacing[axis]);
}

float GridLayout::PreferredLength(int32_t axis) const
{
    return LengthOf(static_cast<int32_t>(MemberCount()), axis) + padding().Total(axis);
}

void GridLayout::Arrange(int32_t axis)
{
    const std::vector<RectTransform*>& members = Members();
    const auto count = static_cast<int32_t>(members.size());
    const int32_t perLine = childrenPerLine();
    // The grid is aligned as one block, so a last line with fewer cells begins where the others
    // do.
    const float inset = InsetOf(LengthOf(count, axis), axis);
    for (int32_t index = 0; index < count && index < std::ssize(members); ++index) {
        // With 3 to a line, index 4 is one step along its line and one line on from the first.
        const auto step = static_cast<float>(axis != lineAxis() ? index % perLine : index / perLine);
        members[index]->PlaceAlong(axis, inset + step * (m_cellSize[axis] + m_spacing[axis]), m_cellSize[axis]);
    }
}

} // namespace Engine
