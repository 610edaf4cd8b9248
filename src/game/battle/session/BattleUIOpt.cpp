/*
 * Turns what happens in battle into what the screen shows: skill and health events for listeners,
 * floating numbers, hurt effects and a cache of loaded assets. A hit arrives through the battle's
 * hurt event, then gives a number, a health notice if wanted and the looks of the struck unit.
 * Numbers and score changes are posted to the deferred queue and take effect at a pre-update,
 * while the other events are raised at once. Numbers need InitFlutteringTextRenderer to have run
 * first; until then ShowHurtHUD shows nothing. The font comes out of the asset cache, so both are
 * dropped together.
 */
#include "game/battle/session/BattleUIOpt.h"

#include "engine/core/Arithmetic.h"
#include "engine/core/types/Register.h"
#include "engine/render/textures/BitmapFont.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Transform.h"
#include "game/battle/session/BattleEvents.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/world/BattleComponents.h"
#include "game/battle/world/GameWorld.h"
#include "game/tools/SFX.h"
#include "game/units/PlayerUnit.h"
#include "game/units/Unit.h"
#include "game/units/UnitManager.h"
#include "game/units/skills/SkillDefines.h"
#include "game/units/skills/SkillUtility.h"
#include "kit/base/logging/ProfilerAPI.h"
#include "kit/base/runtime/singletons/Root.h"
#include "kit/core/assets/loading/AssetLoader.h"
#include "kit/core/services/DeferredActionQueue.h"
#include "sprites/sheets/SpriteComponents.h"
#include "sprites/sheets/SpriteTweens.h"
#include "sprites/texts/GOU_EntityFlutteringTextRenderer.h"
#include "sprites/texts/TextBytesCache.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace TansyGame {

ENGINE_REGISTER(BattleUIOpt) {}

using GOUtility::FixedText32;
using GOUtility::GOU_EntityFlutteringTextRenderer;

namespace {

// Shortening to "k" starts here, not at 1000, so 9999 is still shown in full.
constexpr int64_t kThousands = 10000;
constexpr int64_t kMillions = 1000000;
constexpr int64_t kMillionsCap = 999000000;
constexpr char kCriticalMark = '`';

struct NumberPart {
    int64_t number;
    /// 0 plain, 1 "k", 2 "m".
    int32_t form;
};

// Divides without rounding, so a number never reads higher than it is: 12345 gives 12 "k", 999999
// gives 999 "k" and 1000000 gives 1 "m". From 999000000 up the result stays at 999 "m", which
// keeps the number part within four digits.
NumberPart Shorten(int64_t value)
{
    if (value < kThousands) {
        return {value, 0};
    }
    if (value < kMillions) {
        return {value / 1000, 1};
    }
    if (value < kMillionsCap) {
        return {value / kMillions, 2};
    }
    return {999, 2};
}

/// Truncated toward zero; what is not a number or is past the range gives the nearest end, NaN 0.
int64_t ToValue(float value)
{
    // Written as a negation because every comparison with NaN is false, so NaN leaves here too.
    if (!(value > 0)) {
        return 0;
    }
    // The bound lies just under the int64 maximum of about 9.223e18, beyond which the cast would
    // be undefined.
    return value < 9.2e18f ? static_cast<int64_t>(value) : INT64_MAX;
}

// Runs from the deferred queue. It takes the prefix as a string of its own, since the view given
// to ShowHurtHUD need not live until then.
void AddFloatingText(Ref<GOU_EntityFlutteringTextRenderer> renderer, std::string prefix, int64_t value, bool critical,
                     Vector2 pos, float lifeTime, Color32 color)
{
    // The renderer may have gone between the posting and this call.
    if (!renderer) {
        return;
    }
    FixedText32 text;
    int32_t key = 0;
    // TryGet fills in the key even when it finds no text, and the Add below files the new text
    // under that key. The string is therefore built only on a miss.
    if (!FTextHelper::TryGet(prefix, value, critical, text, false, key)) {
        text = FixedText32(FTextHelper::Text(prefix, value, critical));
        GOUtility::TextBytesCache::Add(key, text);
    }
    renderer->AddText(text, Vector3(pos.x, pos.y, 0), lifeTime, color, critical ? 1.75f : 1.25f);
}

} // namespace

