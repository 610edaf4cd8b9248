#pragma once

#include "engine/core/Shared.h"
#include "game/net/NetMessageReg.h"
#include "game/tables/runtime/Row.h"
#include "kit/base/collections/Dictionary.h"
#include "kit/base/collections/List.h"
#include "kit/base/runtime/singletons/Singleton.h"

namespace DBConfig {
class EquipFortify;
} // namespace DBConfig

namespace TansyGame {

class Networker;

namespace Msg {
struct Equip;
struct G2U_EquipDebaseResult;
struct G2U_EquipFastMixResult;
struct G2U_EquipFortify;
struct G2U_EquipFortifyUpResult;
struct G2U_EquipMixResult;
struct G2U_EquipResetLvResult;
struct G2U_EquipResult;
struct G2U_EquipUpLvResult;
struct G2U_ItemChange;
struct G2U_ItemDelete;
struct G2U_ItemList;
struct G2U_ItemSelectResult;
struct G2U_ItemUidDelete;
struct G2U_UseItemFailed;
struct Item;
struct ItemSelect;
} // namespace Msg

/// The bag: items by their row, pieces of equipment by their id, and the refining level of each slot. It shows what
/// was gained, and keeps back the gains of a level-up until the level-up window lets them go.
class NetItem final : public OrvenKit::Singleton<NetItem> {
public:
    using Items = OrvenKit::Dictionary<int32_t, Engine::Shared<Msg::Item>>;
    using Equips = OrvenKit::Dictionary<int64_t, Engine::Shared<Msg::Equip>>;

    /// Empties everything for a new login.
    void Init();

    void RequestUseItem(int32_t id, int32_t num);
    /// Sends nothing for an empty choice.
    void RequestSelectItem(int32_t itemId, const OrvenKit::List<Engine::Shared<Msg::ItemSelect>>& list);
    /// Id 0 takes off what the slot holds.
    void RequestSetEquip(int32_t pos, int64_t id);
    void RequestEquipUpLv(int64_t uid, int32_t level);
    void RequestResetEquipLv(int64_t uid);
    void RequestMixEquip(int32_t cfgID, int64_t baseID, const OrvenKit::List<int64_t>& costList);
    void RequestQuickMix();
    void RequestDebase(int64_t id);
    void RequestEquipFortifyUp(int32_t pos, int32_t lv);

    const Items& GetItemsDic() const { return m_Items; }
    Engine::Shared<Msg::Item> GetItemById(int32_t id) const;
    int32_t GetItemNumByID(int32_t id) const;
    /// The items of bag `bagType` that are held, in no set order: one used up keeps its record at no count.
    OrvenKit::List<Engine::Shared<Msg::Item>> GetItemsByType(int32_t bagType) const;
    const Equips& GetEquipsDic() const { return m_Equips; }
    Engine::Shared<Msg::Equip> GetEquip(int64_t id) const;
    /// Slot to refining level; a slot without an entry is at 0.
    const OrvenKit::Dictionary<int32_t, int32_t>& equipFortifyInfo() const { return m_EquipFortifyInfo; }
    int32_t GetEquipFortify(int32_t pos) const;
    /// The row of the least refined slot, the first of equals; null while a slot is unrefined.
    Row<DBConfig::EquipFortify> GetMinLvEquipFortify() const;

    /// Adds the gains of the level-up to the bag, and shows the level and energy that it brought.
    void DelayUpdateLevelUpRewards();
    /// What a level-up has brought of the item and the bag holds back until the level-up is presented.
    int32_t HeldBack(int32_t cfgId) const;

protected:
    void OnInitialize() override;
    void OnUninitialize() override;

private:
    void OnItemList(const Msg::G2U_ItemList& msg);
    void OnItemChange(const Msg::G2U_ItemChange& msg);
    void OnItemUidDelete(const Msg::G2U_ItemUidDelete& msg);
    void OnItemDelete(const Msg::G2U_ItemDelete& msg);
    void OnEquipResult(const Msg::G2U_EquipResult& msg);
    void OnEquipUpLvResult(const Msg::G2U_EquipUpLvResult& msg);
    void OnEquipResetLvResult(const Msg::G2U_EquipResetLvResult& msg);
    void OnEquipMixResult(const Msg::G2U_EquipMixResult& msg);
    void OnEquipDebaseResult(const Msg::G2U_EquipDebaseResult& msg);
    void OnEquipFastMixResult(const Msg::G2U_EquipFastMixResult& msg);
    void OnUseItemFailed(const Msg::G2U_UseItemFailed& msg);
    void OnItemSelectResult(const Msg::G2U_ItemSelectResult& msg);
    void OnEquipFortify(const Msg::G2U_EquipFortify& msg);
    void OnEquipFortifyUpResult(const Msg::G2U_EquipFortifyUpResult& msg);

    /// Takes off what was worn and has gone from the bag.
    void RefreshRoleEquip();
    /// Forgets the held-back gains of the item: a total that the server has told since includes them.
    void ForgetHeldBack(int32_t cfgId);

    Networker* m_Net = nullptr;
    NetMessageReg m_Reg;
    Items m_Items;
    Equips m_Equips;
    /// Each holds the gain, not a total.
    OrvenKit::List<Engine::Shared<Msg::Item>> m_LevelUpRewards;
    OrvenKit::Dictionary<int32_t, int32_t> m_EquipFortifyInfo;
};

} // namespace TansyGame
