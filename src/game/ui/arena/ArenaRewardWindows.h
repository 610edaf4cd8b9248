#pragma once

#include "game/ui/framework/UIWindow.h"

namespace TansyGame {

/// The player's recent arena fights: who attacked whom, the ranks before and after, and when. Opened by the hub when
/// the history it asked for comes.
class ArenaRecordsWindow final : public UIWindow {
    ENGINE_TYPE(ArenaRecordsWindow, UIWindow);

protected:
    void OnAwake() override;
    void OnAfterOpen() override;

private:
    Ref<Button> m_close;
    Ref<CommonList> m_records;
    Ref<SceneObject> m_emptyNode;
};

} // namespace TansyGame
