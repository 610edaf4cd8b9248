#pragma once

#include "engine/core/math/Vector.h"
#include "engine/entities/Entity.h"
#include "engine/entities/EntitySystem.h"

#include <cstdint>
#include <vector>

namespace TansyGame::ECS {

using Engine::Entity;
using Engine::Vector2;

/// One body that a search found.
struct SearchData {
    /// 1 when x is farther, -1 when nearer, 0 when as far.
    static int32_t Compare(const SearchData& x, const SearchData& y)
    {
        return x.distance > y.distance ? 1 : x.distance < y.distance ? -1 : 0;
    }

    /// From the search's centre to the body.
    float distance = 0;
    Vector2 pos;
    Entity entity;
};

/// Spatial queries over the physics world as the last step built it, and operations on every monster or skill object.
/// Its update does nothing. Bulk changes go through the commands, so a monster killed this frame is still found.
class MonsterSystem final : public Engine::EntitySystem {
public:
    /// Appends the living bodies of the player and enemy layers inside the sector, of the camp (0: any), nearest first.
    /// With a `count` above 0 they are the first `count` that the query met, not the nearest ones.
    void Search(std::vector<SearchData>& result, Vector2 center, Vector2 dir, float radius, float angle,
                int32_t campType, int32_t count);

    /// Makes room for searches that find that many bodies, so that a crowd's searches do not reach new highs.
    void ReserveSearches(size_t count) { m_sortBuffer.reserve(count); }
    /// A search's overlap lists the bodies whose boxes it meets before it picks the living among them, and no overlap
    /// meets more bodies than the physics world holds: the list takes the room that the world has for its bodies, once
    /// the world has been given the crowd's.
    void MakeRoomForEveryBody();

    /// The living enemy-layer bodies of the camp (0: any) that reach within `radius` of the centre.
    int32_t GetMonsterCount(Vector2 center, float radius, int32_t campType);

    /// Removes every enemy as a system kill: no drops and no effects.
    void KillAll();

    /// Removes every skill object as a system kill.
    void ClearAllSkill();

    /// Sends the normal monsters running back along their facing, locked there.
    void AllMonsterBackToDead();

    /// `angle` is the full opening in degrees; a body reaches in by `bodySize`.
    static bool CheckInSector(Vector2 pos, Vector2 center, Vector2 dir, float radius, float angle, float bodySize);

protected:
    void OnCreate() override;
    void OnUpdate() override {}

private:
    void GetWithCri(std::vector<SearchData>& result, Vector2 center, Vector2 dir, float radius, float angle,
                    int32_t campType, int32_t count);
    /// Whether the body's entity may be found: alive, not a projectile, of a counted type and of the camp.
    bool Eligible(Entity entity, int32_t campType) const;

    std::vector<int32_t> m_bodyIndeices;
    /// The merge buffer of the searches' sort, kept with its room.
    std::vector<SearchData> m_sortBuffer;
};

} // namespace TansyGame::ECS
