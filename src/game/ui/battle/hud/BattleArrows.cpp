/*
 * Points arrows from the edge of the view at marked monsters and items that are out of it.
 * BattleArrows passes the battle's events to a TipsArrowCache, which binds one BattleTipsArrow to
 * each target entity and takes arrows back into a queue of idle ones when a target goes. Every
 * kQuotaFrames updates a pass sorts the arrows by distance and hands each kind its limit of
 * visible ones; in every update the arrows that are not held back follow their targets. Init must
 * come before arrows are added or made ahead, and Dispose empties the cache until the next Init.
 */
#include "game/ui/battle/hud/BattleArrows.h"

#include "engine/render/cameras/Camera.h"
#include "engine/render/textures/RenderTexture.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/session/BattleUIOpt.h"
#include "game/battle/timeline/MapTimeLineController.h"
#include "game/battle/timeline/MonsterFactory.h"
#include "game/battle/timeline/TimeLineController.h"
#include "game/battle/world/GameWorld.h"
#include "game/tables/BattlefieldItem.h"
#include "game/tables/MapsTimeline.h"
#include "game/tables/Monster.h"
#include "game/tables/combat/BattlefieldItem.h"
#include "game/ui/UI.h"
#include "game/ui/framework/MeshesAhead.h"
#include "kit/base/runtime/scene/CameraTracker.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <tuple>
#include <utility>
#include <vector>

