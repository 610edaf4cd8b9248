#pragma once

#include "engine/core/Shared.h"
#include "engine/core/math/Vector.h"
#include "engine/scene/Transform.h"
#include "game/Game.h"
#include "kit/base/collections/Dictionary.h"

#include <memory>
#include <string>
#include <string_view>

namespace OrvenKit {
class VFXffect;
}

namespace TansyGame {

class CharacterUnit;
class SkillAdapter;
class SlotNode;

/// One weapon of a character unit: its model in a slot of the unit, the weapon's own points (fire and cast points),
/// its aim, and its skill's cast effect. Main thread only.
class EquipUnit : public std::enable_shared_from_this<EquipUnit> {
public:
    static constexpr const char* SLOT_PATH = "_root/slots";
    /// The unit's point for a cast effect when the weapon has none of its own.
    static constexpr const char* DEFAULT_CAST_SLOT_IN_PLAYER = "slot_cast_1";

    explicit EquipUnit(Weak<CharacterUnit> host);
    ~EquipUnit();
    EquipUnit(const EquipUnit&) = delete;
    EquipUnit& operator=(const EquipUnit&) = delete;

    void SetWeaponId(int32_t weaponId) { m_id = weaponId; }
    /// Hangs the model in the unit's slot, hiding the slot's other models.
    void SetWeaponToSlot(std::string_view weaponSrcPath, std::string_view weaponSlotName);
    void RemoveWeaponFromSlot();
    /// Binds the skill to this weapon; its row may replace the model.
    void SetSkill(const Shared<SkillAdapter>& skillAdapter);
    void UnInit();
    void Hide();
    void Show();

    /// Null when the weapon's model has no such point.
    SlotNode* GetOrCreateSlot(std::string_view slotName);
    Vector2 GetFirePos(std::string_view slotName, Vector2 defaultPos);
    /// Turns the weapon's slot toward `dir`, mirroring the model upright when it points left.
    void UpdateDir(Vector2 dir);
    Ref<VFXffect> OnSkillEmit(SkillAdapter& skillAdapter, Vector2 dir);
    /// The skill's cast effect, at the weapon's cast point, else at the unit's; null when none plays.
    Ref<VFXffect> PlayCastVfxAt(SkillAdapter& skillAdapter, Vector2 dir);

    const Shared<SkillAdapter>& skill() const { return m_skill; }
    Ref<Transform> body() const { return m_body; }
    Shared<CharacterUnit> host() const { return m_host.Lock(); }
    int32_t id() const { return m_id; }
    Ref<Transform> slotRoot();
    int32_t level() const;
    int32_t skillGroup() const;
    const std::string& weaponSlotName() const { return m_weaponSlotName; }
    const std::string& weaponSrcPath() const { return m_weaponSrcPath; }

private:
    Weak<CharacterUnit> m_host;
    int32_t m_id = 0;
    Shared<SkillAdapter> m_skill;
    Ref<Transform> m_body;
    Ref<Transform> m_slotRoot;
    Dictionary<std::string, Shared<SlotNode>> m_slots;
    std::string m_weaponSlotName;
    std::string m_weaponSrcPath;
};

} // namespace TansyGame
