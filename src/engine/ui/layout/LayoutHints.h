#pragma once

#include "engine/ui/Widget.h"

namespace Engine {

/// A component whose presence changes the layout.
class LayoutPart : public Widget {
    ENGINE_TYPE(LayoutPart, Widget);

public:
    void OnFieldsLoaded() override { MarkLayoutDirty(); }

protected:
    void OnEnabled() override { MarkLayoutDirty(); }
    void OnDisabled() override { MarkLayoutDirty(); }

    void MarkLayoutDirty();

    template <class T>
    void Change(T& field, const T& value)
    {
        field = value;
        MarkLayoutDirty();
    }
};

/// Tells the layout group above a node how to size it, or to leave it alone.
class LayoutElement final : public LayoutPart {
    ENGINE_TYPE(LayoutElement, LayoutPart);

public:
    static bool IsIgnored(const Transform& node);

    /// Below 0: no wish.
    Vector2 preferredSize() const { return {m_preferredWidth, m_preferredHeight}; }
    void SetPreferredWidth(float width) { Change(m_preferredWidth, width); }
    void SetPreferredHeight(float height) { Change(m_preferredHeight, height); }

    /// Its weight when a row or column shares out spare room. Across one, any weight makes it fill the whole breadth.
    Vector2 flexibleSize() const { return {m_flexibleWidth, m_flexibleHeight}; }
    void SetFlexibleWidth(float weight) { Change(m_flexibleWidth, weight); }
    void SetFlexibleHeight(float weight) { Change(m_flexibleHeight, weight); }

    bool ignoreLayout() const { return m_ignoreLayout; }
    void SetIgnoreLayout(bool ignore) { Change(m_ignoreLayout, ignore); }

private:
    float m_preferredWidth = -1;
    float m_preferredHeight = -1;
    float m_flexibleWidth = 0;
    float m_flexibleHeight = 0;
    bool m_ignoreLayout = false;
};

/// Sizes a node to its content: the children of its layout group, its text or its sprite.
class ContentFitter final : public LayoutPart {
    ENGINE_TYPE(ContentFitter, LayoutPart);

public:
    bool Fits(int32_t axis) const { return axis == kAxisX ? m_fitWidth : m_fitHeight; }
    void SetFitWidth(bool fit) { Change(m_fitWidth, fit); }
    void SetFitHeight(bool fit) { Change(m_fitHeight, fit); }

    /// A largest length of 0 means no limit.
    void SetMinSize(Vector2 size) { Change(m_minSize, size); }
    void SetMaxSize(Vector2 size) { Change(m_maxSize, size); }
    float Limit(float length, int32_t axis) const;

private:
    bool m_fitWidth = false;
    bool m_fitHeight = false;
    Vector2 m_minSize;
    Vector2 m_maxSize;
};

} // namespace Engine
