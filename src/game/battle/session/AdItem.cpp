/*
 * Spends a use and invokes the held action only when the video reports back, not when the button
 * is pressed. The battle's ticks drive the cool-down.
 */
#include "game/battle/session/AdItem.h"

#include "game/features/player/CommonUtilsAdverts.h"
#include "game/messages/CommonMessages.h"
#include "game/tables/BattlefieldItem.h"
#include "game/tools/CommonUtils.h"

namespace TansyGame {

namespace {

/// The advert that a kind of item is reported as, by the item's `add_type`.
Msg::AdvType AdvertOf(int32_t itemId)
{
    // An item without a row falls to the default advert.
    const Row<DBConfig::BattlefieldItem> item = DBConfig::BattlefieldItem::Get(itemId);
    switch (item ? item->AddType : 0) {
    case 7:
        return Msg::AdvType::Magnet;
    case 3:
        return Msg::AdvType::SkillBox;
    case 6:
        return Msg::AdvType::Bomb;
    default:
        return Msg::AdvType::MedKit;
    }
}

} // namespace

AdItem::AdItem(int32_t id, int32_t adCount, std::optional<CoolDownAction> action)
    : m_id(id), m_adCount(adCount), m_action(std::move(action))
{}

void AdItem::Use()
{
    if (!m_action || m_action->isCooling() || m_adCount <= 0) {
        return;
    }
    // The delegate is bound through `shared_from_this`, so the item must already be owned by a
    // shared pointer.
    CommonUtils::PlayVideo(AdvertOf(m_id), Delegate<>(shared_from_this(), &AdItem::OnVideoWatched), 0);
}

void AdItem::OnVideoWatched()
{
    if (!m_action) {
        return;
    }
    // The count drops before any event is raised, so listeners read the new value. On the last use
    // `onHide` comes before the grant.
    --m_adCount;
    if (m_adCount <= 0) {
        onHide.Raise();
    }
    m_action->Invok();
    onUseSuccess.Raise();
}

void AdItem::Tick(float dt)
{
    if (m_adCount == 0) {
        return;
    }
    if (m_action) {
        m_action->Tick(dt);
    }
    onTick.Raise();
}

void AdItem::ResetAdCount(int32_t count)
{
    m_adCount = count;
    if (count <= 0) {
        onHide.Raise();
    }
}

} // namespace TansyGame
