#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Widget.h"
#include "engine/ui/events/Handlers.h"
#include "game/Game.h"

#include <string>
#include <vector>

namespace Engine {
class QuadMesh;
}

namespace TansyGame {

/// Beside a UIText, turns each "<link=shown>address</link>" into an underlined word that can be tapped.
class HyperlinkText final : public Widget, public ClickHandler {
    ENGINE_TYPE(HyperlinkText, Widget);

public:
    /// Gives the address.
    Event<const std::string&> onHrefClick;

    void OnPointerClick(const PointerEvent& event) override;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class UIText;

    /// Where a link's word lies in the rewritten text, in bytes.
    struct HyperlinkInfo {
        size_t begin = 0;
        size_t end = 0;
        std::string url;
    };

    /// The text with each link as a coloured word, written into a kept string that the next call writes over. Notes
    /// where they lie.
    std::string_view GetOutputText(std::string_view source);
    void AddUnderlines(QuadMesh& mesh) const;

    std::vector<HyperlinkInfo> m_InfoList;
    std::string m_output;
};

} // namespace TansyGame
