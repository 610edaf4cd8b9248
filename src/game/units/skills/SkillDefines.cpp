/*
 * Checks a skill row's kind and the sizes of its value lists against what that kind expects, and
 * turns vectors by an angle.
 */
#include "game/units/skills/SkillDefines.h"

#include <cmath>

namespace TansyGame {

namespace {

struct ProducerValues {
    int32_t para = 0;
    /// -1: not checked.
    int32_t coolDown = -1;
};

ProducerValues ValuesOf(SkillType type)
{
    switch (type) {
    case SkillType::RangAttack:
        return {2};
    case SkillType::ShutForward:
        return {3, 3};
    case SkillType::Scattering:
        return {4, 2};
    case SkillType::SpawnBullet:
        return {1};
    case SkillType::SpawnSurroundBullet:
        return {3};
    case SkillType::SpawnMonster:
        return {1};
    case SkillType::Electric:
        return {2, 1};
    case SkillType::Line:
        return {6, 3};
    case SkillType::Charge:
        return {2};
    case SkillType::Unknown:
        break;
    }
    // A negative `para` marks a kind without values, which HasProducerValues rejects whatever the
    // counts are.
    return {-1, -1};
}

} // namespace

SkillType ToSkillType(int32_t value)
{
    return value >= 1 && value <= 9 ? static_cast<SkillType>(value) : SkillType::Unknown;
}

bool HasProducerValues(SkillType type, int32_t paraCount, int32_t coolDownCount)
{
    const ProducerValues values = ValuesOf(type);
    if (values.para < 0) {
        return false;
    }
    // The counts must match exactly: ShutForward passes only with 3 and 3, while RangAttack passes
    // with 2 and whatever cool-down count.
    return paraCount == values.para && (values.coolDown < 0 || coolDownCount == values.coolDown);
}

Engine::Vector2 GetVectorWithAngle(Engine::Vector2 v, float rad)
{
    if (rad == 0) {
        return v;
    }
    const float cos = std::cos(rad);
    const float sin = std::sin(rad);
    // A quarter turn as an example: (0, 1) with pi/2 gives about (1, 0).
    return {v.x * cos + v.y * sin, v.y * cos - v.x * sin};
}

} // namespace TansyGame