// A renderer already in the scene is used again, so a repeated call makes no second one while the
// first can be found. Fonts and warm-up are applied either way.
void BattleUIOpt::InitFlutteringTextRenderer()
{
    Ref<GOU_EntityFlutteringTextRenderer> renderer = Scenes::FindComponent<GOU_EntityFlutteringTextRenderer>();
    if (!renderer) {
        const Ref<SceneObject> holder = SceneObject::Create(fmt::format("[{0}]", "FlutteringTextRenderer"));
        renderer = holder->AddComponent<GOU_EntityFlutteringTextRenderer>();
        renderer->SetSortingOrder(FLUTTER_SORTING_ORDER);
        holder->transform()->SetParent(Root::root(), KeepWorld::No);
        holder->transform()->SetLocalPlacement(Vector3(0, 0, 0), Quaternion::Euler(Vector3(0, 0, 0)), Vector3(1, 1, 1));
    }
    std::vector<Ref<BitmapFont>> fonts;
    // Without a font the renderer is still set up, with an empty list.
    if (const Ref<BitmapFont> font = defaultFont()) {
        fonts.push_back(font);
    }
    renderer->SetFonts(std::move(fonts));
    renderer->Warmup();
    m_textRenderer = renderer;
    // Covers a crowd announced before there was a renderer; MakeRoomForTheCrowdsTexts covers the
    // other order.
    if (m_crowdOfTexts > 0) {
        renderer->MakeRoomForACrowd(m_crowdOfTexts);
    }
}

void BattleUIOpt::MakeRoomForTheCrowdsTexts(int32_t crowd)
{
    m_crowdOfTexts = crowd;
    if (m_textRenderer) {
        m_textRenderer->MakeRoomForACrowd(crowd);
    }
}

void BattleUIOpt::ShowHurtHUD(std::string_view prefix, float value, Vector2 pos, Color color, bool criticalHit)
{
    // Drawn before the renderer is checked, so each call advances the jitter generator by two
    // draws whether or not a number appears.
    const Vector2 at = FTextHelper::RandomOffset(pos);
    const int64_t number = ToValue(std::max(value, 0.0f));
    if (!m_textRenderer) {
        return;
    }
    // A critical number is larger, 1.75 against 1.25 in AddFloatingText, but goes sooner.
    const float lifeTime = criticalHit ? 0.75f : 1.0f;
    // In bytes, as the renderer keeps it.
    DeferredActionQueue::PostAction(
        {&AddFloatingText, m_textRenderer, std::string(prefix), number, criticalHit, at, lifeTime, Color32(color)}, 0,
        UpdateType::PreUpdate);
}

void BattleUIOpt::OnInitialize()
{
    // The subscription is tied to this object's life, so OnUninitialize has only the assets to let
    // go.
    WhileAlive(BattleEvents::onUnitHurted.Subscribe(this, &BattleUIOpt::OnUnitHurted));
}

void BattleUIOpt::OnUninitialize()
{
    ReleaseAssets();
}

void BattleUIOpt::OnUnitHurted(HurtShown hurt)
{
    ShowHurtHUD(hurt.prefix, hurt.hurt, hurt.position, hurt.colour, hurt.crit);
    if (hurt.showsHealth) {
        NotifyEntityHpChanged(hurt.unit);
    }
    ShowHurtLooks(hurt);
}

void BattleUIOpt::ShowHurtLooks(const HurtShown& hurt)
{
    if (const Ref<BattleScene> scene = BattleScene::Current()) {
        scene->ShowHurtEffect(hurt.unit, hurt.position.x, hurt.position.y);
    }
    if (hurt.onMonster) {
        ShowMonsterHurtLooks(hurt.unit);
    }
    if (hurt.skillId > 0) {
        SkillUtility::PlayHitVfx(hurt.skillId, hurt.struck);
    }
}

