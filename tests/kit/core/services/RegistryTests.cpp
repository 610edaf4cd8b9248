/*
 * Checks the shared tables that map names, layers, tags, ids and shaders to what the engine holds.
 * The tests fill a table, ask it again with repeated, unknown or dead entries, and compare the
 * answers and the log. The order of the steps matters, since earlier registrations take up room, a
 * restart clears run-long values, and taking a message from the log removes it for later checks.
 */
#include "engine/core/Clock.h"
#include "engine/core/DeviceProfile.h"
#include "engine/core/types/Codec.h"
#include "engine/render/materials/Shader.h"
#include "engine/scene/Layers.h"
#include "kit/base/logging/UDebug.h"
#include "kit/core/services/DynamicLayers.h"
#include "kit/core/services/EngineAPIWrapper.h"
#include "kit/core/services/EngineObjectID.h"
#include "kit/core/services/GlobalStatus.h"
#include "kit/core/services/ShaderCache.h"
#include "kit/core/services/ShaderCollection.h"
#include "kit/core/services/TagCounter.h"
#include "support/kit/KitTest.h"

#include <array>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace OrvenKit {
namespace {

using Registries = Testing::KitTest;

TEST_F(Registries, TheAssetVariantAnnouncesRealChangesAndNamesSounds)
{
    std::string changes;
    GlobalStatus::onAssetVariantChanged() += [&](const std::string& now, const std::string&) { changes += now + ";"; };
    // The second row repeats the first and must not be announced again. The third is a real change
    // and is announced, though it gives no prefix for sounds.
    for (const auto& [variant, prefix] : {std::pair{"Localized/ab/cd-ef", "[ab^cd-ef]:"},
                                          {"Localized/ab/cd-ef", "[ab^cd-ef]:"},
                                          {"Localized/ab/c", ""}}) {
        GlobalStatus::SetCurAssetVariant(variant);
        EXPECT_EQ(GlobalStatus::curSFXNameVariant(), prefix);
    }
    EXPECT_EQ(changes, "Localized/ab/cd-ef;Localized/ab/c;");
}

TEST_F(Registries, LayersAreSharedBetweenUsagesAndTagsAreNot)
{
    Layers::SetName(8, "LAYER_CUSTOM0");
    Layers::SetName(9, "LAYER_CUSTOM1");
    const std::array layers{5, 8, 9};
    // Layer 5 was given no custom name above, so only 8 and 9 are counted, and a second call finds
    // nothing new to register.
    EXPECT_EQ(DynamicLayers::RegisterCustomBuiltinLayers(layers, ""), 2);
    EXPECT_EQ(DynamicLayers::RegisterCustomBuiltinLayers(layers, ""), 0);
    // A layer can serve several usages, but only one name in each. Usage 32 counts as usage 0, so
    // 'Monster' cannot join 'Hero' on 8 and takes 9, which leaves no layer for 'Wall'. 'Glow' has
    // another usage and shares 8, and 'Hero' keeps its layer when it comes back under a new one.
    for (const auto& [name, usage, layer] :
         {std::tuple{"Hero", 0, 8}, {"Monster", 32, 9}, {"Wall", 0, -1}, {"Glow", 1, 8}, {"Hero", 2, 8}}) {
        DynamicLayers::RemapUserLayer(name, usage);
        EXPECT_EQ(DynamicLayers::ConvertUserLayer2Engine(name), layer) << name;
    }
    UDebug::SetEnable(true);
    DynamicLayers::Dump();
    EXPECT_TRUE(log.Contains("[0]: 'LAYER_CUSTOM0', has been used as 'Hero', 'Glow'\n"));

    EXPECT_EQ(DynamicTags::RegisterCustomBuiltinTags(std::array<std::string_view, 2>{"Player", "TAG_CUSTOM0"}, ""), 1);
    // Only one custom tag was registered, and a tag serves a single name, so 'Boss' uses it up.
    EXPECT_TRUE(DynamicTags::RemapUserTag("Boss"));
    EXPECT_FALSE(DynamicTags::RemapUserTag("Pet"));
}

TEST(TagCounter, CountsSmallAndOtherTags)
{
    TagCounter tags;
    for (const int32_t tag : {5, 5, 40, -1}) {
        tags.Add(tag);
    }
    // The braces make the calls run from left to right, which matters as they change the counts.
    // Removing returns what is left, or -1 if there was nothing to remove. Reading an absent tag
    // gives 0 for the small 4 but -1 for the large 40.
    EXPECT_EQ((std::array{tags.Remove(5), tags.Remove(40), tags.Remove(40), tags.Get(40), tags.Get(4), tags.Remove(4)}),
              (std::array{1, 0, -1, -1, 0, -1}));
    // One 5 and the -1 remain; the removals that failed took nothing off the total.
    EXPECT_EQ(tags.GetTotalCount(), 2);
    tags.ClearAll();
    EXPECT_EQ(tags.GetTotalCount(), 0);
    EXPECT_EQ(tags.Get(-1), -1) << "a large tag is gone as well as a small one";
}

TEST_F(Registries, RuntimePrefsLastForOneRun)
{
    using namespace EngineAPIWrapper;
    RuntimePrefs::Set("code", 7);
    RuntimePrefs::Set("", 1);
    int32_t code = 0;
    EXPECT_TRUE(RuntimePrefs::TryGetValue("code", code) && code == 7);
    EXPECT_FALSE(RuntimePrefs::HasValue(""));
    Restart();
    EXPECT_FALSE(RuntimePrefs::HasValue("code"));
}

TEST_F(Registries, AnObjectIdResolvesOnlyToItsLiveObject)
{
    const Ref<SceneObject> object = SceneObject::Create("A");
    const EngineObjectID<SceneObject> id(object);
    EXPECT_EQ(id.Get(), object);
    // The same number asked for as another type gives null, not a wrongly typed object.
    EXPECT_EQ(EngineObjectID<Shader>(id.id).Get(), nullptr);
    EXPECT_TRUE(id.Release(true));
    EXPECT_FALSE(object || id.Get() || id.Release());
}

TEST_F(Registries, ASweepStepForgetsOneDeadIdAndTheDefaultStepWaitsItsTurn)
{
    using enum DataCacheSweepLevel;
    // Making the id enters the object in the mapping, and destroying the object leaves its entry
    // behind, so three dead ids wait to be swept.
    for (const char* name : {"B", "C", "D"}) {
        DestroyNow(EngineObjectID<>(Ref<Object>(SceneObject::Create(name))).Get());
    }
    const Ref<SceneObject> alive = SceneObject::Create("E");
    const EngineObjectID<SceneObject> id(alive);
    EXPECT_EQ(EngineObjectInstanceIDMapping::Sweep(), 0);
    // Two forced steps take two of the three dead ids, one each, and the third is left for the
    // default step.
    EXPECT_EQ(EngineObjectInstanceIDMapping::Sweep(ForceCollect), 1);
    EXPECT_EQ(EngineObjectInstanceIDMapping::Sweep(ForceCollect), 1);
    // Eight seconds on, the default step may act, but only on ids that have gone unused for their generation.
    Clock::Advance(9);
    EXPECT_EQ(EngineObjectInstanceIDMapping::Sweep(), 0);
    Clock::Advance(61);
    EXPECT_EQ(EngineObjectInstanceIDMapping::Sweep(), 1);
    Clock::Advance(61);
    EXPECT_EQ(EngineObjectInstanceIDMapping::Sweep(), 0);
    EXPECT_EQ(id.Get(), alive);
}

TEST_F(Registries, TheShaderCollectionAnswersByTheShadersOwnName)
{
    // The length of 17 takes in the zero byte and the four letters after it; the lookup must stop
    // at the zero.
    const Ref<Shader> shader = ShaderCache::Find(std::string_view("Builtin/Copy\0junk", 17));
    ASSERT_TRUE(shader);
    ShaderCache::SetImp_Find(ShaderCollection::Find);
    for (const bool debug : {false, true}) {
        UDebug::SetEnable(debug);
        EXPECT_EQ(ShaderCache::Find("Builtin/Copy"), shader);
        // The errors are counted before the message is taken from the log, and taking it clears
        // the way for the next round.
        EXPECT_EQ(log.errors().size(), debug ? 0U : 1U) << "asked too early is an error outside debug mode";
        EXPECT_EQ(log.Take("You should initialize ShaderCollection"), 1);
    }

    const Ref<Shader> grey = Shader::Find("Builtin/Grey");
    const Ref<SceneObject> prefab = SceneObject::CreateTemplate("Shaders");
    // High priority comes first and names order the rest: z, a, b, c. So 'a' enters the shader in
    // the cache, 'b' is reported as the repeat, and two different shaders count as loaded.
    const std::vector<ShaderItem> items{{.name = "b", .shader = shader},
                                        {.name = "z", .priority = ShaderPriority::High},
                                        {.name = "a", .shader = shader},
                                        {.name = "c", .shader = grey}};
    WriteFields(*prefab->AddComponent<ShaderCollection>(), Value::Map{{"m_shaders", ToValue(items)}});
    // The items are written to the template before it is cloned, so the clone has them from its
    // start.
    const auto collection = Clone(prefab)->GetComponent<ShaderCollection>();
    EXPECT_EQ(log.Take("Shader Builtin/Copy already in cache."), 1);
    EXPECT_EQ(log.Take("already in cache"), 0) << "only the second item of a shader is one too many";
    EXPECT_EQ(collection->shaders()[0].name + collection->shaders()[1].name, "za");
    EXPECT_EQ(collection->loadedCount(), 2);
    // An item's name only orders the list; lookups go by the name that the shader itself carries.
    EXPECT_EQ(collection->FindShader("a", false), nullptr);
    EXPECT_EQ(collection->FindShader("Builtin/Grey", false), grey);
    EXPECT_EQ(ShaderCache::Find("Builtin/Copy"), shader);
    EXPECT_TRUE(collection->hasShader()) << "one shaderless item among them";
    const Ref<ShaderCollection> bare = SceneObject::CreateTemplate("Bare")->AddComponent<ShaderCollection>();
    EXPECT_FALSE(bare->hasShader()) << "no items";
    WriteFields(*bare, Value::Map{{"m_shaders", ToValue(std::vector<ShaderItem>{{.name = "z"}})}});
    EXPECT_FALSE(bare->hasShader()) << "an item without its shader";
    collection->Dump();
    EXPECT_TRUE(log.Contains("Count: 4\n[0] z null\n[1] a loaded.\n")) << "dumped in debug mode";
}

TEST_F(Registries, TheShaderCollectionTakesItsTierFromTheDevice)
{
    for (const auto& [api, mobile, tier] : {std::tuple{Engine::GraphicsApi::OpenGLES2, false, GraphicsTier::Tier1},
                                            {Engine::GraphicsApi::OpenGLES3, true, GraphicsTier::Tier2},
                                            {Engine::GraphicsApi::OpenGLES3, false, GraphicsTier::Tier3}}) {
        options.application.profile.graphicsApi = api;
        options.application.profile.isMobile = mobile;
        // The tier is read from a collection made anew, so each profile needs its own restart.
        Restart();
        EXPECT_EQ(ShaderCollection::sharedInstance()->graphicsTier(), tier) << mobile;
    }
}

} // namespace
} // namespace OrvenKit
