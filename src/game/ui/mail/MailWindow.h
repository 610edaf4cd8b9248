#pragma once

#include "engine/core/Event.h"
#include "engine/core/Shared.h"
#include "game/ui/framework/UIWindow.h"

namespace TansyGame {

namespace Msg {
struct MailInfo;
}

class CommonList;
class LoopList;
class UIColorEffect;
class UIText;

/// The mailbox: open mails first and settled ones after them, each part newest first, and a button that collects the
/// attachments of every mail. It follows the mailbox for as long as it exists, shown or not. Opened from its button on
/// the lobby's right bar.
class MailWindow final : public UIWindow {
    ENGINE_TYPE(MailWindow, UIWindow);

public:
    /// A mail is settled once read when it brings nothing, and once collected when it brings items.
    static bool IsSettled(const Msg::MailInfo& mail);

protected:
    void OnAwake() override;
    void OnBeforeOpen() override;

private:
    void OnMailChange();
    static bool AnyToCollect();

    Ref<LoopList> m_MailList;
    Ref<SceneObject> m_NullMail;
    Ref<Button> m_BtnGetAllMail;
};

/// One mail in full: its title, its body, and its attachments with their collection.
class MailDetailWindow final : public UIWindow {
    ENGINE_TYPE(MailDetailWindow, UIWindow);

public:
    /// A body text, with the arguments in order; without a text, the first argument is the body.
    static std::string BodyOf(const Msg::MailInfo& mail);

protected:
    void OnBeforeOpen() override;

private:
    void Collect();
    void OnMailReceive();
    void BindCollectBadge();

    Ref<UIText> m_MailName;
    Ref<SceneObject> m_ContentText;
    Ref<SceneObject> m_ContentTextAward;
    Ref<CommonList> m_AwardList;
    Ref<Button> m_BtnGet;
    Ref<Button> m_BtnClose;
    Ref<UIText> m_BtnGetDesc;
    Ref<UIColorEffect> m_UIEffectBtnGet;
    Ref<UIText> m_TxtMailContent;
    Shared<Msg::MailInfo> m_MailInfo;
};

} // namespace TansyGame
