#pragma once

#include "engine/core/Event.h"
#include "engine/core/math/Vector.h"
#include "engine/ui/Widget.h"
#include "game/Game.h"
#include "game/tables/runtime/Row.h"
#include "kit/base/collections/List.h"

#include <vector>

namespace DBConfig {
class RoleTalent;
}

namespace Engine {
class Button;
class Image;
} // namespace Engine

namespace TansyGame {

class UIText;

/// A row of the level talents: the talent of each branch that this level brings, either of them possibly none.
struct LevelTalentData {
    Row<DBConfig::RoleTalent> Skill1;
    Row<DBConfig::RoleTalent> Skill2;
    int32_t Level = 0;
};

/// The floating card of a pressed talent: its name and effect and, for the next talent of its branch, the button
/// that unlocks it. It hides away from the screen while no talent is pressed.
class TalentDetail final : public Widget {
    ENGINE_TYPE(TalentDetail, Widget);

public:
    Row<DBConfig::RoleTalent> config() const { return m_Config; }
    bool isShown() const { return m_shown; }

    Vector3 m_InvalidPos{9999, 9999, 0};

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    void KeepOnScreen();
    void OnTalentTipsShow(Ref<Transform> item, const DBConfig::RoleTalent& config, int32_t index);
    void OnTalentTipsClose();
    void SetTalentData();
    bool CheckOutOfBounds() const;
    void Unlock();
    void Hide();

    Ref<UIText> m_talentName;
    Ref<UIText> m_propertyText;
    Ref<UIText> m_descPropertyText;
    Ref<Button> m_btnUnlock;

    Row<DBConfig::RoleTalent> m_Config;
    Ref<Transform> m_Target;
    bool m_shown = false;
};

/// A row of the level talents: the left talent, the level it comes at, the right talent, and the marks of how far the
/// player has come. A press on a talent shows its card.
class TalentItem final : public Widget {
    ENGINE_TYPE(TalentItem, Widget);

public:
    /// The rows whose left and whose right talent is its branch's current one, or -1, come from the talent window.
    void SetItemData(const std::vector<LevelTalentData>& talentList, int32_t index, int32_t leftUnlockIndex,
                     int32_t rightUnlockIndex);

    static bool IsCanUnlock(const DBConfig::RoleTalent& config);
    static bool IsUnlock(const DBConfig::RoleTalent& config);
    /// Greys what lies under `obj` while the talent is not unlocked.
    static void SetGrayed(Ref<Transform> obj, bool isUnlock);

    int32_t vfxId() const { return m_vfxId; }

protected:
    void OnDisabled() override;

private:
    void ShowTalent(Ref<SceneObject> node, Ref<Button> button, Ref<Image> icon, Ref<SceneObject> up,
                    const Row<DBConfig::RoleTalent>& talent, int32_t index);
    void OnTalentLevelUp(Ref<Transform> btn);
    void RemoveVfx();

    Ref<SceneObject> leftTalent;
    Ref<SceneObject> middleLevel;
    Ref<SceneObject> rightTalent;
    Ref<SceneObject> m_LevelLine;
    Ref<UIText> m_LevelText;
    Ref<Image> m_LeftTalentIcon;
    Ref<Image> m_RightTalentIcon;
    Ref<Button> m_BtnLeftTalent;
    Ref<Button> m_BtnRightTalent;
    Ref<SceneObject> m_ProgressValue;
    Ref<SceneObject> m_UnlockBg;
    Ref<SceneObject> m_UnlockLine;
    Ref<SceneObject> m_LeftUp;
    Ref<SceneObject> m_RightUp;

    int32_t m_vfxId = 0;
    Ref<Transform> m_SelectItem;
};

} // namespace TansyGame
