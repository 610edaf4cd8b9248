#pragma once

#include "engine/core/Event.h"
#include "engine/core/Shared.h"
#include "game/ui/event/LoopActivityBase.h"
#include "kit/base/collections/List.h"

namespace DBConfig {
class Gacha;
class LoopActivityGacha;
class LoopActivityGachatotal;
} // namespace DBConfig

namespace TansyGame {

namespace Msg {
struct LoopActivityGacha;
}

class CommonList;
class EquipItem;
class GachaItem;
class LoopActivityShop;
class MasterData;

/// A gacha's bar of milestones for the items drawn from it in the round: five at a time, the page of the first one
/// not claimed yet, each owning a fifth of the bar. A reached one is claimed by a tap.
class LoopGachaTotalItem final : public Widget {
    ENGINE_TYPE(LoopGachaTotalItem, Widget);

public:
    using Milestones = OrvenKit::List<Row<DBConfig::LoopActivityGachatotal>>;

    static constexpr int32_t kPage = 5;

    void SetData(const Milestones& rows, Row<DBConfig::Gacha> gacha);

    /// The page of milestones to show: that of the first one not claimed, or else the last full one. A page that the
    /// rows do not fill holds what there is.
    static Milestones GetShowList(const Milestones& rows, const Msg::LoopActivityGacha& record);
    /// The first milestone of the page not reached yet, or else its last.
    static int32_t GetIndex(const Milestones& page, int32_t count);
    /// How full the bar is: a fifth for each milestone before the one not reached, and the way to it.
    static float GetProgress(const Milestones& page, int32_t count, int32_t index);

private:
    Ref<Image> m_TotalSlider;
    Ref<CommonList> m_RewardList;
    Ref<UIText> m_TxtCount;
};

/// One gacha of the event: its draws, its featured prize or leader's skills, and its milestones.
class LoopGachaItem final : public Widget {
    ENGINE_TYPE(LoopGachaItem, Widget);

public:
    void ShowUI(Row<DBConfig::Gacha> gacha, int32_t loopId);

private:
    void SetDetails(const DBConfig::Gacha& gacha);
    void SetMasterSkills(const DBConfig::Gacha& gacha);

    Ref<EquipItem> m_Details;
    Ref<CommonList> m_MasterSkills;
    Ref<GachaItem> m_GachaItem;
    Ref<LoopGachaTotalItem> m_LoopGachaTotalItem;
    LoopGachaTotalItem::Milestones m_GachaTotals;
    Engine::Shared<MasterData> m_curMaster;
};

/// The event's draws: the gachas of the round, and the shop that opens when a draw cannot be paid for.
class LoopActivityGacha final : public LoopActivityBase {
    ENGINE_TYPE(LoopActivityGacha, LoopActivityBase);

protected:
    void OnEnabled() override;
    void GetActivityData() override;
    void RefreshActivityUI() override;

private:
    void OnOpenLoopActivityShop();
    void ChangeLoopActivityShop();

    Ref<CommonList> m_GachaList;
    Ref<LoopActivityShop> m_LoopActivityShop;
    Ref<CommonList> m_ActivityList;
    Ref<SceneObject> m_ShopBack;
    Row<DBConfig::LoopActivityGacha> m_GachaCfg;
    OrvenKit::List<Row<DBConfig::Gacha>> m_DataList;
};

} // namespace TansyGame
