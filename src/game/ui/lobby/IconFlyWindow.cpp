/*
 * Keeps two registries keyed by item id, where icons start and where they land, and flies a shower
 * of icons for each item found in both. The window receives the two maps as arguments, and Fly
 * builds one tween sequence for each item from pooled icons. Each icon goes back to the pool as it
 * lands. When a whole sequence ends, FlightOver raises the coin, player and task signals and
 * closes the window if no flight is left. m_AnimaCount, which decides that, counts flights and not
 * icons.
 */
#include "game/ui/lobby/IconFlyWindow.h"

#include "engine/core/Random.h"
#include "engine/ui/RectTransform.h"
#include "game/signals/ItemSignals.h"
#include "game/signals/PlayerSignals.h"
#include "game/signals/Sig.h"
#include "game/signals/TaskSignals.h"
#include "game/tables/Item.h"
#include "game/tools/SFX.h"
#include "game/ui/UI.h"
#include "game/ui/framework/UIEffects.h"
#include "kit/base/data/Dataset.h"

#include <memory>
#include <optional>

namespace TansyGame {

namespace {

// Applied to both sides on each axis, so icons appear within a square of 300 by 300.
constexpr float kSpread = 150;
constexpr float kMostDelay = 0.3F;
constexpr float kRise = 0.3F;
// Counted from the icon's own delay, not from the end of its rise. An icon delayed by 0.2 s grows
// until 0.5 s, waits until 0.7 s and lands at 1.2 s.
constexpr float kFlyAfter = 0.5F;
constexpr float kFlight = 0.5F;

FlyIconMap& Registry(bool isFrom)
{
    // Built at first use, so a screen can register at any time without depending on the order in
    // which statics are initialised.
    static FlyIconMap from;
    static FlyIconMap to;
    return isFrom ? from : to;
}

// A later registration of the same id replaces the earlier one. A null transform is stored with a
// zero position; Fly refuses such an entry as a target, but as a start it still works, since Fly
// reads only the id of a start.
void Register(bool isFrom, int32_t cfgId, Ref<Transform> resCom)
{
    FlyIconData& data = Registry(isFrom).GetOrAdd(cfgId);
    data.id = cfgId;
    data.resPos = resCom ? resCom->position() : Vector3();
    data.obj = resCom;
}

std::string_view SoundOf(int32_t id)
{
    switch (id) {
    case 101:
    case 102:
    case 103:
    case 201:
        return "gold_get";
    case 202:
        return "diamond_get";
    default:
        return {};
    }
}

Shared<FlyIconMap> MapAt(const HandleRef<Dataset>& properties, int32_t index)
{
    return properties ? properties->Get<Shared<FlyIconMap>>(index) : nullptr;
}

} // namespace

namespace IconFlyDataManager {

void RegisterFlyIconFromItem(int32_t cfgId, Ref<Transform> resCom)
{
    Register(true, cfgId, resCom);
}

void RegisterFlyIconToItem(int32_t cfgId, Ref<Transform> resCom)
{
    Register(false, cfgId, resCom);
}

void ClearFlyFromCache()
{
    Registry(true).Clear();
}

void ClearFlyToCache()
{
    Registry(false).Clear();
}

FlyIconMap& fromItems()
{
    return Registry(true);
}

FlyIconMap& toItems()
{
    return Registry(false);
}

} // namespace IconFlyDataManager

ENGINE_REGISTER(IconFlyWindow)
{
    ENGINE_FIELDS(m_ResCoinItem, m_Root);
}

void IconFlyWindow::OnAfterOpen()
{
    const auto from = GetArg<Shared<FlyIconMap>>(0);
    const auto to = GetArg<Shared<FlyIconMap>>(1, nullptr);
    // With nothing to fly, nothing would ever close the window.
    if (!from || !to || from->Count() == 0 || to->Count() == 0 || StartFlights(from, to) == 0) {
        Close();
        return;
    }
    m_isCanPlayEndSound = true;
}

// Adds flights to those already running, and the shared count keeps the window open until both
// have ended. With nothing to fly it leaves the window as it is.
void IconFlyWindow::SetProperties(HandleRef<Dataset> properties)
{
    const Shared<FlyIconMap> from = MapAt(properties, 0);
    const Shared<FlyIconMap> to = MapAt(properties, 1);
    if (from && to && from->Count() > 0 && to->Count() > 0) {
        StartFlights(from, to);
    }
}

// An id counts if both maps hold it and Fly accepts it. Starts for 101, 201 and 202 with counters
// for 201 and 202, the latter's transform gone, give 1.
int32_t IconFlyWindow::StartFlights(const Shared<FlyIconMap>& from, const Shared<FlyIconMap>& to)
{
    int32_t started = 0;
    for (const auto& [id, source] : *from) {
        if (const FlyIconData* target = to->Find(id); target && Fly(source, *target)) {
            started++;
        }
    }
    return started;
}

bool IconFlyWindow::Fly(const FlyIconData& from, const FlyIconData& to)
{
    const Row<DBConfig::Item> item = DBConfig::Item::Get(from.id);
    const Ref<Transform> target = to.obj;
    // Refused before anything is counted or played, so a skipped item cannot leave m_AnimaCount
    // waiting for a flight that never ends.
    if (!item || !target) {
        return false;
    }
    if (const std::string_view sound = SoundOf(from.id); !sound.empty()) {
        SFX::PostUI(sound);
    }
    Random& random = Random::Cosmetic();
    const Tween flight = Tween::Sequence(this);
    // The upper bound is exclusive, so the added 1 lets the largest number of icons occur.
    const int32_t count = random.Range(kFewestIcons, kMostIcons + 1);
    const int32_t id = from.id;
    for (int32_t i = 0; i < count; i++) {
        const Ref<Transform> icon = TakeIcon(id);
        const Ref<RectTransform> rect = icon->GetComponent<RectTransform>();
        rect->SetAnchoredPosition(Vector2(random.Range(-kSpread, kSpread), random.Range(-kSpread, kSpread)));
        CommonUtils::SetSpriteByConfigPath(icon->GetComponent<Image>(), item->Icon);
        // A pooled icon comes back at full size; at zero scale it stays unseen until its delay is
        // over and the rise grows it.
        icon->SetLocalScale(Vector3());
        const float delay = random.Range(0.0F, kMostDelay);
        flight.Insert(delay, Tween::Move(icon, icon->position(), kRise));
        flight.Insert(delay, Tween::Scale(icon, Vector3(1, 1, 1), kRise));
        // Towards wherever the counter stands when the icon sets off.
        auto ends = std::make_shared<std::optional<std::pair<Vector3, Vector3>>>();
        // The first step stores both ends in shared state and later steps reuse them, so the path
        // stays straight even if the counter moves meanwhile; at t = 0.5 the icon is halfway. If
        // the counter is destroyed, the icon stops where it is, but the tween still runs to its
        // end and the icon is returned.
        const Tween toTarget = Tween::Progress(icon, kFlight, [icon, target, ends](float t) {
            if (!target) {
                return;
            }
            if (!*ends) {
                *ends = std::pair(icon->position(), target->position());
            }
            const auto [start, end] = **ends;
            icon->SetPosition(start + (end - start) * t);
        });
        flight.Insert(delay + kFlyAfter, toTarget.OnComplete([this, icon, id, target] { Landed(icon, id, target); }));
    }
    // Not the flight itself: a tween that holds its own handle never goes.
    flight.OnComplete([this] { FlightOver(); });
    // Matched by the single decrement in FlightOver. The handle is stored as well, so that
    // OnDispose can stop a flight under way.
    m_AnimaCount++;
    m_ListFlySequence.Add(flight);
    return true;
}

void IconFlyWindow::Landed(Ref<Transform> icon, int32_t id, Ref<Transform> target)
{
    ReturnIcon(id, icon);
    // One landing sound for each opening, played by the first icon to arrive; the effect on the
    // counter plays for every icon.
    if (m_isCanPlayEndSound) {
        m_isCanPlayEndSound = false;
        SFX::PostUI("coin_count");
    }
    PlayUIEffect(vfxPlayer(), "UI/coin_get_show", target);
}

void IconFlyWindow::FlightOver()
{
    Sig().Item.CoinChange.Raise();
    Sig().Player.UpdatePlayerInfo.Raise();
    Sig().Task.GetTaskScore.Raise();
    if (--m_AnimaCount <= 0) {
        Close();
    }
    for (int32_t i = 0; i < m_ListFlySequence.Count(); i++) {
        if (!m_ListFlySequence[i].isRunning()) {
            // The step back makes the loop look at the entry that has just moved into this place;
            // without it, the second of two finished neighbours would be skipped.
            m_ListFlySequence.RemoveAt(i--);
        }
    }
}

Ref<Transform> IconFlyWindow::TakeIcon(int32_t id)
{
    Ref<Transform> icon;
    // Idle icons are kept by item id, and the one returned last is taken first. A new one is
    // cloned only when none is idle, so the pool grows to the most icons of that item in the air
    // at once.
    if (std::vector<Ref<Transform>>* idle = m_ResFlyIcon.Find(id); idle && !idle->empty()) {
        icon = idle->back();
        idle->pop_back();
    } else {
        icon = m_ResCoinItem->sceneObject()->CloneUnder(m_Root, KeepWorld::Yes)->transform();
    }
    icon->sceneObject()->SetActive(true);
    return icon;
}

void IconFlyWindow::ReturnIcon(int32_t id, Ref<Transform> icon)
{
    icon->sceneObject()->SetActive(false);
    m_ResFlyIcon.GetOrAdd(id).push_back(icon);
}

void IconFlyWindow::OnDispose()
{
    m_ResFlyIcon.Clear();
    // The callbacks of these tweens hold a plain pointer to the window, so they must be stopped
    // before it goes.
    for (const Tween& flight : m_ListFlySequence) {
        flight.Kill();
    }
    m_ListFlySequence.Clear();
    m_AnimaCount = 0;
}

} // namespace TansyGame
