#pragma once

#include "game/ui/framework/UIPointerClickWindow.h"
#include "kit/base/collections/List.h"

namespace TansyGame {

class PopSafeBorderController;

namespace Msg {
struct Item;
}

/// A bubble with a row of items. Opened by CommonUtils::ShowRewardPreview with the node it hangs from and the items.
class RewardPreviewWindow final : public UIPointerClickWindow {
    ENGINE_TYPE(RewardPreviewWindow, UIPointerClickWindow);

public:
    void SetData(float x, float y, const List<Shared<Msg::Item>>& items);

protected:
    void OnBeforeOpen() override;

private:
    Ref<CommonList> m_ItemList;
    Ref<PopSafeBorderController> m_PopSafeBorderController;
};

} // namespace TansyGame
