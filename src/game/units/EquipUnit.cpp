/*
 * Joins a skill to a weapon model in one of its host's slots, turns the model and plays cast
 * effects from it. SetSkill links skill and weapon both ways and may swap the model through
 * SetWeaponToSlot. The resulting body is where slotRoot and GetOrCreateSlot find the points for
 * firing and effects. The host may be gone at any time, so each use asks for it anew and skips its
 * part without it.
 */
#include "game/units/EquipUnit.h"

#include "engine/core/math/Quaternion.h"
#include "game/battle/session/BattleScene.h"
#include "game/tables/Skill.h"
#include "game/units/CharacterUnit.h"
#include "game/units/UnitSlots.h"
#include "game/units/skills/SkillAdapter.h"

#include <cmath>

namespace TansyGame {

// The reference is weak because the unit owns its weapons through m_equipDir, and a strong one
// would close a cycle.
EquipUnit::EquipUnit(Weak<CharacterUnit> host) : m_host(std::move(host)) {}

EquipUnit::~EquipUnit() = default;

void EquipUnit::SetWeaponToSlot(std::string_view weaponSrcPath, std::string_view weaponSlotName)
{
    m_weaponSrcPath = weaponSrcPath;
    m_weaponSlotName = weaponSlotName;
    if (const Shared<CharacterUnit> unit = host()) {
        m_body = unit->SetChildToSlot(weaponSlotName, weaponSrcPath);
        // The slot root lies in the model, so a new model's is looked up afresh.
        m_slotRoot = nullptr;
    }
}

void EquipUnit::RemoveWeaponFromSlot()
{
    if (const Shared<CharacterUnit> unit = host()) {
        unit->RemoveChildFromSlot(m_weaponSlotName, m_weaponSrcPath);
    }
}

// A null skill is ignored and the present one stays. The weapon must already be owned by a shared
// pointer, or weak_from_this would bind an empty reference.
void EquipUnit::SetSkill(const Shared<SkillAdapter>& skillAdapter)
{
    if (!skillAdapter) {
        return;
    }
    m_skill = skillAdapter;
    skillAdapter->BindWeapon(weak_from_this());
    if (const Row<DBConfig::Skill> row = skillAdapter->cfg();
        row && (!row->ReplaceWeapon.empty() || !row->ReplaceSlot.empty())) {
        SetWeaponToSlot(row->ReplaceWeapon, row->ReplaceSlot);
    }
}

void EquipUnit::UnInit()
{
    // Slot nodes stand on points inside the model, so they are disposed of before it leaves the
    // slot.
    for (const auto& [name, slot] : m_slots) {
        slot->Dispose();
    }
    m_slots.Clear();
    RemoveWeaponFromSlot();
}

void EquipUnit::Hide()
{
    if (m_body) {
        m_body->sceneObject()->SetActive(false);
    }
}

void EquipUnit::Show()
{
    if (m_body) {
        m_body->sceneObject()->SetActive(true);
    }
}

Ref<Transform> EquipUnit::slotRoot()
{
    if (!m_slotRoot && m_body) {
        m_slotRoot = m_body->Find(SLOT_PATH);
    }
    return m_slotRoot;
}

// Nodes are kept by name, but a failed search is not, so a missing point is looked for again next
// time. The returned pointer belongs to m_slots and ends with UnInit.
SlotNode* EquipUnit::GetOrCreateSlot(std::string_view slotName)
{
    const std::string name(slotName);
    if (const Shared<SlotNode>* found = m_slots.Find(name)) {
        return found->get();
    }
    const Ref<Transform> root = slotRoot();
    const Ref<Transform> point = root && !slotName.empty() ? root->Find(slotName) : nullptr;
    if (!point) {
        return nullptr;
    }
    auto node = MakeShared<SlotNode>(point);
    m_slots.Add(name, node);
    return node.get();
}

Vector2 EquipUnit::GetFirePos(std::string_view slotName, Vector2 defaultPos)
{
    const SlotNode* slot = GetOrCreateSlot(slotName);
    return slot ? slot->position() : defaultPos;
}

void EquipUnit::UpdateDir(Vector2 dir)
{
    const float angle = DirAngle(dir);
    if (const Shared<CharacterUnit> unit = host()) {
        unit->SetSlotDir(m_weaponSlotName, angle);
    }
    if (!m_body) {
        return;
    }
    m_body->SetLocalEulerAngles(Vector3());
    // Brings a negative angle into the range from 0: -90 becomes 270, while 135 stays 135.
    const float turned = std::fmod(angle + 360, 360.0F);
    Vector3 scale = m_body->localScale();
    // Between 90 and 270 the weapon points left and would hang upside down, so y is mirrored.
    // Using the absolute value keeps repeated calls from flipping it back.
    scale.y = turned > 90 && turned < 270 ? -std::abs(scale.y) : std::abs(scale.y);
    m_body->SetLocalScale(scale);
}

Ref<VFXffect> EquipUnit::OnSkillEmit(SkillAdapter& skillAdapter, Vector2 dir)
{
    UpdateDir(dir);
    return PlayCastVfxAt(skillAdapter, dir);
}

Ref<VFXffect> EquipUnit::PlayCastVfxAt(SkillAdapter& skillAdapter, Vector2 dir)
{
    const Shared<CharacterUnit> unit = host();
    const SrcInfo& cast = skillAdapter.castSrc();
    if (!unit || unit->isDead() || cast.path().empty()) {
        return nullptr;
    }
    if (SlotNode* own = GetOrCreateSlot(skillAdapter.castSlotName())) {
        // The angle is 0 because this slot lies in the weapon model, which UpdateDir turns; the
        // two fallbacks, on the unit's own slot and at its position, need the real angle.
        return own->PlayVfx(cast.path(), cast.scale(), 0, VfxTag::Cast);
    }
    const float angle = DirAngle(dir);
    if (SlotNode* slot = unit->GetSlot(DEFAULT_CAST_SLOT_IN_PLAYER)) {
        return slot->PlayVfx(cast.path(), cast.scale(), angle, VfxTag::Cast);
    }
    return PlayBattleVfx(cast.path(), unit->positon(), cast.scale(), angle, nullptr, VfxTag::Cast);
}

int32_t EquipUnit::level() const
{
    return m_skill ? m_skill->level() : 0;
}

int32_t EquipUnit::skillGroup() const
{
    return m_skill ? m_skill->group() : 0;
}

} // namespace TansyGame
