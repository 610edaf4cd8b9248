#pragma once

#include "engine/core/Shared.h"
#include "engine/entities/Entity.h"
#include "game/units/UnitPropType.h"
#include "kit/base/collections/ArrayView.h"

#include <cstdint>
#include <vector>

namespace TansyGame {

class SkillAdapter;
class SkillHost;

/// What a passive skill does when it activates, and undoes when its level changes or it ends.
class IPassiveEffect {
public:
    virtual ~IPassiveEffect() = default;
    virtual void Active() = 0;
    virtual void Deactive() = 0;
};

/// Changes one property of the unit, once, by a flat amount and a share of its base in 1/10000. Undone when asked to,
/// except the flat part of a special property. A skill property also reaches every active skill added later.
class ChangeProp final : public IPassiveEffect {
public:
    ChangeProp(Engine::Weak<SkillHost> host, UnitPropTypeIndex propIndex, int32_t changeValue, float changePercent,
               bool needReverse);

    void Active() override;
    void Deactive() override;
    void OnActiveAdded(SkillAdapter* skill);

private:
    Engine::Weak<SkillHost> m_host;
    float m_percent = 0;
    bool m_needReverse = false;
    UnitPropTypeIndex m_propId = UnitPropTypeIndex::None;
    int32_t m_changeValue = 0;
    bool m_active = false;
    bool m_deactive = false;
};

/// Changes the damage of one of the unit's active skills, once, and of that skill when it is added later.
class ChangeSkillDamage final : public IPassiveEffect {
public:
    ChangeSkillDamage(Engine::Weak<SkillHost> host, int32_t skillGroupId, int32_t changeValue, float changePercent,
                      bool needReverse);

    void Active() override;
    void Deactive() override;
    void OnActiveAdded(SkillAdapter* skill);

private:
    Engine::Weak<SkillHost> m_host;
    float m_percent = 0;
    int32_t m_skillGroupId = 0;
    int32_t m_changeValue = 0;
    bool m_needReverse = false;
    bool m_active = false;
    bool m_deactive = false;
};

/// Gives the unit its buffs on every activation, and takes the first of each away at the end.
class AddBuffs final : public IPassiveEffect {
public:
    AddBuffs(OrvenKit::TArrayView<int32_t> buffs, Engine::Entity host);

    void Active() override;
    void Deactive() override;

private:
    std::vector<int32_t> m_buffs;
    Engine::Entity m_host;
};

} // namespace TansyGame
