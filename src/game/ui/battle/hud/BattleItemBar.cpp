/*
 * Fills the item bar from the battle's items, and then lets each item keep its own slot up to
 * date. ShowBattleItems takes the slots already under the root, clones the pattern when they run
 * out, and hides those left over. After that the item's events drive the slot: a use rewrites the
 * count, a hide removes the slot, and a tick switches between the cool-down mask and the advert
 * sign. These subscriptions last while the window is open.
 */
#include "game/ui/battle/hud/BattleItemBar.h"

#include "game/battle/session/AdItem.h"
#include "game/battle/session/BattleScene.h"
#include "game/features/player/CommonUtilsAdverts.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/tables/BattlefieldItem.h"
#include "game/tables/economy/Privileges.h"
#include "game/ui/UI.h"
#include "game/ui/battle/BattleCells.h"

namespace TansyGame {

using namespace BattleCells;

ENGINE_REGISTER(BattleItemBar)
{
    ENGINE_FIELDS(m_battleItemRoot, m_battleItemNode);
}

void BattleItemBar::Reset()
{
    m_battleItemNode->SetActive(false);
}

void BattleItemBar::ShowBattleItems(UIWindow& window)
{
    // Counted before the loop, as clones may add children: the loop at the end is to hide old
    // slots, not new ones.
    const int32_t present = m_battleItemRoot->childCount();
    int32_t n = 0;
    const Ref<BattleScene> scene = BattleScene::TryGet();
    const List<Shared<AdItem>> items = scene ? scene->adItems() : List<Shared<AdItem>>{};
    // Read once; the tick handlers below keep this value for as long as they live.
    const bool skipsAdverts = CommonUtils::IsVIP();
    // The effect is read only when there is a player to ask, and it changes nothing but the slot's
    // background.
    const bool lent = NetPlayer::valid() && NetPlayer::sharedInstance().playerData().GetMonthlyEffectByType(
                                                MonthCardAddEffect::BattleItemVip) > 0;
    for (const Shared<AdItem>& item : items) {
        if (!item || !item->isShow()) {
            // A skipped item does not advance `n`, so no gap is left: of three items with the
            // second hidden, the third takes slot 1.
            continue;
        }
        const Ref<Transform> slot =
            n < present ? m_battleItemRoot->child(n) : m_battleItemNode->CloneUnder(m_battleItemRoot)->transform();
        if (!slot) {
            continue;
        }
        slot->sceneObject()->SetActive(true);
        // A slot used before may still carry its mask or a hidden advert sign, so both are set
        // anew.
        Show(slot, "mask", false);
        Show(slot, "ad", !skipsAdverts);
        if (const Row<DBConfig::BattlefieldItem> row = DBConfig::BattlefieldItem::Get(item->id())) {
            SetConfigSprite(ImageOf(slot, "icon"), row->MarkRes);
        }
        SetConfigSprite(ImageOf(slot, "bg"), lent ? "BattleWindow/battle_153" : "BattleWindow/battle_154");
        SetText(slot, "count", StringUtils::Format("×{0}", item->leftCount()));
        if (const Ref<Transform> bg = Part(slot, "bg")) {
            if (const Ref<Button> button = bg->GetComponent<Button>()) {
                // The button must not keep the item alive: a tap after the item is gone does
                // nothing.
                const Weak<AdItem> weak = item;
                UIExtension::OnClickSet(button, [weak] {
                    if (const Shared<AdItem> used = weak.Lock()) {
                        used->Use();
                    }
                });
            }
        }
        // A plain pointer, because a shared one held by the item's own events would keep the item
        // alive through itself.
        const AdItem* raw = item.get();
        window.WhileOpen(item->onUseSuccess.Subscribe(
            Delegate<>([slot, raw] { SetText(slot, "count", StringUtils::Format("×{0}", raw->leftCount())); })));
        window.WhileOpen(item->onHide.Subscribe(Delegate<>([slot] {
            if (slot) {
                slot->sceneObject()->SetActive(false);
            }
        })));
        window.WhileOpen(item->onTick.Subscribe(Delegate<>([slot, raw, skipsAdverts] {
            if (!slot) {
                return;
            }
            if (!raw->isShow()) {
                // Ticks keep coming, so the slot is switched off just once.
                if (slot->sceneObject()->activeSelf()) {
                    slot->sceneObject()->SetActive(false);
                }
                return;
            }
            // The cool-down is over: the mask goes, and the advert sign returns for a player who
            // does not skip adverts.
            if (raw->cdTime() <= 0) {
                Show(slot, "mask", false);
                Show(slot, "ad", !skipsAdverts);
            } else {
                Show(slot, "mask", true);
                Show(slot, "ad", false);
                // The fraction is dropped: 4.7 shows "4", and the last part of a second shows "0"
                // with the mask still up.
                SetText(slot, "mask/cd", std::to_string(static_cast<int32_t>(raw->cdTime())));
            }
        })));
        ++n;
    }
    // With five slots present and three filled, slots 3 and 4 are hidden.
    for (int32_t i = n; i < present; ++i) {
        m_battleItemRoot->child(i)->sceneObject()->SetActive(false);
    }
}

} // namespace TansyGame
