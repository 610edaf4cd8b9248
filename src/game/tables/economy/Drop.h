#pragma once

#include "engine/core/Shared.h"
#include "game/tables/columns/DropColumns.h"

namespace TansyGame::Msg {
struct Item;
}

namespace DBConfig {

class Drop final : public DropColumns {
public:
    /// A drop's rows [item, count]; none when there is no such drop.
    static TArrayView2D<int32_t> GetView(int32_t dropId);
    /// The same as new reward records. A row without a count throws.
    static List<Engine::Shared<TansyGame::Msg::Item>> GetDropItems(int32_t dropId);
};

} // namespace DBConfig
