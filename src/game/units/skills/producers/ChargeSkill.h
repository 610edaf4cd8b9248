#pragma once

#include "engine/core/math/Vector.h"
#include "engine/entities/Entity.h"
#include "game/units/skills/SkillDefines.h"
#include "kit/base/values/ID.h"

#include <memory>

namespace TansyGame {

class SkillAdapter;

/// A dash: world units covered in seconds.
struct ChargeSkillData {
    float time = 0;
    float distance = 0;
};

/// The caster itself dashes at its first target, a second after the cast, with its hits multiplied by the row's
/// damage while the dash lasts. A cast counts when the dash before it succeeded: the first cast of a charge never
/// starts the cool-down, and the skill keeps trying until the dash it posted has run.
///
/// The pending dash waits in real time, paused battle or not, and is dropped with the producer.
class ChargeSkill final : public IProducer, public std::enable_shared_from_this<ChargeSkill> {
public:
    static constexpr float kWindUpSeconds = 1;

    ChargeSkill(SkillAdapter& adapter, ChargeSkillData baseData);
    ~ChargeSkill() override;

    bool Emit(const OrvenKit::List<TargetInfo>* targets = nullptr) override;
    void Tick(float /*dt*/) override {}
    void Dispose() override;
    int32_t GetBulletCount() const override { return 0; }

    /// World units a second; 0 without a time.
    float chargeSpeed() const;
    /// The factor on the caster's attack during the dash; -1 without a row.
    float atk() const;
    /// The entity exists and is not dashing.
    static bool CheckCharge(Engine::Entity host);
    /// Starts a dash of the entity, saving what it restores at the end. False when it exists not, dashes already, or
    /// lacks its speed, facing or damage snapshot. `atk` below 0 leaves the attack as it is.
    static bool DoCharge(Engine::Entity host, Engine::Vector2 dir, float speed, float time, float atk = -1);

    bool pending() const { return m_bossMoveAction != OrvenKit::ID64(); }

private:
    SkillAdapter& m_adapter;
    ChargeSkillData m_baseData;
    OrvenKit::ID64 m_bossMoveAction;
    bool m_emitSuccess = false;
};

} // namespace TansyGame
