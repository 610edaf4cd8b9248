#pragma once

#include "engine/core/math/Vector.h"
#include "engine/entities/Entity.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/Game.h"
#include "game/units/UnitCampType.h"

#include <cstdint>
#include <memory>

namespace TansyGame {

/// Ticked every 0.1 s of battle time while the battle runs.
class ITick {
public:
    virtual ~ITick() = default;
    virtual void Tick(float dt) = 0;
};

/// Called on every physics step.
class IUnitFixedUpdate {
public:
    virtual ~IUnitFixedUpdate() = default;
    virtual void FixedUpdate() = 0;
};

/// Called every frame after the frame's updates.
class IUnitLateUpdate {
public:
    virtual ~IUnitLateUpdate() = default;
    virtual void LateUpdate() = 0;
};

/// Called every frame.
class IUnitUpdate {
public:
    virtual ~IUnitUpdate() = default;
    virtual void Update() = 0;
};

/// A battle actor with a model: it binds the model's root to the unit's entity of the battle's world, and to the entity
/// that carries its position (the same one unless the model has a separate collider), and keeps the model where that
/// entity is. Units are held as `Shared`: whatever runs later holds one weakly, or strongly where the unit must outlive
/// its removal. Main thread only.
class Unit : public std::enable_shared_from_this<Unit> {
public:
    static constexpr const char* ROOT = "root";

    Unit();
    virtual ~Unit();
    Unit(const Unit&) = delete;
    Unit& operator=(const Unit&) = delete;

    /// How many units exist, of every kind: after a battle, as many as before it.
    static int32_t liveCount();

    void Init(Entity entity, Ref<Transform> transform, int32_t cfgID);
    /// Only while active.
    void UnInit();

    void ResetPositionEntity(Entity entity) { m_positionEntity = entity; }
    /// Also written as the camp of the unit's entities.
    void SetCamp(UnitCampType type);

    bool active() const { return m_active; }
    int32_t cfgId() const { return m_cfgId; }
    UnitCampType campType() const { return m_campType; }
    Entity entity() const { return m_entity; }
    Entity positionEntity() const { return m_positionEntity; }
    float defaultFaceDir() const { return m_defaultFaceDir; }
    Ref<SceneObject> go() const { return m_sceneObject; }
    Ref<Transform> trans() const { return m_transform; }
    int32_t id() const { return m_entity.index; }

    /// The model's child "root", found on first use; its x scale then becomes the default facing.
    Ref<Transform> body();
    /// Where the position entity is, else where the model is, else the origin.
    Vector2 positon() const;
    /// The direction of the last move; (1, 0) before any.
    Vector2 moveDirection();

    void SetPosition(Vector2 pos);
    void SetPositionWithInterpolated(Vector2 fixedPos, Vector2 to);
    void ModifyScale(float scale);
    /// Raises the sorting order of every sprite under the model.
    void SetLayer(int32_t layer);

    virtual void UpdatePosition(Vector3 pos, Vector2 dir, bool faceToDir);
    /// Turns the model to a direction of unit length, as a move that way turns a unit that faces its way.
    void TurnTo(Vector2 dir);
    virtual void FaceToDir(Vector2 dir);
    virtual void ResetModel(Ref<Transform> model);
    /// For a unit made ahead of its coming, with the copy of its model that it will be set up with: makes what its
    /// setting up would make of the model alone, so that the frame in which it comes does not.
    virtual void PrepareFor(Ref<Transform> /*model*/) {}

protected:
    virtual void OnInit() {}
    virtual void OnUnInit();

    bool m_active = true;
    Entity m_entity;
    Entity m_positionEntity;
    Ref<SceneObject> m_sceneObject;
    Ref<Transform> m_transform;
    Vector2 m_dir;
    Ref<Transform> m_bodyRoot;
    float m_defaultFaceDir = 1;
    int32_t m_cfgId = 0;
    UnitCampType m_campType = UnitCampType::unkown;
};

} // namespace TansyGame
