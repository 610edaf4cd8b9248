#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Shared.h"
#include "engine/core/math/Rect.h"
#include "engine/core/math/Vector.h"
#include "engine/entities/Entity.h"
#include "engine/ui/Widget.h"
#include "game/Game.h"
#include "kit/base/collections/Dictionary.h"
#include "kit/base/collections/List.h"
#include "kit/base/collections/Queue.h"

#include <optional>
#include <vector>

namespace Engine {
class Camera;
class Image;
class Object;
class RectTransform;
class SceneObject;
class Transform;
} // namespace Engine

namespace TansyGame {

class UIText;
class UIWindow;

using Engine::Entity;
using Engine::Ref;
using Engine::Vector2;

enum class ArrowType : int32_t { Monster = 0, Item = 1 };

/// One arrow at the edge of the screen that points at a monster or an item out of view, with the target's mark kept
/// upright on it. Its scene object is a clone of the battle window's arrow, with "icon_node/icon" under it.
class BattleTipsArrow {
public:
    /// No arrow goes higher on the canvas than this, counted from its middle.
    static constexpr float kTopLimit = 890;

    BattleTipsArrow(Ref<Engine::Transform> root, int32_t sortId);

    void Init(Entity target, int32_t id, int64_t keyCode, ArrowType type);
    /// Shows the kind's mark, hidden and waiting, with the mesh of each picture built: an arrow made ahead of its first
    /// target takes nothing from the heap as it is given one of the kind.
    void PrepareFor(int32_t id, ArrowType type);
    void Hide();
    /// Back to the cache: hidden until it is given another target.
    void DeActive();
    void Dispose() { DeActive(); }
    /// At the place on the screen's edge nearest to `world`, turned to point that way.
    void Show(Vector2 world);
    void SetKeepHide(bool keepHide);
    /// Shows the arrow while its target is out of view; whether it does.
    bool LookAtTarget();
    /// The target's place pulled onto the camera's rectangle; false while it is in view or gone.
    bool TryGetTargetPos(Vector2& position) const;
    void UpdateDistance(std::optional<Vector2> player);

    /// The part of the world that the camera shows, grown by `expendSize` on every side.
    static Engine::Rect GetCameraRect(Ref<Engine::Camera> camera, float expendSize);
    static Vector2 GetScreenSize(Ref<Engine::Camera> camera);

    Ref<Engine::SceneObject> go() const;
    Ref<Engine::Transform> trans() const { return m_root; }
    Ref<Engine::RectTransform> rect();
    bool isActive() const { return m_active; }
    Entity target() const { return m_target; }
    int32_t id() const { return m_id; }
    int64_t keyCode() const { return m_keyCode; }
    ArrowType arrowType() const { return m_type; }
    int32_t distance() const { return m_distance; }
    bool keepHide() const { return m_keepHide; }
    int32_t sortId() const { return m_sortId; }

private:
    void FindParts();
    void ShowIcon();

    Ref<Engine::RectTransform> m_rect;
    Ref<Engine::Transform> m_root;
    Ref<Engine::Image> m_icon;
    Ref<UIText> m_distanceText;
    Ref<Engine::Transform> m_iconNode;
    Entity m_target;
    int32_t m_id = 0;
    bool m_active = false;
    ArrowType m_type = ArrowType::Monster;
    int64_t m_keyCode = 0;
    int32_t m_sortId = 0;
    int32_t m_distance = 0;
    bool m_keepHide = false;
};

/// The off-screen arrows of one battle window. Arrows are pooled: a released one waits to be reused, and none is
/// destroyed while the window lives. Which arrows may show is decided every 20 frames, nearest first within a kind,
/// at most that kind's limit at a time; the shown ones follow their targets every frame.
class TipsArrowCache {
public:
    static constexpr int32_t kQuotaFrames = 20;

    /// The kind of an arrow: its type and the target's configuration id, which never share bits.
    static int64_t KeyCode(ArrowType type, int32_t id);

    /// Until this, `Add` and `Delete` do nothing.
    void Init();
    /// Gives the entity an arrow, made from `node` under `parent` when none waits to be reused. The first `maxCount`
    /// given for a kind is its limit.
    void Add(Ref<Engine::Transform> node, Ref<Engine::Transform> parent, Ref<Engine::Transform> topLimit,
             Entity e_Index, ArrowType type, int32_t id, int32_t maxCount);
    void Delete(Entity e_Index);
    /// Makes ready, as the window opens, what the arrows of a kind still to come take: the kind's limit, room for
    /// `count` more targets, and as many arrows more waiting to be reused, each with the kind's mark shown, whose
    /// picture `owner` keeps until `Dispose`. Nothing while inactive.
    void MakeAhead(Ref<Engine::Transform> node, Ref<Engine::Transform> parent, ArrowType type, int32_t id,
                   int32_t maxCount, int32_t count, Ref<Engine::Object> owner);
    /// Once a frame. `player` is where the hero stands, when there is one.
    void Update(std::optional<Vector2> player);
    void Sort(std::optional<Vector2> player);
    /// Releases every arrow and forgets the kinds; inactive until `Init` again.
    void Dispose();

    const OrvenKit::List<Engine::Shared<BattleTipsArrow>>& arrows() const { return m_list; }
    bool isActive() const { return m_active; }

private:
    void RunQuota(std::optional<Vector2> player);
    void NoteKind(int64_t key, int32_t maxCount);
    Engine::Shared<BattleTipsArrow> MakeArrow(Ref<Engine::Transform> node, Ref<Engine::Transform> parent);

    OrvenKit::Dictionary<int64_t, int32_t> m_ArrowLimit;
    OrvenKit::List<Engine::Shared<BattleTipsArrow>> m_list;
    OrvenKit::Dictionary<Entity, Engine::Shared<BattleTipsArrow>> m_cache;
    OrvenKit::Queue<Engine::Shared<BattleTipsArrow>> m_deactived;
    OrvenKit::Dictionary<int64_t, int32_t> m_ArrowCount;
    /// The sort's lists, kept with their room.
    std::vector<Engine::Shared<BattleTipsArrow>> m_bySortId;
    std::vector<int32_t> m_places;
    std::vector<int32_t> m_nearest;
    /// What keeps the pictures of the kinds made ahead.
    Ref<Engine::Object> m_picturesOwner;
    bool m_active = false;
    int32_t m_fameDelay = 0;
};

/// The battle window's arrows at the edge of the screen, to the monsters and items out of view that the battle marks:
/// those of the time line's marked kinds are made as the window opens, and the shown ones follow their targets.
class BattleArrows final : public Widget {
    ENGINE_TYPE(BattleArrows, Widget);

public:
    /// Hears the battle's marks while `window` is open.
    void Listen(UIWindow& window);
    /// As the window opens, after `Listen`.
    void Open();
    /// The arrows of the marked kinds of the time line.
    void PrepareArrows();
    /// Once a frame, with where the hero stands.
    void Update(Vector2 hero);
    /// Releases every arrow, as the window closes.
    void Dispose();

    void OnShowMonsterArrow(Entity entity, int32_t id, int32_t limit);
    void OnShowItemArrow(Entity entity, int32_t id, int32_t limit);
    void OnArrowDelete(Entity entity);

    const TipsArrowCache& tipsArrows() const { return m_tipsArrowCache; }

private:
    Ref<Transform> m_TipsNode;
    Ref<Transform> m_TipsRoot;
    Ref<Transform> m_topTrans;
    TipsArrowCache m_tipsArrowCache;
};

} // namespace TansyGame
