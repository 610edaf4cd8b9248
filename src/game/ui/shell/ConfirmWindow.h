#pragma once

#include "engine/core/Delegate.h"
#include "game/ui/framework/UIWindow.h"

#include <array>
#include <string>

namespace TansyGame {

/// A question with one or two buttons. Opened by CommonUtils::OpenConfirmWindow with its texts, the two actions and a
/// ConfirmType.
class ConfirmWindow final : public UIWindow {
    ENGINE_TYPE(ConfirmWindow, UIWindow);

public:
    /// The title, the content, and the labels of the two buttons.
    using Texts = std::array<std::string, 4>;

protected:
    void OnBeforeOpen() override;

private:
    void Answer(const Delegate<>& action);

    Ref<UIText> m_Title;
    Ref<UIText> m_TipsContent;
    Ref<Button> m_BtnYes;
    Ref<UIText> m_BtnYesText;
    Ref<Button> m_BtnNo;
    Ref<UIText> m_BtnNoText;
};

} // namespace TansyGame
