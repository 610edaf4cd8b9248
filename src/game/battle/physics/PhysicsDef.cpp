/*
 * Decides which physics layers meet and turns that into collision filters. A list of layer pairs
 * fills a matrix, `Build` makes it symmetric and packs each row into a bit mask, and the lookups
 * read these tables, which are built on first use. `Ensure` hooks the filter lookup into the
 * collider conversion and has to run before colliders are converted.
 */
#include "game/battle/physics/PhysicsDef.h"

#include "engine/core/Text.h"
#include "engine/core/types/Register.h"
#include "fix2d/authoring/ConversionUtilities.h"
#include "kit/base/logging/LogFile.h"

namespace TansyGame {

namespace {

using L = PhysicsDef::Layer;

// The order has to match the values of `Layer`, because `Parse` turns an index in this list
// straight into a layer.
constexpr std::array<std::string_view, PhysicsDef::kLayerCount> kNames = {
    "Default",     "Player",        "Enemy",          "Barrier",         "CameraBounds", "Items",
    "Projectiles", "HitArea_Enemy", "HitArea_Player", "Player_Collider", "Enemy_Air",
};

} // namespace

ENGINE_REGISTER(PhysicsLayer)
{
    type.Field("m_layerName", &PhysicsLayer::m_layerName);
}

PhysicsDef::Tables& PhysicsDef::tables()
{
    // The same for every run, so built once.
    static Tables t = [] {
        Tables built;
        Build(built);
        return built;
    }();
    return t;
}

void PhysicsDef::_CMV(Tables& t, Layer a, Layer b, uint8_t v)
{
    t.matrix[static_cast<size_t>(a)][static_cast<size_t>(b)] = v;
}

void PhysicsDef::SetupCollisionMatrix(Tables& t)
{
    // One direction is enough, since `Build` mirrors each pair; the pairs listed both ways change
    // nothing. A pair named in neither direction, such as Player and Player_Collider, doesn't
    // meet.
    static constexpr std::pair<L, L> kPairs[] = {
        {L::Player, L::Enemy},
        {L::Player, L::Barrier},
        {L::Player, L::Items},
        {L::Player, L::HitArea_Enemy},
        {L::Player, L::Projectiles},
        {L::Player, L::Enemy_Air},
        {L::Player_Collider, L::Barrier},
        {L::Enemy, L::Enemy},
        {L::Enemy, L::Player},
        {L::Enemy, L::Barrier},
        {L::Enemy, L::HitArea_Player},
        {L::Enemy, L::Projectiles},
        {L::Enemy_Air, L::Enemy_Air},
        {L::Enemy_Air, L::Player},
        {L::Enemy_Air, L::HitArea_Player},
        {L::Enemy_Air, L::Projectiles},
        {L::Projectiles, L::Enemy},
        {L::Projectiles, L::Enemy_Air},
        {L::Projectiles, L::Player},
        {L::Projectiles, L::Barrier},
        {L::Projectiles, L::CameraBounds},
    };
    for (const auto& [a, b] : kPairs) {
        _CMV(t, a, b, 1);
    }
}

void PhysicsDef::Build(Tables& t)
{
    t.matrix = {};
    SetupCollisionMatrix(t);
    t.maskLut.clear();
    for (int32_t k = 0; k < kLayerCount; ++k) {
        uint32_t mask = 0;
        for (int32_t i = 0; i < kLayerCount; ++i) {
            // Joins both directions and writes the result to both cells. Player_Collider names
            // Barrier but not the reverse, yet Barrier's mask gets Player_Collider's bit too.
            const uint8_t v = t.matrix[i][k] | t.matrix[k][i];
            t.matrix[i][k] = v;
            t.matrix[k][i] = v;
            if (v != 0) {
                // Bit `i` stands for layer `i`. CameraBounds meets only Projectiles, which is
                // sixth counting from 0, so its mask is 1 << 6 = 64.
                mask |= 1u << (static_cast<uint32_t>(i) % 32u);
            }
        }
        t.maskLut[k] = mask;
    }
}

void PhysicsDef::Ensure()
{
    // The hook belongs to the run: every new run needs it again, or its colliders would meet every layer.
    auto& hook = Rook::Fix2D::Authoring::ConversionUtilities::GetCollisionFilterFromLayer();
    // A hook that is already set stays, so repeated calls within a run do nothing.
    if (!hook) {
        OrvenKit::ULogFile::sharedInstance().Log("PhysicsDef.Ensure");
        hook = [](int32_t layer) { return GetCollisionFilter(layer); };
    }
}

CollisionFilter PhysicsDef::GetCollisionFilter(int32_t layer)
{
    const uint32_t mask = tables().maskLut.at(layer);
    // The layer's own bit first, then the bits of the layers it meets.
    return {1u << (static_cast<uint32_t>(layer) % 32u), mask, 0};
}

CollisionFilter PhysicsDef::GetCollisionFilter(Layer layer)
{
    return GetCollisionFilter(static_cast<int32_t>(layer));
}

uint32_t PhysicsDef::MaskOf(Layer layer)
{
    return tables().maskLut.at(static_cast<int32_t>(layer));
}

bool PhysicsDef::Touches(Layer a, Layer b)
{
    // The matrix is symmetric, so the order of the two layers doesn't matter.
    return tables().matrix.at(static_cast<size_t>(a)).at(static_cast<size_t>(b)) != 0;
}

PhysicsDef::Layer PhysicsDef::Parse(std::string_view name)
{
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (Engine::Text::EqualsIgnoreCase(name, kNames[i])) {
            return static_cast<Layer>(i);
        }
    }
    // An unknown name gives no error. It falls back to Default, which appears in no pair and so
    // meets nothing.
    return Layer::Default;
}

} // namespace TansyGame
