#pragma once

#include "engine/ui/controls/Control.h"

#include <string>

namespace Engine {

class Image;
class Label;

/// What the player may type into a field.
enum class InputContent { Line, Lines, Integer };
ENGINE_ENUM(InputContent, Line, Lines, Integer);

/// A text that the player edits after a tap, shown without reading its tags. The placeholder shows while it is empty.
/// Put the label under a Mask: a long line slides to keep the caret in sight.
class InputField : public Control, public ClickHandler, public KeyboardHandler {
    ENGINE_TYPE(InputField, Control);

public:
    /// Raised for every change, by the player or by SetText.
    Event<const std::string&> onValueChanged;

    /// Enter, Escape or a tap elsewhere has ended the editing.
    Event<const std::string&> onEndEdit;

    const std::string& text() const { return m_text; }
    /// What the placeholder reads, or empty without one.
    std::string placeholderText() const;
    void SetText(std::string_view text);
    void SetTextSilently(std::string_view text);

    /// In characters; 0 for no limit.
    void SetCharacterLimit(int32_t limit) { m_characterLimit = limit; }
    void SetContent(InputContent content) { m_content = content; }

    bool isFocused() const { return static_cast<bool>(m_caretImage); }
    void Focus();

    void OnPointerClick(const PointerEvent& event) override;
    void OnKey(KeyCode key) override;
    void OnText(std::string_view typed) override;
    void OnFocusLost() override;

protected:
    void OnEnabled() override { ShowText(); }
    void OnDisabled() override;
    void OnLateFrame() override;

private:
    bool Accepts(char32_t character, std::string_view text, size_t at) const;

    /// Puts what is acceptable of `typed` into `text`, and gives the offset behind it.
    size_t Insert(std::string& text, size_t at, std::string_view typed) const;
    void Erase(size_t begin, size_t end);
    size_t OffsetBeforeCaret() const;
    size_t OffsetAfterCaret() const;
    void SlideLabel(float distance);
    void Blur();
    void ShowText();
    void ReportEdit();

    std::string m_text;
    Ref<Label> m_label;
    Ref<SceneObject> m_placeholder;
    int32_t m_characterLimit = 0;
    InputContent m_content = InputContent::Line;

    size_t m_caret = 0; ///< A byte offset.
    float m_caretMoveTime = 0;
    float m_slide = 0;
    Ref<Image> m_caretImage;
};

} // namespace Engine