namespace TansyGame {

using Engine::Camera;
using Engine::Rect;
using Engine::Transform;
using Engine::Vector3;

namespace {

constexpr std::string_view kDeActiveName = "deActive";

/// The angle in degrees from the x axis to `v`, negative below it.
float AngleOf(Vector2 v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    if (length < 1e-15F) {
        return 0;
    }
    // The clamp keeps a rounding error from taking acos out of its range, which would give NaN.
    // acos yields 0 to 180, so the sign comes from y: (0, -5) gives 90 and then -90.
    const float degrees = std::acos(std::clamp(v.x / length, -1.0F, 1.0F)) * 180.0F / 3.14159265F;
    return v.y < 0 ? -degrees : degrees;
}

bool TargetPosition(Entity target, Vector2& position)
{
    ECS::GameWorld& game = ECS::GameWorld::sharedInstance();
    Rook::Fix2D::Position2D place;
    if (!game.TryGetComponentData(target, place)) {
        return false;
    }
    position = place.Value;
    return true;
}

} // namespace

BattleTipsArrow::BattleTipsArrow(Ref<Transform> root, int32_t sortId) : m_root(root), m_sortId(sortId) {}

Ref<Engine::SceneObject> BattleTipsArrow::go() const
{
    return m_root ? m_root->sceneObject() : nullptr;
}

Ref<Engine::RectTransform> BattleTipsArrow::rect()
{
    if (!m_rect && m_root) {
        m_rect = m_root->GetComponent<Engine::RectTransform>();
    }
    return m_rect;
}

// Needs the root. Parts already found are kept, so a reused arrow searches only for what is still
// absent. The distance label is hidden as it is found; the distance itself serves the sorting.
void BattleTipsArrow::FindParts()
{
    if (!m_iconNode) {
        m_iconNode = m_root->Find("icon_node");
    }
    if (!m_icon) {
        if (const Ref<Transform> icon = m_root->Find("icon_node/icon")) {
            m_icon = icon->GetComponent<Engine::Image>();
        }
    }
    if (!m_distanceText) {
        if (const Ref<Transform> text = m_root->Find("icon_node/distance")) {
            m_distanceText = text->GetComponent<UIText>();
            text->sceneObject()->SetActive(false);
        }
    }
}

void BattleTipsArrow::ShowIcon()
{
    if (!m_icon) {
        return;
    }
    if (m_type == ArrowType::Item) {
        if (const Row<DBConfig::BattlefieldItem> item = DBConfig::BattlefieldItem::Get(m_id)) {
            CommonUtils::SetSpriteByConfigPath(m_icon, item->MarkRes);
        }
        return;
    }
    if (const Row<DBConfig::Monster> monster = DBConfig::Monster::Get(m_id)) {
        CommonUtils::SetSpriteByConfigPath(m_icon, monster->MarkRes);
    }
}

// Binds the arrow to a target, whether it is new or has served another. It lifts any hold that a
// quota pass left and ends hidden, so that it shows only once LookAtTarget finds the target out of
// view.
void BattleTipsArrow::Init(Entity target, int32_t id, int64_t keyCode, ArrowType type)
{
    m_target = target;
    m_type = type;
    m_id = id;
    m_keyCode = keyCode;
    m_active = true;
    m_keepHide = false;
    go()->SetName(std::to_string(keyCode));
    FindParts();
    ShowIcon();
    Hide();
}

// Does the part of Init that needs no target: finds the parts, sets the mark and also builds the
// meshes. The key and the target are left to Init, when Add takes the arrow from the idle queue.
void BattleTipsArrow::PrepareFor(int32_t id, ArrowType type)
{
    m_type = type;
    m_id = id;
    FindParts();
    ShowIcon();
    BuildMeshesAhead(*m_root);
    DeActive();
}

void BattleTipsArrow::Hide()
{
    if (go() && go()->activeSelf()) {
        go()->SetActive(false);
    }
}

void BattleTipsArrow::DeActive()
{
    m_active = false;
    Hide();
    if (go()) {
        go()->SetName(kDeActiveName);
    }
}

void BattleTipsArrow::SetKeepHide(bool keepHide)
{
    m_keepHide = keepHide;
    if (keepHide) {
        Hide();
    }
}

// True means that the target is out of view and the arrow was sent to it, which is what spends a
// kind's limit in RunQuota.
bool BattleTipsArrow::LookAtTarget()
{
    if (!m_active) {
        return false;
    }
    Vector2 position;
    if (!TryGetTargetPos(position)) {
        Hide();
        return false;
    }
    Show(position);
    return true;
}

// Gives the target's place clamped to the edge of the view; false means that it is in view, or
// that its position or the camera cannot be found. Left, right and bottom leave a margin of one
// unit: with the right edge at 10, a target at 10.5 counts as in view, and one at 11.5 is clamped
// to 10.
bool BattleTipsArrow::TryGetTargetPos(Vector2& position) const
{
    position = {};
    Vector2 p;
    if (!TargetPosition(m_target, p)) {
        return false;
    }
    const Ref<Camera> camera = OrvenKit::EngineUtils::mainCamera();
    if (!camera) {
        return false;
    }
    const Rect view = GetCameraRect(camera, 0);
    bool outside = false;
    if (p.x + 1 < view.xMin()) {
        p.x = view.xMin();
        outside = true;
    }
    if (p.x - 1 > view.xMax()) {
        p.x = view.xMax();
        outside = true;
    }
    if (p.y + 1 < view.yMin()) {
        p.y = view.yMin();
        outside = true;
    }
    // The top edge counts a target as out once it is within a unit of the edge, so that no arrow hides behind the
    // counters along the top of the screen.
    if (p.y + 1 > view.yMax()) {
        p.y = view.yMax();
        outside = true;
    }
    position = p;
    return outside;
}

void BattleTipsArrow::Show(Vector2 world)
{
    const Ref<Engine::SceneObject> object = go();
    if (!object) {
        return;
    }
    if (!object->activeSelf()) {
        object->SetActive(true);
    }
    const Ref<WindowsManager> manager = CommonUtils::GetWindowManager();
    const Ref<Camera> camera = OrvenKit::EngineUtils::mainCamera();
    if (!manager || !camera) {
        return;
    }
    const Vector3 anchored = manager->WorldToAnchoredPosition(Vector3(world.x, world.y, 0), camera);
    const Vector2 place(anchored.x, std::min(anchored.y, kTopLimit));
    if (const Ref<Engine::RectTransform> own = rect()) {
        own->SetAnchoredPosition(place);
    }
    // Pointed from where the arrows' parent stands on the canvas, which is its middle unless the layout moved it.
    Vector2 origin;
    if (const Ref<Transform> parent = m_root->parent()) {
        const Vector3 local = manager->canvasRect()->InverseTransformPoint(parent->position());
        origin = Vector2(local.x, local.y);
    }
    const float angle = AngleOf(place - origin);
    m_root->SetLocalEulerAngles(Vector3(0, 0, angle));
    if (m_iconNode) {
        // Turned back by the same angle, so that the mark stays upright while the arrow around it
        // points.
        m_iconNode->SetLocalEulerAngles(Vector3(0, 0, -angle));
    }
}

// Without a hero or a target position the last distance stands. The result is cut to whole units:
// an offset of (3, 4) gives 5, (1, 1) gives 1, and the sort id settles ties.
void BattleTipsArrow::UpdateDistance(std::optional<Vector2> player)
{
    Vector2 p;
    if (!player || !TargetPosition(m_target, p)) {
        return;
    }
    const Vector2 d = p - *player;
    m_distance = static_cast<int32_t>(std::sqrt(d.x * d.x + d.y * d.y));
}

Rect BattleTipsArrow::GetCameraRect(Ref<Camera> camera, float expendSize)
{
    const Vector2 screen = GetScreenSize(camera);
    float aspect = screen.x / screen.y;
    if (std::isnan(aspect)) {
        aspect = 1;
    }
    // orthographicSize is half the view's height: 5 on a 1000 by 2000 screen gives a half width of
    // 2.5, and the rectangle lies around the camera with expendSize added on each side.
    const float halfHeight = camera->orthographicSize();
    const float halfWidth = halfHeight * aspect;
    const Vector3 at = camera->transform()->position();
    return Rect::MinMax(at.x - halfWidth - expendSize, at.y - halfHeight - expendSize, at.x + halfWidth + expendSize,
                        at.y + halfHeight + expendSize);
}

Vector2 BattleTipsArrow::GetScreenSize(Ref<Camera> camera)
{
    return WindowsManager::GetScreenSize(camera);
}

// The type fills the upper 32 bits and the id the lower. Going through uint32_t keeps a negative
// id from spreading its sign over the type. Type value 1 with id 5 gives 4294967301.
int64_t TipsArrowCache::KeyCode(ArrowType type, int32_t id)
{
    return (static_cast<int64_t>(type) << 32) | static_cast<int64_t>(static_cast<uint32_t>(id));
}

void TipsArrowCache::Init()
{
    m_active = true;
}

// The first limit given for a kind holds until Dispose; later calls for the same key change
// nothing.
void TipsArrowCache::NoteKind(int64_t key, int32_t maxCount)
{
    if (!m_ArrowLimit.ContainsKey(key)) {
        m_ArrowLimit.Set(key, maxCount);
        m_ArrowCount.Set(key, 0);
    }
}

Engine::Shared<BattleTipsArrow> TipsArrowCache::MakeArrow(Ref<Transform> node, Ref<Transform> parent)
{
    const Ref<Engine::SceneObject> copy = node->sceneObject()->CloneUnder(parent);
    copy->transform()->SetLocalScale(Vector3(1, 1, 1));
    copy->transform()->SetLocalPosition(Vector3());
    // The list only grows until Dispose, so its length is an unused sort id.
    Engine::Shared<BattleTipsArrow> arrow = Engine::MakeShared<BattleTipsArrow>(copy->transform(), m_list.Count());
    m_list.Add(arrow);
    return arrow;
}

// An arrow is sought in three steps: the one that the entity already has, then an idle one of any
// kind, as Init gives it the new mark, and only then a fresh copy. That keeps one arrow to an
// entity, and just the last step needs the template and its parent.
void TipsArrowCache::Add(Ref<Transform> node, Ref<Transform> parent, Ref<Transform> /*topLimit*/, Entity e_Index,
                         ArrowType type, int32_t id, int32_t maxCount)
{
    if (!m_active) {
        return;
    }
    const int64_t key = KeyCode(type, id);
    NoteKind(key, maxCount);
    Engine::Shared<BattleTipsArrow> arrow;
    if (m_cache.TryGetValue(e_Index, arrow)) {
        arrow->Init(e_Index, id, key, type);
        return;
    }
    if (m_deactived.Count() > 0) {
        arrow = m_deactived.Dequeue();
        arrow->Init(e_Index, id, key, type);
        m_cache.Set(e_Index, arrow);
        return;
    }
    if (!node || !parent) {
        return;
    }
    arrow = MakeArrow(node, parent);
    arrow->Init(e_Index, id, key, type);
    m_cache.Set(e_Index, arrow);
}

// Fills the idle queue with `count` arrows that Add can take without copying the template. The
// kind's picture is kept for `owner`, which Dispose lets go of.
void TipsArrowCache::MakeAhead(Ref<Transform> node, Ref<Transform> parent, ArrowType type, int32_t id, int32_t maxCount,
                               int32_t count, Ref<Engine::Object> owner)
{
    if (!m_active || !node || !parent || count <= 0) {
        return;
    }
    NoteKind(KeyCode(type, id), maxCount);
    if (type == ArrowType::Monster) {
        if (const Row<DBConfig::Monster> monster = DBConfig::Monster::Get(id)) {
            CommonUtils::KeepSpriteByConfigPath(owner, monster->MarkRes);
        }
    } else if (const Row<DBConfig::BattlefieldItem> item = DBConfig::BattlefieldItem::Get(id)) {
        CommonUtils::KeepSpriteByConfigPath(owner, item->MarkRes);
    }
    m_picturesOwner = owner;
    // The targets' table, each a new high of it, and the lists that arrows wait and take turns in.
    m_cache.Reserve(m_cache.Count() + m_deactived.Count() + count);
    m_list.reserve(static_cast<size_t>(m_list.Count() + count));
    // Only an empty queue is replaced by a roomier one, since replacing it would drop the arrows
    // that wait in it.
    if (m_deactived.Count() == 0 && m_deactived.Capacity() < count) {
        m_deactived = decltype(m_deactived)(count);
    }
    for (int32_t i = 0; i < count; ++i) {
        const Engine::Shared<BattleTipsArrow> arrow = MakeArrow(node, parent);
        arrow->PrepareFor(id, type);
        m_deactived.Enqueue(arrow);
    }
    m_bySortId.reserve(static_cast<size_t>(m_list.Count()));
    m_places.reserve(static_cast<size_t>(m_list.Count()));
    m_nearest.reserve(static_cast<size_t>(m_list.Count()));
}

// Entities without an arrow are ignored. The binding is removed, so that an idle arrow belongs to
// no entity and can go to another.
void TipsArrowCache::Delete(Entity e_Index)
{
    Engine::Shared<BattleTipsArrow> arrow;
    if (!m_active || !m_cache.TryGetValue(e_Index, arrow)) {
        return;
    }
    m_cache.Remove(e_Index);
    arrow->DeActive();
    m_deactived.Enqueue(arrow);
}

void TipsArrowCache::Update(std::optional<Vector2> player)
{
    if (!m_active) {
        return;
    }
    m_fameDelay += 1;
    if (m_fameDelay % kQuotaFrames == 0) {
        m_fameDelay = 0;
        RunQuota(player);
    }
    // Arrows held back by the last pass are skipped, even when their target has since left the
    // view; the next pass decides anew.
    for (int32_t i = 0; i < m_list.Count(); ++i) {
        const Engine::Shared<BattleTipsArrow> arrow = m_list[i];
        if (arrow->isActive() && !arrow->keepHide()) {
            arrow->LookAtTarget();
        }
    }
}

void TipsArrowCache::RunQuota(std::optional<Vector2> player)
{
    Sort(player);
    // Each pass gives every kind its whole limit again, and spends it on the nearest targets out of view.
    for (const auto& [key, limit] : m_ArrowLimit) {
        m_ArrowCount.Set(key, limit);
    }
    for (int32_t i = 0; i < m_list.Count(); ++i) {
        const Engine::Shared<BattleTipsArrow> arrow = m_list[i];
        if (!arrow->isActive()) {
            continue;
        }
        const int32_t left = m_ArrowCount.GetValueOrDefault(arrow->keyCode(), 0);
        // A target in view costs nothing. With a limit of 2 and out-of-view targets at distances
        // 4, 7 and 9, the first two take it and the third is hidden without being looked at.
        if (left > 0 && arrow->LookAtTarget()) {
            m_ArrowCount.Set(arrow->keyCode(), left - 1);
            arrow->SetKeepHide(false);
        } else {
            arrow->SetKeepHide(true);
        }
    }
}

void TipsArrowCache::Sort(std::optional<Vector2> player)
{
    for (const Engine::Shared<BattleTipsArrow>& arrow : m_list) {
        arrow->UpdateDistance(player);
    }
    // Kinds keep their places in creation order, which is that of the sort ids, one to an arrow, and within a kind the
    // nearer arrow takes the earlier place. The places of the arrows and the arrows nearest first, both kind by kind,
    // pair up one for one. The lists are kept from pass to pass, so that a pass takes nothing from the heap.
    std::sort(m_list.begin(), m_list.end(), [](const auto& a, const auto& b) { return a->sortId() < b->sortId(); });
    m_bySortId.assign(m_list.begin(), m_list.end());
    m_places.resize(m_bySortId.size());
    std::iota(m_places.begin(), m_places.end(), 0);
    m_nearest = m_places;
    const auto kindAndPlace = [this](int32_t index) { return std::pair(m_bySortId[index]->keyCode(), index); };
    std::ranges::sort(m_places, {}, kindAndPlace);
    std::ranges::sort(m_nearest, {}, [this](int32_t index) {
        const BattleTipsArrow& arrow = *m_bySortId[index];
        return std::tuple(arrow.keyCode(), arrow.distance(), arrow.sortId());
    });
    // Sort ids 0, 1, 2 with kinds 1, 2, 1 and distances 8, 3, 5 give places 0, 2, 1 and nearest 2,
    // 0, 1: arrow 2 moves to place 0, arrow 0 to place 2, and arrow 1 stays.
    for (size_t i = 0; i < m_places.size(); ++i) {
        m_list[m_places[i]] = m_bySortId[m_nearest[i]];
    }
    m_bySortId.clear();
}

// The arrows are hidden, but their scene objects are not destroyed here. With m_active off, later
// calls of Add, Delete and Update do nothing until Init.
void TipsArrowCache::Dispose()
{
    m_active = false;
    for (const Engine::Shared<BattleTipsArrow>& arrow : m_list) {
        arrow->DeActive();
    }
    m_list.Clear();
    m_cache.Clear();
    m_ArrowCount.Clear();
    m_ArrowLimit.Clear();
    m_deactived.Clear();
    if (m_picturesOwner.isSet()) {
        UISprites::LetGo(std::exchange(m_picturesOwner, nullptr));
    }
}

ENGINE_REGISTER(BattleArrows)
{
    ENGINE_FIELDS(m_TipsNode, m_TipsRoot, m_topTrans);
}

void BattleArrows::Listen(UIWindow& window)
{
    BattleUIOpt& ui = *BattleUIOpt::sharedInstance();
    window.WhileOpen(ui.onShowMonsterArrow.Subscribe(this, &BattleArrows::OnShowMonsterArrow));
    window.WhileOpen(ui.onShowItemArrow.Subscribe(this, &BattleArrows::OnShowItemArrow));
    window.WhileOpen(ui.onArrowDelete.Subscribe(this, &BattleArrows::OnArrowDelete));
}

void BattleArrows::Open()
{
    // First, since MakeAhead does nothing while the cache is inactive.
    m_tipsArrowCache.Init();
    PrepareArrows();
}

void BattleArrows::Update(Vector2 hero)
{
    m_tipsArrowCache.Update(hero);
}

void BattleArrows::Dispose()
{
    m_tipsArrowCache.Dispose();
}

void BattleArrows::OnShowMonsterArrow(Entity entity, int32_t id, int32_t limit)
{
    m_tipsArrowCache.Add(m_TipsNode, m_TipsRoot, m_topTrans, entity, ArrowType::Monster, id, limit);
}

void BattleArrows::PrepareArrows()
{
    // An elite's, the shrine's and the boss's first arrow, each a copy of the window's with the kind's mark, made and
    // loaded in the frame that the monster came in: some 60 allocations each.
    const Ref<BattleScene> scene = BattleScene::TryGet();
    const Ref<TimeLineController> timeLine = scene && scene->mapCtr() ? scene->mapCtr()->curTimeLine() : nullptr;
    if (!timeLine) {
        return;
    }
    // And a marked item's, a chest that an elite or the boss drops: as many as the kind shows at once, once for each
    // kind that the rows drop.
    std::vector<int32_t> itemsMade;
    // Two rows that drop an item with a UiMark of 2 make 2 arrows, not 4.
    const auto makeForItem = [&](int32_t id) {
        const Row<DBConfig::BattlefieldItem> item = DBConfig::BattlefieldItem::Get(id);
        if (!item || item->UiMark <= 0 || std::ranges::find(itemsMade, id) != itemsMade.end()) {
            return;
        }
        itemsMade.push_back(id);
        m_tipsArrowCache.MakeAhead(m_TipsNode, m_TipsRoot, ArrowType::Item, id, item->UiMark, item->UiMark,
                                   sceneObject());
    };
    for (const Shared<MonsterFactory>& factory : timeLine->factories()) {
        const Row<DBConfig::Monster> monster = factory->monsterCfg();
        if (monster && monster->UiMark > 0) {
            // Monsters are not merged as items are: each factory adds its spawnSize of arrows,
            // even for a kind that another factory has already brought.
            m_tipsArrowCache.MakeAhead(m_TipsNode, m_TipsRoot, ArrowType::Monster, monster->id, monster->UiMark,
                                       factory->spawnSize(), sceneObject());
        }
        if (const Row<DBConfig::MapsTimeline> row = factory->cfg()) {
            for (const TArrayView<int32_t> drop : row->ItemDropAnd) {
                if (drop.Length() > 0) {
                    makeForItem(drop[0]);
                }
            }
            for (const TArrayView<int32_t> drop : row->ItemDropOr) {
                if (drop.Length() > 0) {
                    makeForItem(drop[0]);
                }
            }
        }
    }
}

void BattleArrows::OnShowItemArrow(Entity entity, int32_t id, int32_t limit)
{
    m_tipsArrowCache.Add(m_TipsNode, m_TipsRoot, m_topTrans, entity, ArrowType::Item, id, limit);
}

void BattleArrows::OnArrowDelete(Entity entity)
{
    m_tipsArrowCache.Delete(entity);
}

} // namespace TansyGame
