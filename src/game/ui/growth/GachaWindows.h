#pragma once

#include "engine/core/Event.h"
#include "game/tables/runtime/Row.h"
#include "game/ui/framework/UIWindow.h"
#include "kit/base/collections/Queue.h"
#include "kit/base/values/ID.h"

#include <vector>

namespace DBConfig {
class Gacha;
}

namespace TansyGame {

class BtnCost;

namespace Msg {
struct G2U_GachaLotterySuccess;
}

/// The result of a draw: a treasure box opens, the awards come out one by one or all together, each with the effects
/// of its rarity, and then the buttons that draw again. Opened by the gacha's panel with the result; a draw again
/// comes back to it as new properties.
class GachaWindow final : public UIWindow {
    ENGINE_TYPE(GachaWindow, UIWindow);

public:
    void SetProperties(HandleRef<Dataset> properties) override;

    bool isSkipping() const { return m_SkipAnima; }
    int32_t shownCount() const { return static_cast<int32_t>(m_ShowList.size()); }

protected:
    void OnAwake() override;
    void OnEnabled() override;
    void OnBeforeOpen() override;
    void OnBeforeClose() override;
    void OnDispose() override;

private:
    void StartResult(const Msg::G2U_GachaLotterySuccess& result);
    void RevealStep();
    void RevealNext();
    void ShowAll();
    void Next();
    /// All together while `m_isShowingAll`, as a skip shows them; else one by one.
    void ShowList(std::vector<int32_t> awards);
    void FillEntry(int32_t index, Ref<Transform> entry);
    void AfterEntry(int32_t index, Ref<Transform> entry, bool isRare);
    void AfterRare(int32_t index, Ref<Transform> entry);
    void EndCheck(int32_t index);
    void ShowBuyButtons();
    void SetBuyButton(Ref<Button> button, int32_t item, int32_t count, int8_t type);
    void Draw(int32_t item, int32_t count, int8_t type);
    void GiveCloseBack();
    void SetCloseAsClose();
    void SetCloseAsNext();
    void SetCloseInteractable(bool isInteractable);
    void PlayBox();
    void UnloadBox();
    void StopEffects();
    void CancelPending();
    int32_t Track(int32_t effectId);

    Ref<CommonList> m_ItemList;
    Ref<Button> m_BtnSkip;
    Ref<Button> m_BtnClose;
    Ref<SceneObject> m_CloseTips;
    Ref<SceneObject> m_BuyBtnList;
    Ref<Button> m_BtnBuy1;
    Ref<Button> m_BtnBuy10;
    Ref<Transform> m_EffectNode;
    Ref<Transform> m_BigEffectNode;

    Row<DBConfig::Gacha> m_gacha;
    int32_t m_cfgId = 0;
    std::vector<int32_t> m_awards;
    OrvenKit::Queue<int32_t> m_Equips;
    std::vector<int32_t> m_ShowList;
    bool m_isShowingAll = false;
    Ref<SceneObject> m_EffectObj;
    bool m_SkipAnima = false;
    std::vector<int32_t> m_effectIds;
    std::vector<OrvenKit::ID64> m_pending;
};

/// What a gacha can award, pool by pool: each pool's title, its odds and its items. Opened by the gacha's panel with
/// the gacha's id.
class GachaProbabilityWindow final : public UIWindow {
    ENGINE_TYPE(GachaProbabilityWindow, UIWindow);

protected:
    void OnBeforeOpen() override;

private:
    void FillPool(int32_t index, Ref<Transform> entry);

    Ref<UIText> m_GachaName;
    Ref<CommonList> m_RewardTypeList;
    Ref<Button> m_BtnClose;

    Row<DBConfig::Gacha> m_gacha;
};

} // namespace TansyGame
