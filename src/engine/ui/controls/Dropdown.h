#pragma once

#include "engine/ui/controls/Control.h"

#include <string>
#include <vector>

namespace Engine {

class Button;
class Label;

/// One of several texts, chosen from a list that opens over everything else.
///
/// `list` is a hidden child. Somewhere in it lies `item`, a button with a label, under a layout group; it is copied for
/// each option, and its child "Selected", if it has one, is shown on the chosen one.
class Dropdown : public Control, public ClickHandler {
    ENGINE_TYPE(Dropdown, Control);

public:
    Event<int32_t> onValueChanged;

    const std::vector<std::string>& options() const { return m_options; }
    void SetOptions(std::vector<std::string> options);

    /// The index of the chosen option, kept within the options; 0 when there are none.
    int32_t value() const { return m_value; }
    void SetValue(int32_t index);
    void SetValueSilently(int32_t index);

    bool isOpen() const { return !m_spawned.empty(); }
    void Open();
    void Close();

    void OnPointerClick(const PointerEvent&) override;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void AddItem(int32_t index);
    void AddBackdrop();

    std::vector<std::string> m_options;
    int32_t m_value = 0;
    Ref<Label> m_caption;
    Ref<RectTransform> m_list;
    Ref<Button> m_item;

    std::vector<Ref<SceneObject>> m_spawned; ///< The items and the backdrop of the open list.
};

} // namespace Engine
