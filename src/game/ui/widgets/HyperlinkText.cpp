/*
 * Rewrites link markup into coloured words, then uses their byte ranges to underline them and to
 * find which one was tapped. GetOutputText must run first, since it fills m_InfoList, which
 * AddUnderlines and OnPointerClick read. The ranges refer to the rewritten text, so they only fit
 * a layout made from that same output.
 */
#include "game/ui/widgets/HyperlinkText.h"

#include "engine/core/types/Register.h"
#include "game/ui/widgets/UIText.h"

#include <algorithm>

namespace TansyGame {

namespace {

constexpr std::string_view kOpeningTag = "<link=";
constexpr std::string_view kClosingTag = "</link>";
// The same colour as the "<color=#4289BA>" tag in GetOutputText. Change both together, or words
// and underlines will differ.
constexpr Color32 kLinkColor{0x42, 0x89, 0xBA, 0xFF};
/// In ems, and counted up from the bottom of the line.
constexpr float kUnderlineRise = 0.14F;
constexpr float kUnderlineThickness = 0.06F;

} // namespace

ENGINE_REGISTER(HyperlinkText) {}

void HyperlinkText::OnEnabled()
{
    if (const Ref<UIText> label = GetComponent<UIText>()) {
        // The label must be a raycast target to receive taps.
        label->SetRaycastTarget(true);
        label->MarkTextDirty();
    }
}

void HyperlinkText::OnDisabled()
{
    if (const Ref<UIText> label = GetComponent<UIText>()) {
        label->MarkTextDirty();
    }
}

// For "a<link=Go>url</link>b" the output is "a<color=#4289BA>Go</color>b", and the noted range is
// 16 to 18 with address "url".
std::string_view HyperlinkText::GetOutputText(std::string_view source)
{
    m_InfoList.clear();
    std::string& output = m_output;
    output.clear();
    for (size_t tag = source.find(kOpeningTag); tag != source.npos; tag = source.find(kOpeningTag)) {
        output += source.substr(0, tag);
        source.remove_prefix(tag + kOpeningTag.size());
        const size_t wordEnd = source.find_first_of("> \t\r\n");
        const size_t urlEnd = source.find(kClosingTag, wordEnd);
        // The word must not be empty or contain whitespace. If no word end is found, the search
        // for the closing tag fails too, so the middle test keeps source[wordEnd] within the text.
        // A malformed tag is written out as plain text and the search goes on behind it, so later
        // links still work.
        if (wordEnd == 0 || urlEnd == source.npos || source[wordEnd] != '>') {
            output += kOpeningTag;
            continue;
        }
        output += "<color=#4289BA>";
        const std::string_view url = source.substr(wordEnd + 1, urlEnd - wordEnd - 1);
        // Taken after the colour tag is appended, so the range covers just the word.
        m_InfoList.push_back({output.size(), output.size() + wordEnd, std::string(url)});
        output.append(source.substr(0, wordEnd)).append("</color>");
        source.remove_prefix(urlEnd + kClosingTag.size());
    }
    return output.append(source);
}

void HyperlinkText::AddUnderlines(QuadMesh& mesh) const
{
    const Ref<UIText> label = GetComponent<UIText>();
    const TextLayout& layout = label->layout();
    // At an em of 50 the bar starts 7 above the bottom of the box and is 3 thick.
    const float em = label->fontSize() * layout.scale();
    // The label's alpha is used so that underlines fade along with the text.
    const Color color = Color(kLinkColor).WithAlpha(label->color().a);
    for (const HyperlinkInfo& link : m_InfoList) {
        // One range can give several boxes, and each gets its own bar.
        for (const Rect box : layout.BoxesOf(link.begin, link.end)) {
            const Rect line(box.x, box.y + kUnderlineRise * em, box.width, kUnderlineThickness * em);
            mesh.Add(nullptr, line, Rect(0, 0, 1, 1), color);
        }
    }
}

void HyperlinkText::OnPointerClick(const PointerEvent& event)
{
    const Ref<UIText> label = GetComponent<UIText>();
    const std::optional<Vector2> point = rectTransform()->ScreenToLocal(event.pressPosition);
    if (!label || !point) {
        return;
    }
    const TextLayout& layout = label->layout();
    const auto isHit = [&](Rect box) { return box.Contains(*point); };
    for (const HyperlinkInfo& link : m_InfoList) {
        if (std::ranges::any_of(layout.BoxesOf(link.begin, link.end), isHit)) {
            // A copy is passed, since a handler that causes the text to be rewritten would clear
            // the list holding the address. Returning at once also avoids walking that list
            // afterwards.
            onHrefClick.Raise(std::string(link.url));
            return;
        }
    }
}

} // namespace TansyGame
