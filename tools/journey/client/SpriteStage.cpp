#include "engine/assets/Bundle.h"
#include "engine/core/Random.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "engine/core/types/Register.h"
#include "engine/entities/EntityConversion.h"
#include "engine/entities/EntityWorlds.h"
#include "engine/render/materials/Material.h"
#include "engine/render/materials/Shader.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/render/textures/BitmapFont.h"
#include "engine/render/textures/Sprite.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "journey/client/GameSettings.h"
#include "journey/client/Nodes.h"
#include "journey/client/OpenBundles.h"
#include "kit/core/gfx/BaseMaterialsCache.h"
#include "kit/core/gfx/matfx/MaterialFSMProxy.h"
#include "kit/core/presentation/VFXManager.h"
#include "kit/core/presentation/VFXPlayParams.h"
#include "kit/core/presentation/impulse/MotionImpulseManager.h"
#include "kit/core/services/ShaderCollection.h"
#include "sprites/sheets/DynamicBufferManager.h"
#include "sprites/sheets/SpriteAuth.h"
#include "sprites/sheets/SpriteSheetCache.h"
#include "sprites/sheets/SpriteSheetManager.h"
#include "sprites/sheets/SpriteSheetRenderer.h"
#include "sprites/sheets/SpriteSystems.h"
#include "sprites/sheets/SpriteTweens.h"
#include "sprites/texts/GOU_EntityFlutteringTextRenderer.h"

