#pragma once

#include "engine/core/Event.h"
#include "engine/core/Shared.h"
#include "game/tables/runtime/Row.h"
#include "game/ui/framework/UIWindow.h"
#include "kit/base/values/ID.h"

#include <string>
#include <vector>

namespace DBConfig {
class EquipMix;
}

namespace TansyGame {

class EquipItem;

namespace Msg {
struct Equip;
}

/// Merges equipment: a source piece, its material places filled with other pieces or with the recipe's replacement
/// item, and the recipe's result beside it with what changes. The quick merge has the server merge all it can. Opened
/// from a piece's page with that piece as the source, or from the bag with none.
class EquipMixWindow final : public UIWindow {
    ENGINE_TYPE(EquipMixWindow, UIWindow);

public:
    enum class State : int32_t { Locked, Chosen, Selectable };
    enum class Kind : int32_t { Piece = 1, Replacement = 2 };

    /// One entry of the list, or one material place; a place without `cfgId` is a hole left by a removed material.
    struct MixNode {
        int32_t cfgId = 0;
        int32_t num = 0;
        State state = State::Locked;
        int64_t UID = 0;
        Kind type = Kind::Piece;
        int32_t armed = 0;
        int32_t level = 0;
        int32_t qual = 0;
        int32_t slot = 0;
        int32_t order = 0;
        int32_t canMix = 0;
    };

    /// Those that can merge now first, then worn, chosen, higher order, higher quality, lower position; stable.
    static void SortNodes(std::vector<MixNode>& nodes);

    const std::vector<MixNode>& bagList() const { return m_bagList; }

protected:
    void OnAwake() override;
    void OnBeforeOpen() override;
    void OnDisabled() override;
    void OnDispose() override;

private:
    void RefreshList();
    void RefreshToggles();
    void RefreshMix();
    void FillCell(int32_t index, Ref<Transform> cell);
    void ClickCell(int32_t index);
    void FillPlace(int32_t index, Ref<Transform> place);
    void ClickPlace(int32_t index);
    void ShowRecord(Ref<Transform> display, const Shared<Msg::Equip>& record, bool isSource);
    void ClearSource();
    bool ForgetWhatLeftTheBag();
    void BagChanged();
    bool IsComplete() const;
    bool IsFilling(int64_t uid) const;
    int32_t ExpectedMaterial() const;
    std::string Description() const;
    void Mix();
    void QuickMix();
    void ShowMask();
    void MixSucceeded();
    void MixFailed();

    Ref<LoopList> m_equipScroll;
    Ref<SceneObject> m_empty;
    Ref<SceneObject> m_choosePanel;
    Ref<Button> m_clickTo;
    Ref<Button> m_quick;
    Ref<Button> m_choose;
    Ref<Button> m_mix;
    Ref<Button> m_close;
    Ref<Transform> m_toggles;
    Ref<Transform> m_MainTo;
    Ref<Transform> m_MainFrom;
    Ref<CommonList> m_AddList;
    Ref<SceneObject> m_EquipProperty;
    Ref<UIText> m_EquipName;
    Ref<CommonList> m_PropertyChangeList;
    Ref<SceneObject> m_mixDescObj;
    Ref<UIText> m_mixDesc;
    Ref<SceneObject> m_SelectEquipTips;
    Ref<SceneObject> m_Mask;
    Ref<CommonList> m_MixCostIconList;

    std::vector<Ref<Toggle>> m_toggleList;
    std::vector<MixNode> m_bagList;
    int32_t m_chooseType = 0;
    int64_t m_curFromUID = 0;
    Row<DBConfig::EquipMix> m_curCfg;
    std::vector<MixNode> m_costList;
    Shared<Msg::Equip> m_LastSelectEquip;
    std::vector<bool> m_LastCostList;
    OrvenKit::ID64 m_hideMask = 0;
    OrvenKit::ID64 m_afterMix = 0;
};

} // namespace TansyGame
