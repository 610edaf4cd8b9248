#pragma once

#include "engine/ui/layout/LayoutHints.h"

namespace Engine {

/// Room that is kept free inside the edges of a node.
struct Padding {
    ENGINE_STRUCT(Padding);

    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;

    float Leading(int32_t axis) const { return axis == kAxisX ? left : top; }
    float Trailing(int32_t axis) const { return axis == kAxisX ? right : bottom; }
    float Total(int32_t axis) const { return Leading(axis) + Trailing(axis); }
};

/// Places a node's active children, from the left and from the top. See Layout.
class LayoutGroup : public LayoutPart {
    ENGINE_TYPE(LayoutGroup, LayoutPart);

public:
    Padding padding() const { return m_padding; }
    void SetPadding(Padding padding) { Change(m_padding, padding); }

    Alignment alignment() const { return m_alignment; }
    void SetAlignment(Alignment alignment) { Change(m_alignment, alignment); }

    /// The length that holds all the children, padding included.
    virtual float PreferredLength(int32_t axis) const = 0;
    virtual void Arrange(int32_t axis) = 0;

    // For a view that scrolls it: the axis along which it grows, the gap between the lines of children that it gains,
    // and how many children make up such a line.
    virtual int32_t lineAxis() const = 0;
    virtual float lineSpacing() const = 0;
    virtual int32_t childrenPerLine() const { return 1; }

protected:
    void OnChildrenChanged() override { MarkLayoutDirty(); }

    /// The children that the group places: active, and not ignored. The list is the group's own, filled anew at each
    /// call, so that laying out again, as a list does at each step of a scroll, takes nothing from the heap; walk it by
    /// index, since a placement may lay the group out again.
    const std::vector<RectTransform*>& Members() const;
    /// The same without a list: how many there are, and, from `from`, the sum or the most of their wanted lengths along
    /// `axis`.
    size_t MemberCount() const;
    float MembersLength(int32_t axis, bool summed, float from) const;

    /// The node's length less the padding.
    float Room(int32_t axis) const;

    /// How far from the leading edge content of that length begins.
    float InsetOf(float length, int32_t axis) const;

private:
    Padding m_padding;
    Alignment m_alignment = Alignment::TopLeft;
    mutable std::vector<RectTransform*> m_members;
};

/// Children one after another. Those with a flexible size share the spare room.
class LineLayout : public LayoutGroup {
    ENGINE_TYPE(LineLayout, LayoutGroup);

public:
    float spacing() const { return m_spacing; }
    void SetSpacing(float spacing) { Change(m_spacing, spacing); }

    /// Makes every child as broad as the line.
    void SetStretch(bool stretch) { Change(m_stretch, stretch); }

    float PreferredLength(int32_t axis) const override;
    void Arrange(int32_t axis) override;
    int32_t lineAxis() const override { return m_axis; }
    float lineSpacing() const override { return m_spacing; }

protected:
    explicit LineLayout(int32_t axis) : m_axis(axis) {}

private:
    void ArrangeInLine();
    void ArrangeAcross(int32_t axis);

    int32_t m_axis;
    float m_spacing = 0;
    bool m_stretch = false;
};

class RowLayout final : public LineLayout {
    ENGINE_TYPE(RowLayout, LineLayout);

public:
    RowLayout() : LineLayout(kAxisX) {}
};

class ColumnLayout final : public LineLayout {
    ENGINE_TYPE(ColumnLayout, LineLayout);

public:
    ColumnLayout() : LineLayout(kAxisY) {}
};

/// Children of one size, row by row: `columns` to a row, or with 0 as many as fit. With a number of `rows` instead,
/// they go column by column.
class GridLayout final : public LayoutGroup {
    ENGINE_TYPE(GridLayout, LayoutGroup);

public:
    Vector2 cellSize() const { return m_cellSize; }
    Vector2 spacing() const { return m_spacing; }
    void SetCellSize(Vector2 size) { Change(m_cellSize, size); }
    void SetSpacing(Vector2 spacing) { Change(m_spacing, spacing); }
    void SetColumns(int32_t columns) { Change(m_columns, columns); }
    void SetRows(int32_t rows) { Change(m_rows, rows); }

    float PreferredLength(int32_t axis) const override;
    void Arrange(int32_t axis) override;
    int32_t lineAxis() const override { return m_rows > 0 ? kAxisX : kAxisY; }
    float lineSpacing() const override { return m_spacing[lineAxis()]; }
    int32_t childrenPerLine() const override;

private:
    float LengthOf(int32_t children, int32_t axis) const;

    Vector2 m_cellSize{100, 100};
    Vector2 m_spacing;
    int32_t m_columns = 0;
    int32_t m_rows = 0;
};

} // namespace Engine