namespace Journey {

using namespace Engine;
using namespace OrvenKit;
using namespace OrvenKit::Gfx::MatFX;
using namespace OrvenKit::MotionImpulse;
using namespace SSR;

namespace {

constexpr std::array kMonsters{"slime", "mushroom", "bat", "spider", "boar", "wolf", "ghost", "imp"};
constexpr int32_t kIdleFrames = 4;
constexpr int32_t kWalkFrames = 8;
/// Of a figure's height, above its shadow.
constexpr float kLift = 0.45F;
/// In units, of which the camera shows eight from top to bottom.
constexpr float kSize = 0.7F;
constexpr float kDamageScale = 0.6F;
/// A hit lights the sprite up to this, and the tint comes back to white in the blink's time.
constexpr Vector4 kFlash{4, 4, 4, 1};
constexpr float kBlinkSeconds = 0.15F;
constexpr float kBossScale = 2.5F;
constexpr float kBossHeight = 0.8F;
/// In front of the sheets.
constexpr int32_t kBossOrder = 1000;

/// The frames of one of a figure's animations, from the package's open bundles.
std::vector<Ref<Sprite>> FramesOf(std::string_view figure, std::string_view animation, int32_t count)
{
    const std::string path = fmt::format("Figures/{}.png", figure);
    std::vector<Ref<Sprite>> frames;
    for (const Ref<Bundle>& bundle : Bundle::All()) {
        for (const std::string& asset : bundle->assetPaths()) {
            if (!asset.ends_with(path)) {
                continue;
            }
            for (const Ref<Object>& found : bundle->LoadWithSubAssets(asset, TypeOf<Sprite>())) {
                for (int32_t index = 1; index <= count; ++index) {
                    if (found->name() == fmt::format("{}_{}", animation, index)) {
                        frames.push_back(found.As<Sprite>());
                    }
                }
            }
        }
    }
    return frames;
}

template <class T>
Ref<T> FromBundles(std::string_view ending)
{
    for (const Ref<Bundle>& bundle : Bundle::All()) {
        for (const std::string& asset : bundle->assetPaths()) {
            if (asset.ends_with(ending)) {
                return bundle->Load<T>(asset);
            }
        }
    }
    return nullptr;
}

/// A hard blow: a quick shudder, mostly sideways.
Ref<MotionNoiseSettings> Shudder()
{
    const Ref<MotionNoiseSettings> noise = Create<MotionNoiseSettings>();
    noise->PositionNoise = {
        {.X = {.Frequency = 11, .Amplitude = 0.4F, .Constant = true}, .Y = {.Frequency = 15, .Amplitude = 0.25F}}};
    return noise;
}

/// A battle's sprites in the scene "Sprites": animated monsters of eight sheets with shadows on an entity world, damage
/// numbers that rise and fade, a hit that flashes its monster, and a camera shake; and a big monster drawn by a sprite
/// renderer, whose material flashes when it is struck.
class SpriteStage final : public Behaviour {
    ENGINE_TYPE(SpriteStage, Behaviour);

public:
    /// Fills the field with `count` monsters, drawn by instancing or by batching on the processor.
    static void Fill(int32_t count, bool instanced)
    {
        // The scene opens the package's bundles without the asset system, which would load the shaders at the start.
        if (!ShaderCollection::valid()) {
            Clone(FromBundles<SceneObject>("Shaders/ShaderCollection.prefab"));
        }
        LoadTemplatesFromOpenBundles();
        // The game's tuning, among it how a struck unit's material flashes.
        LoadGameSettings("sprites");
        const Ref<SpriteStage> stage = SceneObject::Create("Stage")->AddComponent<SpriteStage>();
        SpriteSheetRenderer::SetUseGPUInstancing(instanced);
        stage->m_world = Service<EntityWorlds>().Create("Battle");
        SpriteSheetManager::SetWorld(stage->m_world);
        AddSpriteSystems(*stage->m_world);

        std::vector<Entity> prototypes;
        for (const char* monster : kMonsters) {
            const Ref<SpriteAuth> auth = SceneObject::CreateTemplate(monster)->AddComponent<SpriteAuth>();
            auth->m_animations = {
                {.samples = 6, .sprites = FramesOf(monster, "idle", kIdleFrames)},
                {.state = AnimationType::Run, .samples = 3, .sprites = FramesOf(monster, "walk", kWalkFrames)}};
            prototypes.push_back(EntityConversion::Convert(*stage->m_world, auth->sceneObject()));
        }
        Random& random = Random::Global();
        for (int32_t i = 0; i < count; ++i) {
            const Entity sprite = stage->m_world->Clone(prototypes[static_cast<size_t>(i) % prototypes.size()]);
            SpriteSheetManager::Bind(sprite);
            const Vector2 place(random.Range(-2.2F, 2.2F), random.Range(-3.4F, 3.0F));
            stage->m_world->Set(sprite, Rook::Fix2D::Position2D(place));
            const float facing = random.Range(0.0F, 1.0F) < 0.5F ? -1.0F : 1.0F;
            stage->m_world->Set(sprite, SpriteSheetScale{{facing * kSize, kSize, 100, kLift}});
            stage->m_sprites.push_back(sprite);
        }

        const Ref<SceneObject> boss = SceneObject::Create("Boss");
        boss->transform()->SetLocalPosition({0, kBossHeight, -0.5F});
        boss->transform()->SetLocalScale({kBossScale, kBossScale, 1});
        const Ref<SpriteRenderer> body = boss->AddComponent<SpriteRenderer>();
        body->SetSprite(FramesOf("wolf", "idle", 1).at(0));
        body->SetSharedMaterial(Create<Material>(Shader::Find("Builtin/Plain")));
        body->SetSortingOrder(kBossOrder);
        MaterialFSMProxy::InstallCacheHook();
        Gfx::BaseMaterialsCache::Require(boss);
        stage->m_boss = boss->AddComponent<MaterialFSMProxy>();
        stage->m_boss->Check();

        const Ref<SceneObject> texts = SceneObject::Create("Damage");
        stage->m_texts = texts->AddComponent<GOUtility::GOU_EntityFlutteringTextRenderer>();
        stage->m_texts->SetFonts({FromBundles<BitmapFont>("Font2.fontsettings")});
        stage->m_texts->Warmup();
    }

