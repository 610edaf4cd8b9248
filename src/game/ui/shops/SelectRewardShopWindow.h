#pragma once

#include "game/tables/runtime/Row.h"
#include "game/ui/framework/UIWindow.h"
#include "kit/base/collections/List.h"

namespace DBConfig {
class OptionalItem;
}

namespace TansyGame {

class CommonList;

/// The packs of choice, each with its fixed items and a place for each pick. A pack that is bought shows its button,
/// which opens the choices until every pick is made; a free pack shows the strip of its free reward. It asks the
/// server how often each pack was had as it opens, and draws the packs again as the answers come.
class SelectRewardShopWindow final : public UIWindow {
    ENGINE_TYPE(SelectRewardShopWindow, UIWindow);

protected:
    void OnBeforeOpen() override;

private:
    void SetPackList();
    void FillPack(Ref<Transform> cell, Row<DBConfig::OptionalItem> row);

    Ref<CommonList> m_PackList;
    List<Row<DBConfig::OptionalItem>> m_Packs;
};

} // namespace TansyGame