void BattleUIOpt::ShowMonsterHurtLooks(Entity monster)
{
    const OrvenKit::ProfilerAPI::Sample sample("deal physics event 3");
    Engine::EntityWorld& world = ECS::BattleWorld();
    if (world.Has<SSR::SpriteSheetColor>(monster)) {
        // Puts the plain colour back first, then lets the flash run from four times the brightness
        // down to it in 0.2 s.
        world.Edit<SSR::SpriteSheetColor>(monster).color = Engine::Vector4(1, 1, 1, 1);
        SSR::TweenColorData flash;
        flash.from = Engine::Vector4(4, 4, 4, 1);
        flash.to = Engine::Vector4(1, 1, 1, 1);
        flash.duration = 0.2f;
        flash.times = 1;
        flash.easeType = SSR::EaseType{1};
        world.Add(monster, flash);
    }
    if (world.Has<SSR::SpriteSheetScale>(monster)) {
        Vector2 base;
        // During a squash the current scale is a passing one. Taking the running tween's `back`
        // keeps the true scale through quick hits; reading the component would make each hit start
        // from an already distorted size.
        if (const SSR::TweenScale* tween = world.Find<SSR::TweenScale>(monster)) {
            base = tween->back;
        } else {
            const Engine::Vector4 scale = world.Get<SSR::SpriteSheetScale>(monster).value;
            base = Vector2(scale.x, scale.y);
        }
        SSR::TweenScale squash;
        // Half as wide and half as tall again. The signs are dropped for the tween and kept in
        // `back`: a base of (-2, 2) goes from (1, 3) to (2, 2), with (-2, 2) as the scale to
        // return to.
        squash.from = Vector2(std::abs(base.x) * 0.5f, std::abs(base.y) * 1.5f);
        squash.to = Vector2(std::abs(base.x), std::abs(base.y));
        squash.back = base;
        squash.easeType = SSR::EaseType{24};
        squash.duration = 0.5f;
        squash.times = 1;
        world.Add(monster, squash);
    }
}

Entity BattleUIOpt::playerEntity() const
{
    const Ref<BattleScene> scene = BattleScene::Current();
    const PlayerUnit* hero = scene ? scene->player() : nullptr;
    return hero ? hero->entity() : Entity{};
}

bool BattleUIOpt::IsPlayerSkill(const ISkill& skill) const
{
    const Entity player = playerEntity();
    // The null test matters: with no hero, a skill whose host is the null entity would otherwise
    // compare equal and pass as the hero's.
    return !player.IsNull() && skill.hostEntity() == player;
}

void BattleUIOpt::ShowFillingUI(const ISkill& skill, int32_t skillId, float total, float dt)
{
    if (!IsPlayerSkill(skill)) {
        return;
    }
    // HideFillingUI comes through here with a total of 0, which must reach the listeners but make
    // no reload sound.
    if (total > 0) {
        SFX::PostUI("reload");
    }
    onFillingBulletAction.Raise(skillId, total, dt);
}

void BattleUIOpt::ShowCoolingUI(const ISkill& skill, int32_t skillId, float total, float dt)
{
    if (IsPlayerSkill(skill)) {
        onSkillCoolDownAction.Raise(skillId, total, dt);
    }
}

void BattleUIOpt::ShowMissileCount(const ISkill& skill, int32_t skillId, int32_t total, int32_t count)
{
    if (IsPlayerSkill(skill)) {
        onMissileEmit.Raise(skillId, total, count);
    }
}

void BattleUIOpt::NotifyEntityHpChanged(Entity entity)
{
    EntityWorld& world = ECS::GameWorld::sharedInstance().world();
    // The entity may be gone by the time its change is reported, so its existence is checked
    // before its components are looked up.
    const ECS::HealthComponent* health = world.Exists(entity) ? world.Find<ECS::HealthComponent>(entity) : nullptr;
    if (health && health->show) {
        onEntityHpChanged.Raise(entity, health->hp, health->hpMax);
    }
}

void BattleUIOpt::NotifyShowMonsterArrow(Entity entity, int32_t monsterId, int32_t arrowMax)
{
    if (arrowMax > 0) {
        onShowMonsterArrow.Raise(entity, monsterId, arrowMax);
    }
}

void BattleUIOpt::NotifyShowItemArrow(Entity entity, int32_t itemId, int32_t arrowMax)
{
    if (arrowMax > 0) {
        onShowItemArrow.Raise(entity, itemId, arrowMax);
    }
}

void BattleUIOpt::NotifyGameScroeChanged(ScoreType type, int32_t addScore)
{
    // Binds a reference to this object and tests it when the action runs, because the singleton
    // may have ended in between.
    DeferredActionQueue::PostAction({[](Ref<BattleUIOpt> self, ScoreType scoreType, int32_t score) {
                                         if (self) {
                                             self->onGameScroeChanged.Raise(scoreType, score);
                                         }
                                         return true;
                                     },
                                     Ref<BattleUIOpt>(this), type, addScore},
                                    0, UpdateType::PreUpdate);
}