    /// Strikes a few monsters: each flashes and shows its damage, and the blow shakes the camera.
    static void Strike(int32_t count)
    {
        const Ref<SpriteStage> stage = FindNode("Stage")->GetComponent<SpriteStage>();
        Random& random = Random::Global();
        for (int32_t i = 0; i < count && i < std::ssize(stage->m_sprites); ++i) {
            const Entity sprite = stage->m_sprites[static_cast<size_t>(i) * stage->m_sprites.size() / count];
            stage->m_world->Set(sprite, SpriteSheetColor{kFlash});
            stage->m_world->Add(sprite, TweenColorData{.from = kFlash,
                                                       .to = {1, 1, 1, 1},
                                                       .duration = kBlinkSeconds,
                                                       .times = 1,
                                                       .easeType = EaseType::QuadraticOut});
            const Vector2 at = stage->m_world->Get<Rook::Fix2D::Position2D>(sprite).Value;
            const auto damage = std::to_string(random.Range(12, 999));
            stage->m_texts->AddText(std::string_view(damage), {at.x, at.y + kSize, -1}, 1.2F, Color(1, 0.85F, 0.3F),
                                    kDamageScale);
            VFXManager::sharedInstance()->PlayAt(VFXPlayAtParams("Common/hit", {.position = Vector3(at.x, at.y, -1)}));
        }
        // As a unit does on every hit: the new blink replaces the one before.
        BaseMaterialFSM& boss = *stage->m_boss->fsm();
        boss.StopColorFX(stage->m_bossBlink);
        stage->m_bossBlink = boss.StartColorFX(ColorFX::Blink);

        const auto shake = MotionImpulseDefinition::New();
        shake->m_RawSignal = Shudder();
        Service<Held>().shake = shake;
        shake->CreateEvent({0, 0, 0}, {0, -1.5F, 0});
    }

    static float shakeOffset()
    {
        const Ref<MotionImpulseListener> listener = FindNode("Main Camera")->GetComponent<MotionImpulseListener>();
        return Length(listener->impulsePosLastFrame);
    }

    /// The red of the big monster's material: 1 at rest, brighter while it flashes.
    static float bossBrightness()
    {
        const Ref<SpriteStage> stage = FindNode("Stage")->GetComponent<SpriteStage>();
        return stage->m_boss->GetComponent<SpriteRenderer>()->sharedMaterial()->color().r;
    }

    static int32_t activeEffects() { return VFXManager::valid() ? VFXManager::sharedInstance()->activeCount() : 0; }

    static int32_t drawnSheets() { return static_cast<int32_t>(SpriteSheetManager::renderInformation().size()); }

protected:
    void OnFrame() override
    {
        if (VFXManager::valid()) {
            VFXManager::sharedInstance()->Tick(Time::delta());
        }
    }

    void OnTeardown() override
    {
        if (m_world) {
            m_world->Dispose();
            SpriteSheetCache::Clear();
            DynamicBufferManager::Clear();
        }
    }

private:
    /// The definition lives as long as its events may read it.
    struct Held {
        std::shared_ptr<MotionImpulseDefinition> shake;
    };

    Shared<EntityWorld> m_world;
    std::vector<Entity> m_sprites;
    Ref<GOUtility::GOU_EntityFlutteringTextRenderer> m_texts;
    Ref<MaterialFSMProxy> m_boss;
    int32_t m_bossBlink = 0;
};

} // namespace

ENGINE_REGISTER(SpriteStage)
{
    type.Method("Fill", &SpriteStage::Fill);
    type.Method("Strike", &SpriteStage::Strike);
    type.Property("shakeOffset", &SpriteStage::shakeOffset);
    type.Property("drawnSheets", &SpriteStage::drawnSheets);
    type.Property("activeEffects", &SpriteStage::activeEffects);
    type.Property("bossBrightness", &SpriteStage::bossBrightness);
}

} // namespace Journey
