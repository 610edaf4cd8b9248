/*
 * Edits a string at a caret kept as a byte offset, which the arrow and erase keys move by whole
 * characters. Typed, pasted and assigned text all pass through Insert, which drops what the
 * content kind or the limit refuses. The caret image exists only during editing and is itself the
 * focused flag: Focus creates it and OnFocusLost destroys it. While it exists, each late frame
 * places it and slides the label to keep it in view.
 */
#include "engine/ui/controls/InputField.h"

#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/core/types/Register.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/images/Image.h"
#include "engine/ui/text/Label.h"

namespace Engine {
namespace {

constexpr float kCaretWidth = 4;
// The caret is lit for this long and then dark for as long, so a full blink takes one second.
constexpr float kBlinkSeconds = 0.5f;

} // namespace

ENGINE_REGISTER(InputField)
{
    type.Field("text", &InputField::m_text);
    type.Field("label", &InputField::m_label);
    type.Field("placeholder", &InputField::m_placeholder).Optional();
    type.Field("characterLimit", &InputField::m_characterLimit);
    type.Field("content", &InputField::m_content);
}

std::string InputField::placeholderText() const
{
    if (!m_placeholder) {
        return {};
    }
    const Ref<Label> label = m_placeholder->GetComponent<Label>();
    return label ? label->text() : std::string();
}

// Compares after filtering: setting "12a" on an Integer field that holds "12" raises nothing.
void InputField::SetText(std::string_view text)
{
    const std::string before = m_text;
    SetTextSilently(text);
    if (m_text != before) {
        ReportEdit();
    }
}

// Filters by inserting into an empty string. The caret jumps to the end only if the text really
// changed, so setting the same text again leaves it where the player put it.
void InputField::SetTextSilently(std::string_view text)
{
    std::string accepted;
    Insert(accepted, 0, text);
    if (accepted != m_text) {
        m_text = std::move(accepted);
        m_caret = m_text.size();
    }
    ShowText();
}

void InputField::Focus()
{
    const Ref<EventSystem> system = EventSystem::current();
    if (!system || !isUsable() || isFocused()) {
        return;
    }
    system->SetFocus(sceneObject());
    m_caret = m_text.size();
    m_caretMoveTime = Time::unscaledNow();
    m_caretImage = RectTransform::Create("Caret", m_label->transform())->sceneObject()->AddComponent<Image>();
    // Otherwise the caret could catch taps meant for the field beneath it.
    m_caretImage->SetRaycastTarget(false);
}

// Focus does nothing on a field already being edited, so a further tap just moves the caret. A tap
// that matches no offset in the layout puts it at the end, and the min keeps it within the string,
// as inserting beyond the end would throw.
void InputField::OnPointerClick(const PointerEvent& event)
{
    Focus();
    if (const std::optional<Vector2> local = m_label->rectTransform()->ScreenToLocal(event.position)) {
        m_caret = std::min(m_label->layout().OffsetNear(*local).value_or(m_text.size()), m_text.size());
    }
}

void InputField::OnKey(KeyCode key)
{
    // Restarts the blink, so the caret stays lit while keys are being pressed.
    m_caretMoveTime = Time::unscaledNow();
    if (key == KeyCode::Backspace) {
        Erase(OffsetBeforeCaret(), m_caret);
    } else if (key == KeyCode::Delete) {
        Erase(m_caret, OffsetAfterCaret());
    } else if (key == KeyCode::Left || key == KeyCode::Right) {
        m_caret = key == KeyCode::Left ? OffsetBeforeCaret() : OffsetAfterCaret();
    } else if (key == KeyCode::Home || key == KeyCode::End) {
        m_caret = key == KeyCode::Home ? 0 : m_text.size();
    } else if (key == KeyCode::Enter && m_content == InputContent::Lines) {
        OnText("\n");
    } else if (key == KeyCode::Enter || key == KeyCode::Escape) {
        Blur();
    } else if (key == KeyOf('v') && Input::IsKeyHeld(KeyCode::Control)) {
        OnText(Device::current().clipboard());
    }
}

void InputField::OnText(std::string_view typed)
{
    m_caretMoveTime = Time::unscaledNow();
    const size_t before = m_caret;
    m_caret = Insert(m_text, m_caret, typed);
    // Insert gives back the same offset when it accepted nothing, and then no change is reported.
    if (m_caret != before) {
        ReportEdit();
    }
}

void InputField::OnFocusLost()
{
    if (isFocused()) {
        // Clearing the reference first makes isFocused() false before listeners run, and makes a
        // second call do nothing. OnDisabled relies on this: onEndEdit is raised once even if Blur
        // has already led here.
        Destroy(std::exchange(m_caretImage, nullptr)->sceneObject());
        SlideLabel(0);
        onEndEdit.Raise(std::string(m_text));
    }
}

void InputField::OnDisabled()
{
    Control::OnDisabled();
    Blur();
    // The event system tells only running handlers.
    OnFocusLost();
}

void InputField::OnLateFrame()
{
    if (!isFocused()) {
        return;
    }
    const Rect caret = m_label->layout().CaretAt(m_caret);
    // Lit at 0.3 seconds after the last move, dark at 0.7, and lit again at 1.2, which repeats as
    // 0.2.
    const bool isLit = Math::Repeat(Time::unscaledNow() - m_caretMoveTime, 2 * kBlinkSeconds) < kBlinkSeconds;
    m_caretImage->SetColor(isLit ? m_label->color() : Color::Clear());
    m_caretImage->rectTransform()->SetSize({kCaretWidth, caret.height});
    m_caretImage->transform()->SetLocalPosition(caret.center());

    const Rect box = m_label->rectTransform()->rect();
    // The slide is how far the label has moved left, and it changes only when the caret would
    // leave the box. With a box from 0 to 200 and the caret at 250, the bounds are 54 and 250, so
    // a slide of 0 becomes 54. Back at 100 it stays 54, and at 20 it drops to 20.
    SlideLabel(std::max(0.0f, Math::Clamp(m_slide, caret.x + kCaretWidth - box.xMax(), caret.x - box.xMin())));
}

// Moves the label by the difference between the old and new slide, so its resting position need
// not be stored, and a distance of 0 brings it back there.
void InputField::SlideLabel(float distance)
{
    if (const Ref<RectTransform> node = m_label ? m_label->rectTransform() : nullptr) {
        node->SetAnchoredPosition(node->anchoredPosition() + Vector2(std::exchange(m_slide, distance) - distance, 0));
    }
}

bool InputField::Accepts(char32_t character, std::string_view text, size_t at) const
{
    if (m_content == InputContent::Integer) {
        // Nothing may go in front of a minus sign: with "-12", both a digit and a second minus are
        // refused at offset 0.
        const bool isBeforeSign = at == 0 && text.starts_with('-');
        return !isBeforeSign && ((character >= U'0' && character <= U'9') || (character == U'-' && at == 0));
    }
    return character >= U' ' || (character == U'\n' && m_content == InputContent::Lines);
}

// Each character is judged against the text as it has grown so far, and a refused one is skipped
// without stopping the rest: "-5-3" pasted into an empty Integer field gives "-53". The limit
// counts characters, not bytes.
size_t InputField::Insert(std::string& text, size_t at, std::string_view typed) const
{
    auto length = static_cast<int32_t>(Text::Decode(text).size());
    for (const char32_t character : Text::Decode(typed)) {
        if (Accepts(character, text, at) && (m_characterLimit <= 0 || length < m_characterLimit)) {
            const std::string bytes = Text::Encode({&character, 1});
            text.insert(at, bytes);
            at += bytes.size();
            ++length;
        }
    }
    return at;
}

// An empty range, as from Backspace at the start or Delete at the end, changes nothing and raises
// nothing.
void InputField::Erase(size_t begin, size_t end)
{
    if (begin < end) {
        m_text.erase(begin, end - begin);
        m_caret = begin;
        ReportEdit();
    }
}

// Walks from the start, because characters differ in byte length. If the second of two characters
// takes two bytes, a caret at 3 goes back to 1.
size_t InputField::OffsetBeforeCaret() const
{
    size_t before = 0;
    for (size_t offset = 0; offset < m_caret; Text::DecodeNext(m_text, offset)) {
        before = offset;
    }
    return before;
}

size_t InputField::OffsetAfterCaret() const
{
    size_t after = m_caret;
    if (after < m_text.size()) {
        Text::DecodeNext(m_text, after);
    }
    return after;
}

// Gives up the focus only if this field holds it, so another field's editing is not ended.
void InputField::Blur()
{
    if (const Ref<EventSystem> system = EventSystem::current(); system && system->focus() == sceneObject()) {
        system->SetFocus(nullptr);
    }
}

void InputField::ShowText()
{
    if (m_label) {
        // After the text: a label may read tags anew whenever its text is set.
        m_label->SetText(m_text);
        m_label->SetRichText(false);
    }
    if (m_placeholder) {
        m_placeholder->SetActive(m_text.empty());
    }
}

void InputField::ReportEdit()
{
    ShowText();
    // A copy, since a listener may set another text.
    onValueChanged.Raise(std::string(m_text));
}

} // namespace Engine