HandleRef<AssetReference> BattleUIOpt::TryGetAsset(std::string_view path, const Type& type)
{
    if (path.empty()) {
        return nullptr;
    }
    const std::string key(path);
    if (const HandleRef<AssetReference>* cached = m_AssetCatch.Find(key); cached && *cached) {
        return *cached;
    }
    HandleRef<AssetReference> reference = AssetLoader::LoadGeneric(path, &type);
    // A failed load hands its handle back and is not cached, so the next call for that path tries
    // again.
    if (!reference || !reference->object()) {
        AssetLoader::ReleaseAssetHandle(reference);
        return nullptr;
    }
    m_AssetCatch.Set(key, reference);
    return reference;
}

void BattleUIOpt::ReleaseAssets()
{
    for (auto& [path, reference] : m_AssetCatch) {
        AssetLoader::ReleaseAssetHandle(reference);
    }
    m_AssetCatch.Clear();
    // The font belongs to a handle just released. Clearing it makes the next defaultFont load it
    // anew.
    m_defaultFont = nullptr;
}

Ref<BitmapFont> BattleUIOpt::defaultFont()
{
    if (!m_defaultFont) {
        const HandleRef<AssetReference> reference = TryGetAsset(DEFAULT_FONT_PATH, TypeOf<BitmapFont>());
        m_defaultFont = reference ? reference->As<BitmapFont>() : nullptr;
    }
    return m_defaultFont;
}

namespace FTextHelper {

namespace {

uint32_t& Generator()
{
    // Must not be 0: the shifts and exclusive-ors in Draw would then give 0 for ever. From any
    // other value they never reach 0.
    static uint32_t state = 270369;
    return state;
}

float Draw()
{
    uint32_t& state = Generator();
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // Keeps the upper 23 bits and divides by 2^23, so the result lies in [0, 1) and each value
    // fits a float exactly.
    return static_cast<float>(state >> 9) / 8388608.0f;
}

} // namespace

Vector2 RandomOffset(Vector2 pos)
{
    // Two statements fix the order of the draws, which the arguments of one call would leave open.
    // A draw of 0.5 leaves the coordinate where it was.
    const float x = Draw();
    const float y = Draw();
    return Vector2(pos.x + x * 0.4f - 0.2f, pos.y + y * 0.4f - 0.2f);
}

int32_t FixPrefix(std::string_view prefix)
{
    if (prefix.starts_with('+')) {
        return 2;
    }
    return prefix.starts_with('-') ? 1 : 0;
}

// Bits 0 to 15 hold the number, 16 and 17 the form, 18 and 19 the prefix, 23 the critical mark. A
// critical "-" with 12345 gives 12 + 65536 + 262144 + 8388608 = 8716300. Values that shorten
// alike, such as 12345 and 12999, share a key and so one cached text.
int32_t Key(std::string_view prefix, int64_t value, bool critical)
{
    const NumberPart part = Shorten(value);
    // Shorten leaves at most 9999 of a value from ToValue, so the mask cuts nothing off.
    int32_t key = static_cast<int32_t>(part.number) & 0xFFFF;
    key |= part.form == 1 ? 1 << 16 : 0;
    key |= part.form == 2 ? 1 << 17 : 0;
    key |= FixPrefix(prefix) << 18;
    key |= critical ? 1 << 23 : 0;
    return key;
}

bool TryGet(std::string_view prefix, int64_t value, bool critical, FixedText32& data, bool sweep, int32_t& key)
{
    key = Key(prefix, value, critical);
    return GOUtility::TextBytesCache::TryGet(key, data, sweep);
}

// Must use the same Shorten as Key, or a cached text would not match its key. A critical "-" with
// 12345 reads "`-12k".
std::string Text(std::string_view prefix, int64_t value, bool critical)
{
    std::string text;
    if (critical) {
        text += kCriticalMark;
    }
    text += prefix;
    const NumberPart part = Shorten(value);
    text += std::to_string(part.number);
    text += part.form == 1 ? "k" : part.form == 2 ? "m" : "";
    return text;
}

} // namespace FTextHelper

} // namespace TansyGame
