#pragma once

#include "engine/core/Delegate.h"
#include "engine/core/Shared.h"
#include "engine/ui/Widget.h"
#include "game/Game.h"

#include <string>
#include <string_view>

namespace Engine {
class Button;
class Image;
class RectTransform;
class Sequencer;
class Toggle;
} // namespace Engine

namespace GOUtility {
class GOU_VFXPlayer;
}

namespace TansyGame {

class CommonList;
class PetData;
class PetGachaData;
class PetSlotData;
class UIText;

/// A pet card of the pet list. A pet not yet active shows what activates it; an active one its level, whether it
/// fights and the effects of its slots.
class PetComponent final : public Widget {
    ENGINE_TYPE(PetComponent, Widget);

public:
    static constexpr float kProgressWidth = 420;

    /// `vfxPlayer`, the host's, plays the card's effects; it may be null.
    void SetInfo(const Shared<PetData>& data, Ref<GOUtility::GOU_VFXPlayer> vfxPlayer);
    void ShowVfx(std::string_view path);
    void RemoveVfx();

protected:
    void OnTeardown() override;

private:
    void Activate();

    Ref<SceneObject> m_lockGroup;
    Ref<SceneObject> m_unlockGroup;
    Ref<UIText> m_level;
    Ref<Image> m_icon;
    Ref<Image> m_quality;
    Ref<Image> m_tag;
    Ref<CommonList> m_slotList;
    Ref<SceneObject> m_slotBg;
    Ref<SceneObject> m_fightMark;
    Ref<Button> m_detailBtn;
    Ref<Image> m_costIcon;
    Ref<UIText> m_costNum;
    Ref<RectTransform> m_progress;
    Ref<UIText> m_activeText;
    Ref<Button> m_activeBtn;
    Shared<PetData> m_data;
    Ref<GOUtility::GOU_VFXPlayer> m_vfxPlayer;
    bool m_costItemEnough = false;
    int32_t m_effectId = 0;
};

/// One of the three fight places of the pet window: locked until the player's level and the medal open it, then
/// empty or holding a pet of the line-up.
class FightPetComponent final : public Widget {
    ENGINE_TYPE(FightPetComponent, Widget);

public:
    void ShowUI(int32_t index);

private:
    Ref<SceneObject> m_lockNode;
    Ref<UIText> m_lockText;
    Ref<SceneObject> m_roleNode;
    Ref<Image> m_icon;
    Ref<UIText> m_name;
    Ref<UIText> m_level;
    Ref<Button> m_fightUpBtn;
    Ref<Button> m_fightDownBtn;
    Ref<Button> m_openBtn;
    Shared<PetData> m_data;
};

/// An effect slot of a pet. A tap rolls an empty slot, and fixes or strengthens one with an effect.
class PetSlotComponent final : public Widget {
    ENGINE_TYPE(PetSlotComponent, Widget);

public:
    /// What a tap on a slot with an effect offers.
    static constexpr int32_t kFix = 1;
    static constexpr int32_t kStrengthen = 2;

    void SetInfo(const Shared<PetSlotData>& data, bool isUnlocked, int32_t optType,
                 Ref<GOUtility::GOU_VFXPlayer> vfxPlayer, bool showVfx);
    void ShowVfx(std::string_view path);
    void RemoveVfx();

protected:
    void OnTeardown() override;

private:
    void Open();

    Ref<Button> m_btn;
    Ref<SceneObject> m_lockGroup;
    Ref<UIText> m_lockText;
    Ref<SceneObject> m_unlockGroup;
    Ref<SceneObject> m_emptyNode;
    Ref<SceneObject> m_activeNode;
    Ref<Image> m_icon;
    Ref<Image> m_quality;
    Ref<UIText> m_level;
    Ref<Transform> m_vfxNode;
    Shared<PetSlotData> m_data;
    int32_t m_optType = kFix;
    Ref<GOUtility::GOU_VFXPlayer> m_vfxPlayer;
    int32_t m_effectId = 0;
};

/// A pet to choose for the line-up: a toggle with its picture, level and fight mark.
class ActivePetComponent final : public Widget {
    ENGINE_TYPE(ActivePetComponent, Widget);

public:
    /// `select` receives the pet's id when its toggle comes on.
    void Show(int32_t id, Engine::Delegate<int32_t> select);
    /// The toggle on the pet's own node.
    Ref<Toggle> toggle() const;

private:
    Ref<UIText> m_level;
    Ref<Image> m_icon;
    Ref<Image> m_quality;
    Ref<Image> m_tag;
    Ref<SceneObject> m_fightMark;
    int32_t m_id = 0;
    Engine::Delegate<int32_t> m_onSelected;
};

/// A pet factory: a timed production that the player starts, may finish at once with gems, and collects. With the
/// privilege, continuous mode runs it faster for a dearer cost.
class PetFactoryComponent final : public Widget {
    ENGINE_TYPE(PetFactoryComponent, Widget);

public:
    /// The item that finishes a production at once.
    static constexpr int32_t kSpeedUpItem = 202;

    void SetData(const Shared<PetGachaData>& data, Ref<GOUtility::GOU_VFXPlayer> vfxPlayer);
    void OnTick();
    void SetContinuState(bool state);
    bool GetContinuState() const;
    void ShowRuningVfx(float speed);
    void StopRuningVfx();
    void ShowStarVfx(std::string_view path);
    void RemoveVfx();

protected:
    void OnFixedStep() override { OnTick(); }

private:
    bool IsContinuous() const;
    void ShowBuyCost();
    void ShowSpeedCost();
    void OnContinuChanged(bool isOn);
    void Buy();
    void SpeedUp();

    Ref<SceneObject> m_lockNode;
    Ref<UIText> m_lockText;
    Ref<UIText> m_name;
    Ref<UIText> m_count;
    Ref<UIText> m_countDes;
    Ref<UIText> m_des;
    Ref<UIText> m_time;
    Ref<Image> m_timeBar;
    Ref<SceneObject> m_progressNode;
    Ref<SceneObject> m_greyBuyNode;
    Ref<SceneObject> m_continuNode;
    Ref<Toggle> m_continuToggle;
    Ref<UIText> m_continuDes;
    Ref<Button> m_buyBtn;
    Ref<UIText> m_buyText;
    Ref<Image> m_costIcon;
    Ref<UIText> m_costNum;
    Ref<Button> m_speedBtn;
    Ref<Image> m_speedIcon;
    Ref<UIText> m_speedNum;
    Ref<Button> m_collectBtn;
    Ref<Transform> m_runningVfxNode;
    Ref<Transform> m_startVfxNode;

    Shared<PetGachaData> m_data;
    Ref<GOUtility::GOU_VFXPlayer> m_vfxPlayer;
    Ref<Sequencer> m_animationCtr;
    std::string m_continu_state_key;
    bool m_costItemEnough = false;
    int32_t m_costItemId = 0;
    int32_t m_costNeed = 0;
    int32_t m_speedCostNum = 0;
    int32_t m_overclockNum = 0;
    float m_lastTime = 0;
    bool m_refreshUI = false;
    int32_t m_startEffectId = 0;
    int32_t m_runningEffectId = 0;
};

} // namespace TansyGame
