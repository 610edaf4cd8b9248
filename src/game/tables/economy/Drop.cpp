/*
 * Reads the rewards that a drop shows, either as the table's own rows or copied into new message
 * records.
 */
#include "game/tables/economy/Drop.h"

#include "game/messages/ItemMessages.h"

namespace DBConfig {

TArrayView2D<int32_t> Drop::GetView(int32_t dropId)
{
    const Row<Drop> drop = Get(dropId);
    return drop ? drop->Show : TArrayView2D<int32_t>();
}

List<Engine::Shared<TansyGame::Msg::Item>> Drop::GetDropItems(int32_t dropId)
{
    List<Engine::Shared<TansyGame::Msg::Item>> items;
    // An unknown drop gives an empty view, so the result is an empty list.
    for (const TArrayView<int32_t> reward : GetView(dropId)) {
        auto item = Engine::MakeShared<TansyGame::Msg::Item>();
        // A row {1001, 5} becomes item 1001 with a count of 5.
        item->m_cfgId = reward[0];
        item->m_num = reward[1];
        items.Add(std::move(item));
    }
    return items;
}

} // namespace DBConfig
