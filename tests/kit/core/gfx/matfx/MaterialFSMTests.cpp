/*
 * Drives a material effect state machine on a model of one sprite and checks what reaches the
 * renderer: colour, shader variant, keywords, blend settings, queue, and whether the source
 * material or a copy is shown. The fixture registers the shaders, builds the source, the model and
 * its cache, then adds the proxy that holds the machine. States and effects write to the cache's
 * copies, and a revert puts the source back and destroys them. While the proxy is switched off,
 * the machine moves only when a test calls it, so the expected colours follow from the seconds
 * passed to Tick.
 */
#include "engine/core/Service.h"
#include "engine/core/Shared.h"
#include "engine/render/Display.h"
#include "engine/render/image/Bitmap.h"
#include "engine/render/materials/Material.h"
#include "engine/render/materials/Shader.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/render/textures/Texture.h"
#include "engine/scene/SceneObject.h"
#include "kit/core/gfx/BaseMaterialsCache.h"
#include "kit/core/gfx/matfx/BaseMaterialFSM.h"
#include "kit/core/gfx/matfx/ColorModAddon.h"
#include "kit/core/gfx/matfx/MaterialFSMProxy.h"
#include "kit/core/gfx/matfx/MaterialStates.h"
#include "kit/core/gfx/matfx/MaterialsCache.h"
#include "kit/core/gfx/matfx/ShaderFactory.h"
#include "kit/core/lua/UConfig.h"
#include "kit/core/presentation/DataPayloads.h"
#include "support/kit/KitTest.h"

#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

using namespace OrvenKit;
using namespace OrvenKit::Gfx;
using namespace OrvenKit::Gfx::MatFX;

namespace {

// A format string: the single {} takes the shader's name, and the doubled braces come out as
// single ones. The fragment does not sample the mask and xray textures; they are declared for the
// tests that set them on materials.
constexpr std::string_view kFamily = R"(@name {}
@property sampler2D _MainTex
@property vec4 _Color 1 1 1 1
@property sampler2D _FluxayMaskTex
@property sampler2D _XrayTex
@fragment
void main()
{{
    outColor = texture(_MainTex, uv) * _Color;
}}
)";

// The three colour channels differ, so a swapped channel or a missing factor shows. A quarter of
// this colour is (0.2, 0.15, 0.1), half is (0.4, 0.3, 0.2).
constexpr Color kSource{0.8F, 0.6F, 0.4F, 1.0F};
/// The depth tests of the shaders' `_ZTest`, as the engine numbers them.
constexpr int32_t kZTestLessOrEqual = 4;
constexpr int32_t kZTestAlways = 8;

void ExpectColor(Color actual, Color expected)
{
    EXPECT_FLOAT_EQ(actual.r, expected.r);
    EXPECT_FLOAT_EQ(actual.g, expected.g);
    EXPECT_FLOAT_EQ(actual.b, expected.b);
    EXPECT_FLOAT_EQ(actual.a, expected.a);
}

/// A model of one sprite whose material is of the family "Test/Lit", in alpha-test mode.
class MaterialEffects : public Testing::KitTest {
protected:
    // Order matters here: the shaders are registered before Find looks one up by name, and the
    // fade variant has to exist for the fades to switch to it.
    MaterialEffects()
    {
        Shader::FromText(fmt::format(kFamily, "Test/Lit"));
        Shader::FromText(fmt::format(kFamily, "Hidden/Test/Lit_fade"));
        source = Create<Material>(Shader::Find("Test/Lit"));
        source->SetColor(kSource);
        source->SetInt(ShaderFactory::ids()._Mode, static_cast<int32_t>(ShaderFactory::RenderingMode::AlphaTest));
        const Ref<SceneObject> model = SceneObject::Create("model");
        renderer = model->AddComponent<SpriteRenderer>();
        renderer->SetSharedMaterial(source);
        // The hook goes in before Require, which needs it to build the kit's cache type; the cache
        // is in place before the proxy and its machine are added.
        MaterialFSMProxy::InstallCacheHook();
        cache = BaseMaterialsCache::Require(model).As<MaterialsCache>();
        proxy = model->AddComponent<MaterialFSMProxy>();
        // The test ticks the machine itself, a frame apart.
        proxy->SetEnabled(false);
    }

    BaseMaterialFSM& fsm() { return *proxy->fsm(); }
    StateId state() { return fsm().GetCurrentState()->stateId(); }
    // Reads the material shown at the moment, the source or its copy, so a colour alone does not
    // tell which of the two is in place.
    Color color() { return renderer->sharedMaterial()->color(); }
    // Runs one engine frame, then moves the machine on by dt. The two times are independent: dt
    // need not match the length of the frame.
    void Tick(float dt)
    {
        RunFrames(1);
        fsm().UpdateFSM(dt);
    }

    Ref<Material> source;
    Ref<SpriteRenderer> renderer;
    Ref<MaterialsCache> cache;
    Ref<MaterialFSMProxy> proxy;
};

TEST_F(MaterialEffects, CombineColoursOnlyInTheMaskedChannels)
{
    using ShaderFactory::CombineColor;
    const Color half(0.5F, 0.5F, 0.5F, 1);
    const Color value(0.5F, 0.5F, 0.5F, 0.5F);
    // Modulate multiplies in the masked channels alone: mask A turns alpha 1 into 0.5 and leaves
    // the colour, while RGBA also takes 0.5 * 0.5 = 0.25.
    ExpectColor(CombineColor(half, value, ColorModifyType::Modulate, ColorFieldMask::A), {0.5F, 0.5F, 0.5F, 0.5F});
    ExpectColor(CombineColor(half, value, ColorModifyType::Modulate, ColorFieldMask::RGBA),
                {0.25F, 0.25F, 0.25F, 0.5F});
    ExpectColor(CombineColor(half, value, ColorModifyType::Add, ColorFieldMask::R), {1, 0.5F, 0.5F, 1});
    ExpectColor(CombineColor(half, value, ColorModifyType::Add, ColorFieldMask::B), {0.5F, 0.5F, 1, 1});

    const Ref<Material> red = Create<Material>(Shader::Find("Test/Lit"));
    red->SetColor({1, 0.5F, 0.5F, 1});
    // The value, the tint and the original colour multiply: red 0.2 * 0.5 * 1 and green 0.2 * 1 *
    // 0.5 both give 0.1. Alpha is outside the RGB mask and stays 1.
    const Color tinted = ShaderFactory::_GetModifiedColor(
        red.get(), *red, ShaderFactory::ids()._Color, {0.2F, 0.2F, 0.2F, 1}, ColorFieldMask::RGB,
        ColorModifyType::Modulate, Color(0.5F, 1, 1, 1), ColorSourceType::Original);
    ExpectColor(tinted, {0.1F, 0.1F, 0.1F, 1});
    // Nothing is clamped: red becomes 1 + 0.2 = 1.2. With no tint given, the original colour goes
    // in as it is.
    const Color added = ShaderFactory::_GetModifiedColor(red.get(), *red, ShaderFactory::ids()._Color,
                                                         {0.2F, 0.2F, 0.2F, 1}, ColorFieldMask::RGB,
                                                         ColorModifyType::Add, std::nullopt, ColorSourceType::Original);
    ExpectColor(added, {1.2F, 0.7F, 0.7F, 1});
}

TEST_F(MaterialEffects, ReadAndBuildVariantNames)
{
    // Parses the name of a real shader, so each name is first registered as one of the family.
    const auto info = [](std::string_view name) {
        return ShaderFactory::_GetUsageInfo(Shader::FromText(fmt::format(kFamily, name)));
    };
    // The name splits into the path, the group before ^, the technique before # and then the mode;
    // the state suffix _fade is left out of the mode.
    const ShaderFactory::ShaderUsageInfo full = info("Hidden/P/xray^skinning#M_fade");
    EXPECT_EQ(full.path, "P");
    EXPECT_EQ(full.group, "xray");
    EXPECT_EQ(full.technique, "skinning");
    EXPECT_EQ(full.mode, "M");
    const ShaderFactory::ShaderUsageInfo plain = info("P/M");
    EXPECT_EQ(plain.group, "");
    EXPECT_EQ(plain.mode, "M");
    EXPECT_FALSE(info("Plain").mode);
    // The path runs to the last slash, so a slash inside it is kept.
    const ShaderFactory::ShaderUsageInfo deep = info("Game/Units/Soft_Lit_fade");
    EXPECT_EQ(deep.path, "Game/Units");
    EXPECT_EQ(deep.mode, "Soft") << "the mode ends at the first underscore";

    using Info = ShaderFactory::ShaderUsageInfo;
    // FadeIn and FadeOut share the _fade suffix. Dissolving has none, so with no group or
    // technique either the name is the plain one, without the Hidden/ prefix.
    EXPECT_EQ(Info::MakeFullName("P", "M", StateId::FadeOut, "xray", "skinning"), "Hidden/P/xray^skinning#M_fade");
    EXPECT_EQ(Info::MakeFullName("P", "M", StateId::Dissolving, "", ""), "P/M");
    EXPECT_EQ(Info::MakeFullName("", "M", StateId::FadeIn, "", ""), "");
    // A technique without a group leaves out the ^ mark, and a state without a suffix leaves out
    // the ending.
    EXPECT_EQ(Info::MakeFullName("P", "M", StateId::None, "", "skinning"), "Hidden/P/skinning#M");
    EXPECT_EQ(ShaderFactory::ShaderStateIdToName(StateId::_Count), "");
    // This looks up state names, not shader suffixes, so "fade" matches no state and gives None.
    EXPECT_EQ(ShaderFactory::StringToStateId("fadein"), StateId::FadeIn);
    EXPECT_EQ(ShaderFactory::StringToStateId("fade"), StateId::None);
    // The status is none here although the shader's name ends in _fade.
    EXPECT_EQ(full.ToString(), "group = xray, technique = skinning, mode = M, status = none");
    EXPECT_EQ(plain.ToString(), "group = none, technique = none, mode = M, status = none");
}

TEST_F(MaterialEffects, TheOptionOfNoKeywordTurnsTheOthersOffAndAddsNone)
{
    // Starts from a keyword that is on, so the empty list shows both that it was switched off and
    // that no blank keyword took its place.
    source->EnableKeyword("_VERTEX_SKINNING");
    ShaderFactory::EnableKeyword(*source, "", ShaderFactory::ShaderKeyword_VertexSkinning, true);
    EXPECT_TRUE(source->keywords().empty());
}

TEST_F(MaterialEffects, AStateThatRefusesToBeLeftKeepsItsMachine)
{
    struct Held final : MaterialState {
        Held() : MaterialState(StateId::None) {}
        bool IsTransAble(StateId /*dest*/) override { return false; }
    };
    BaseMaterialFSM machine;
    machine.AddState(MakeShared<Held>());
    // The target state is registered, so that the refusal below comes from IsTransAble and not
    // from a missing target.
    machine.AddState(MakeShared<MFX_Normal>());
    machine.SetDefaultStateId(StateId::None);
    ASSERT_TRUE(machine.Init());
    machine.UpdateFSM(0);
    EXPECT_FALSE(machine.TryTransTo(StateId::Normal));
    EXPECT_EQ(machine.GetCurrentState()->stateId(), StateId::None);
}

TEST_F(MaterialEffects, ATransitionFinishedOutsideItsMachinesUpdateHandsOverAtOnceAndFromInsideItAtTheNextUpdate)
{
    struct Plain final : MaterialState {
        Plain() : MaterialState(StateId::Normal) {}
    };
    /// Five seconds long, and told to finish from its own update when asked.
    struct Timed final : MaterialTransitionState {
        Timed() : MaterialTransitionState(StateId::FadeIn, StateId::Normal) {}
        // Longer than the time the test lets pass, one second at most, so the handover can only
        // come from FinishTransition.
        float GetTransitionTime() override { return 5; }
        bool OnUpdate(float /*dt*/) override
        {
            // The exchange clears the flag, so the transition is finished in one update and not
            // again in the next.
            if (std::exchange(finishesInItsUpdate, false)) {
                FinishTransition();
            }
            return true;
        }
        bool finishesInItsUpdate = false;
    };
    for (const bool fromInside : {false, true}) {
        BaseMaterialFSM machine;
        const Shared<Timed> timed = MakeShared<Timed>();
        machine.AddState(MakeShared<Plain>());
        machine.AddState(timed);
        machine.SetDefaultStateId(StateId::FadeIn);
        ASSERT_TRUE(machine.Init());
        machine.UpdateFSM(0);
        ASSERT_EQ(machine.GetCurrentState()->stateId(), StateId::FadeIn);
        if (fromInside) {
            timed->finishesInItsUpdate = true;
            machine.UpdateFSM(1);
            EXPECT_EQ(machine.GetCurrentState()->stateId(), StateId::FadeIn) << "not within the update";
            // No time passes here; the update itself carries out the handover that was put off.
            machine.UpdateFSM(0);
        } else {
            timed->FinishTransition();
        }
        EXPECT_EQ(machine.GetCurrentState()->stateId(), StateId::Normal) << fromInside;
    }
}

TEST_F(MaterialEffects, ShareTheSourceMaterialsUntilAnEffectNeedsCopies)
{
    ASSERT_TRUE(cache);
    // allReadOnlyRenderers() only looks, and _2, the copy's place, is still empty. allRenderers()
    // below makes the copies as it is read and puts them on the renderers.
    ASSERT_EQ(cache->allReadOnlyRenderers().size(), 1U);
    EXPECT_FALSE(cache->allReadOnlyRenderers()[0].materials[0]._2);
    EXPECT_EQ(renderer->sharedMaterial(), source);
    EXPECT_FALSE(fsm().dirty());

    const Ref<Material> copy = cache->allRenderers()[0].materials[0]._2;
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, source);
    EXPECT_EQ(cache->allRenderers()[0].materials[0]._2, copy) << "a second read makes no second copy";
    EXPECT_EQ(renderer->sharedMaterial(), copy);
    EXPECT_TRUE(cache->dirty());
    EXPECT_TRUE(fsm().dirty()) << "as its cache is";

    cache->Revert();
    EXPECT_EQ(renderer->sharedMaterial(), source);
    // Revert destroys the copy, so this reference turns false although the test still holds it.
    EXPECT_FALSE(copy);
    EXPECT_FALSE(cache->dirty());
}

TEST_F(MaterialEffects, BlinkFollowsTheCurveThenFallsBackToTheSourceMaterials)
{
    ASSERT_EQ(state(), StateId::None);
    EXPECT_EQ(renderer->sharedMaterial(), source) << "the plain state keeps the shared material";

    // With no configuration, the blink runs the straight curve from 0 to 1 over one second on red, green and blue.
    const int32_t id = fsm().StartColorFX(ColorFX::Blink);
    // A started effect has an id above 0; StartColorFX gives 0 when it refuses.
    EXPECT_GT(id, 0);
    EXPECT_EQ(state(), StateId::Normal);
    ExpectColor(color(), {0, 0, 0, 1});
    // The first tick still shows the curve at 0.
    Tick(0.25F);
    ExpectColor(color(), {0, 0, 0, 1});
    // A tick shows the curve at the time reached before it: after two ticks of 0.25 the share is
    // 0.25, hence 0.8 * 0.25 = 0.2 in red.
    Tick(0.25F);
    ExpectColor(color(), {0.2F, 0.15F, 0.1F, 1});
    Tick(0.25F);
    ExpectColor(color(), {0.4F, 0.3F, 0.2F, 1});
    Tick(0.25F);
    // The fourth tick completes the one second and removes the effect; the colour stays at the
    // share of 0.5 shown by the third.
    EXPECT_EQ(fsm().addonsCount(), 0);
    // The spent blink commits nothing.
    ExpectColor(color(), {0.4F, 0.3F, 0.2F, 1});

    // Normal checks for effects every five seconds; it has counted one so far.
    for (int i = 0; i < 4; ++i) {
        Tick(1);
    }
    // The state is still Normal after this tick and None after the next; that change gives the
    // source back and drops the copies.
    Tick(1);
    EXPECT_EQ(state(), StateId::Normal);
    Tick(1);
    EXPECT_EQ(state(), StateId::None);
    EXPECT_EQ(renderer->sharedMaterial(), source);
    EXPECT_FALSE(cache->dirty());
}

TEST_F(MaterialEffects, ABlinkStartedAgainRunsItsWholeCurveWhetherTheLastWasStoppedOrRanOut)
{
    for (const bool stopped : {true, false}) {
        SCOPED_TRACE(stopped ? "stopped halfway" : "ran out");
        const int32_t last = fsm().StartColorFX(ColorFX::Blink);
        Tick(0.25F);
        Tick(0.25F);
        if (stopped) {
            ASSERT_TRUE(fsm().StopColorFX(last));
        } else {
            Tick(0.25F);
            Tick(0.25F);
            ASSERT_EQ(fsm().addonsCount(), 0);
        }
        // The ended blink is kept for the next, which must start at the curve's beginning with an id of its own.
        const int32_t next = fsm().StartColorFX(ColorFX::Blink);
        EXPECT_GT(next, last);
        ExpectColor(color(), {0, 0, 0, 1});
        Tick(0.25F);
        ExpectColor(color(), {0, 0, 0, 1});
        Tick(0.25F);
        ExpectColor(color(), {0.2F, 0.15F, 0.1F, 1});
        // The old id must not reach the blink that was started again: it is refused, and the new
        // id stops it. That also leaves no effect behind for the second pass.
        EXPECT_FALSE(fsm().StopColorFX(last));
        EXPECT_TRUE(fsm().StopColorFX(next));
    }
}

TEST_F(MaterialEffects, AConfiguredPowerScalesTheBlinksCurve)
{
    // The power multiplies the curve: 0.25 * 2 = 0.5 of the source colour, where the same two
    // ticks otherwise give a quarter.
    UConfig::sharedInstance()->SetValue("Monster_Blink_Power", 2.0F);
    fsm().StartColorFX(ColorFX::Blink);
    Tick(0.25F);
    Tick(0.25F);
    // A quarter of the way up the curve, twice over.
    ExpectColor(color(), {0.4F, 0.3F, 0.2F, 1});
}

TEST_F(MaterialEffects, AnEndedEffectIsStartedAgainOnlyWhenNothingElseHoldsIt)
{
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "held by a caller" : "let go");
        fsm().StartColorFX(ColorFX::Poisoned);
        Shared<ColorModAddon> holder = fsm().colorFXs()->front();
        // A plain pointer remembers the object without holding it, so it does not count as a
        // holder.
        const ColorModAddon* ended = holder.get();
        const int32_t endedId = holder->id();
        if (!held) {
            // Letting go before the restart leaves the machine as the one holder, which is what
            // allows the object to be used again.
            holder = nullptr;
        }
        ASSERT_TRUE(fsm().StopColorFX(ColorFX::Poisoned));
        fsm().StartColorFX(ColorFX::Poisoned);
        EXPECT_EQ(fsm().colorFXs()->front().get() == ended, !held) << "the spare one starts as the next";
        if (held) {
            // The held effect is not the one restarted: it keeps its old id, and its colour has
            // gone back to white.
            EXPECT_EQ(holder->id(), endedId);
            ExpectColor(holder->color(), Color::White());
        }
        fsm().StopAllColorFX();
    }
}

TEST_F(MaterialEffects, RevertingOneSubSlotLeavesTheOthersCopies)
{
    // A second cache in sub-slot 3 joins the machine's list. Its renderer shows the same source,
    // so one effect has to replace the material on both renderers.
    const Ref<SceneObject> attached = SceneObject::Create("attached");
    const Ref<SpriteRenderer> other = attached->AddComponent<SpriteRenderer>();
    other->SetSharedMaterial(source);
    const Ref<BaseMaterialsCache> otherCache = BaseMaterialsCache::Require(attached);
    otherCache->SetSubId(3);
    fsm().materials().push_back(otherCache);
    fsm().StartColorFX(ColorFX::Poisoned);
    ASSERT_NE(renderer->sharedMaterial(), source);
    ASSERT_NE(other->sharedMaterial(), source);

    // The argument is a mask of sub-slots: 1 << 3 = 8 names slot 3, and the call answers with the
    // same mask once that slot is reverted.
    EXPECT_EQ(fsm().Revert(1 << 3), 1 << 3);
    EXPECT_EQ(other->sharedMaterial(), source);
    EXPECT_NE(renderer->sharedMaterial(), source) << "sub-slot 0 was not asked for";
}

TEST_F(MaterialEffects, AMachineWithoutAModelTakesItsObjectsNewCacheWhenRefreshed)
{
    const Ref<SceneObject> model = renderer->sceneObject();
    DestroyNow(cache);
    const Ref<BaseMaterialsCache> next = BaseMaterialsCache::Require(model);
    ASSERT_TRUE(next);
    // Has to put the new cache in the machine's list in place of the destroyed one; the list then
    // holds nothing else.
    proxy->Reflesh();
    EXPECT_EQ(fsm().materials(), std::vector<Ref<BaseMaterialsCache>>{next});
    fsm().StartColorFX(ColorFX::Poisoned);
    // The poison's colour is (0.6, 1, 0.16), multiplied channel by channel: about (0.48, 0.6,
    // 0.064).
    ExpectColor(color(), {0.8F * 0.6F, 0.6F, 0.4F * 0.16F, 1});
}

TEST_F(MaterialEffects, ThePlainStateEnteredUnderAnEffectTriesToSettleEveryThirtyFirstUpdate)
{
    fsm().StartColorFX(ColorFX::Poisoned);
    // Entering the plain state while the poison runs keeps the copies, and stopping the poison
    // afterwards does not revert them at once.
    ASSERT_TRUE(fsm().TryTransTo(StateId::None));
    ASSERT_TRUE(fsm().StopColorFX(ColorFX::Poisoned));
    for (int update = 1; update <= MFX_Simple::CheckInterval; ++update) {
        // The wait is counted in updates, not seconds, so a dt of 0 still moves it on. The first
        // CheckInterval updates keep the copy and the next one gives the source back.
        fsm().UpdateFSM(0);
        ASSERT_NE(renderer->sharedMaterial(), source) << "update " << update;
    }
    fsm().UpdateFSM(0);
    EXPECT_EQ(renderer->sharedMaterial(), source);
}

TEST_F(MaterialEffects, ATintTakenAwayInThePlainStateLeavesItPlainAndOneEffectKeepsItFromFallingBack)
{
    // There was no tint to take away, so this must not pull the machine into Normal or make
    // copies, as setting a colour does.
    fsm().SetTintColor(std::nullopt);
    EXPECT_EQ(state(), StateId::None);
    EXPECT_EQ(renderer->sharedMaterial(), source);

    fsm().StartColorFX(ColorFX::Poisoned);
    // Seven seconds are long enough for a machine with no effect running to have fallen back to
    // None.
    for (int i = 0; i < 7; ++i) {
        Tick(1);
    }
    EXPECT_EQ(state(), StateId::Normal) << "poisoned all along";
}

TEST_F(MaterialEffects, AStoredValueSetAgainIsTheOneAppliedOnARefresh)
{
    const PropertyId id = ShaderFactory::ids()._FluxayMaskTex;
    const Ref<Texture> first = Texture::FromBitmap(Bitmap(2, 2));
    const Ref<Texture> second = Texture::FromBitmap(Bitmap(2, 2));
    // The poison puts a copy on the renderer, so clearing the texture below leaves the source
    // alone.
    fsm().StartColorFX(ColorFX::Poisoned);
    fsm().SetProperty(id, first, -1);
    fsm().SetProperty(id, second, -1);
    // Clearing it by hand means that only the refresh can bring a texture back, and it has to be
    // the second one, which replaced the first in the store.
    renderer->sharedMaterial()->SetTexture(id, nullptr);
    proxy->Reflesh();
    EXPECT_EQ(renderer->sharedMaterial()->GetTexture(id), second);
}

TEST_F(MaterialEffects, AFadeAskedForAgainStartsOverFromItsFirstAlpha)
{
    for (const auto& [fade, first] : {std::pair{StateId::FadeIn, 0.0F}, std::pair{StateId::FadeOut, 1.0F}}) {
        SCOPED_TRACE(static_cast<int32_t>(fade));
        ASSERT_TRUE(fsm().TryTransTo(fade));
        // Half a second moves the alpha by a quarter, to 0.25 or 0.75, so a fade that merely went
        // on would not show its first value.
        Tick(0.5F);
        ASSERT_TRUE(fsm().TryTransTo(fade));
        EXPECT_FLOAT_EQ(color().a, first);
    }
}

TEST_F(MaterialEffects, ADissolveAskedForAgainTakesItsWholeTimeAgain)
{
    ASSERT_TRUE(fsm().TryTransTo(StateId::Dissolving));
    // Four of the five seconds pass before the second request. Had the clock gone on, the next
    // tick of two would use up the time and the last one would leave the state.
    Tick(4);
    ASSERT_TRUE(fsm().TryTransTo(StateId::Dissolving));
    Tick(2);
    Tick(2);
    EXPECT_EQ(state(), StateId::Dissolving) << "five seconds from the second asking";
}

TEST_F(MaterialEffects, AFadeWithoutADestinationStaysOnceItsTimeIsUp)
{
    ASSERT_TRUE(fsm().TryTransTo(StateId::FadeIn));
    auto* fade = dynamic_cast<MaterialTransitionState*>(fsm().GetCurrentState());
    ASSERT_NE(fade, nullptr);
    // As a destination None means that there is none: the fade does not hand over to the plain
    // state. The four seconds below are twice its length, which leaves ticks enough for a handover
    // to show.
    fade->SetDestState(StateId::None);
    for (int i = 0; i < 4; ++i) {
        Tick(1);
    }
    EXPECT_EQ(state(), StateId::FadeIn);
}

TEST_F(MaterialEffects, OnlyAPooledCommandGoesBackToItsPoolAsItsStateIsLeft)
{
    const Shared<CtrCmd> own = MakeShared<CtrCmd>();
    // The mark of 7 shows whether the command was reset. It came from MakeShared, not from Take,
    // so leaving the state must neither clear it nor put it in the pool.
    own->m_id = 7;
    ASSERT_TRUE(fsm().TryTransTo(StateId::FadeIn, own));
    ASSERT_TRUE(fsm().TryTransTo(StateId::Normal));
    EXPECT_EQ(own->m_id, 7) << "the caller's own";
    EXPECT_NE(CtrCmd::Take(), own);
}

TEST_F(MaterialEffects, TheProxyTicksItsMachineByTheFramesTime)
{
    // Here the proxy drives the machine itself. The 0.6 seconds end inside the blink's one-second
    // curve, before the effect can run out; red was 0 at its start.
    proxy->SetEnabled(true);
    fsm().StartColorFX(ColorFX::Blink);
    RunSeconds(0.6);
    EXPECT_GT(color().r, 0) << "the blink has gone up its curve";
}

TEST_F(MaterialEffects, KeepEffectsInPriorityOrderAndRefuseASecondUniqueOne)
{
    const int32_t poison = fsm().StartColorFX(ColorFX::Poisoned);
    const int32_t first = fsm().StartColorFX(ColorFX::Blink);
    const int32_t second = fsm().StartColorFX(ColorFX::Blink);
    EXPECT_EQ(fsm().StartColorFX(ColorFX::Poisoned), 0);
    ASSERT_EQ(fsm().addonsCount(), 3);
    const auto& effects = *fsm().colorFXs();
    // The order is by priority and, among equals, by start: the poison was started first but comes
    // after both blinks.
    EXPECT_EQ(effects[0]->id(), first);
    EXPECT_EQ(effects[1]->id(), second);
    EXPECT_EQ(effects[2]->id(), poison);

    // Stopping by id ends that one effect, and a second try finds it gone; stopping by type ends
    // the remaining blink.
    EXPECT_TRUE(fsm().StopColorFX(first));
    EXPECT_FALSE(fsm().StopColorFX(first));
    EXPECT_TRUE(fsm().StopColorFX(ColorFX::Blink));
    // No time passes; the update is needed to work out the colour again without the blinks.
    Tick(0);
    // Poison alone: the source colour times its green-yellow.
    ExpectColor(color(), {0.8F * 0.6F, 0.6F, 0.4F * 0.16F, 1});
}

TEST_F(MaterialEffects, FadeInOverTwoSecondsOnTheFadeVariantThenReturnToNormal)
{
    ASSERT_TRUE(fsm().TryTransTo(StateId::FadeIn));
    const Ref<Material> copy = renderer->sharedMaterial();
    EXPECT_EQ(copy->shader()->name(), "Hidden/Test/Lit_fade");
    EXPECT_EQ(copy->renderQueue(), 3000);
    EXPECT_EQ(copy->GetInt(ShaderFactory::ids()._SrcBlend), 5);
    EXPECT_EQ(copy->GetInt(ShaderFactory::ids()._DstBlend), 10);
    // The source is in alpha-test mode, so its keyword stays on beside the one for blending.
    EXPECT_TRUE(copy->IsKeywordEnabled("_ALPHATEST_ON"));
    EXPECT_TRUE(copy->IsKeywordEnabled("_ALPHABLEND_ON"));
    EXPECT_FLOAT_EQ(color().a, 0);

    // The fade lasts two seconds, so each tick of 0.5 adds 0.25 to the alpha and leaves the colour
    // channels as in the source.
    for (const float alpha : {0.25F, 0.5F, 0.75F, 1.0F}) {
        Tick(0.5F);
        EXPECT_FLOAT_EQ(color().a, alpha);
        ExpectColor(color().WithAlpha(1), kSource);
    }
    Tick(0.5F);
    EXPECT_EQ(state(), StateId::FadeIn) << "the time is found used up, and Normal requested";
    Tick(0.5F);
    EXPECT_EQ(state(), StateId::Normal);
    // The same copy is changed back rather than replaced, so the reference taken at the start
    // still shows the shader, queue and keywords.
    EXPECT_EQ(copy->shader()->name(), "Test/Lit");
    EXPECT_EQ(copy->renderQueue(), 2470);
    EXPECT_FALSE(copy->IsKeywordEnabled("_ALPHABLEND_ON"));
    ExpectColor(color(), kSource);
}

TEST_F(MaterialEffects, TheFlowingLightTakesItsMaskedVariantOnMaskedMaterialsAndGoesBackToTheSource)
{
    source->SetTexture(ShaderFactory::ids()._FluxayMaskTex, Texture::FromBitmap(Bitmap(2, 2)));
    source->EnableKeyword("_ADDON_FX_NONE");
    fsm().SetAddonFX(AddonFX::Fluid, 1);
    EXPECT_EQ(fsm().GetActivedAddonFXCount(), 1);
    const Ref<Material> copy = renderer->sharedMaterial();
    // A mask texture on the material turns the plain flowing light, option 1, into the masked one,
    // option 2. The other two keywords of the set have to be off, the source's own NONE included.
    EXPECT_EQ(copy->GetInt(ShaderFactory::ids()._Addon_FX), 2);
    EXPECT_TRUE(copy->IsKeywordEnabled("_ADDON_FX_FLUXAYMASKED"));
    EXPECT_FALSE(copy->IsKeywordEnabled("_ADDON_FX_FLUXAY"));
    EXPECT_FALSE(copy->IsKeywordEnabled("_ADDON_FX_NONE"));

    // With nothing left on, the plain state gives the model its shared material back.
    fsm().SetAddonFX(AddonFX::None);
    EXPECT_EQ(fsm().GetActivedAddonFXMask(), 0);
    EXPECT_EQ(renderer->sharedMaterial(), source);
    EXPECT_FALSE(copy);
}

TEST_F(MaterialEffects, ATintOutlastsTheStatesCommitsAndLeavesWithTheTearDown)
{
    EXPECT_FALSE(fsm().SetTintColor(Color(0.5F, 1, 1, 1)));
    EXPECT_EQ(state(), StateId::Normal);
    // The tint multiplies the source: only red changes, 0.8 * 0.5 = 0.4.
    ExpectColor(color(), {0.4F, 0.6F, 0.4F, 1});
    // The expected colour is the source times (0.5, 0.7, 1), so red is 0.8 * 0.5 = 0.4. Were the
    // tint still in it, red would be 0.2.
    fsm().StartColorFX(ColorFX::Frozen);
    Tick(0);
    // The effects start from the source colour without the tint.
    ExpectColor(color(), {0.4F, 0.42F, 0.4F, 1});

    const Ref<Material> copy = renderer->sharedMaterial();
    Destroy(proxy);
    // The frame lets the destruction take effect; the proxy's end then reverts the cache, and the
    // copy goes with it.
    RunFrames(1);
    EXPECT_EQ(renderer->sharedMaterial(), source);
    EXPECT_FALSE(copy);
    // The alpha is still 1 at half a second, 0.75 at 1.25 seconds and 0 at 2, and it stays at 0
    // from there instead of going negative.
    EXPECT_EQ(MFX_Dissolve::GetDissolveAlpha(0.5F), 1);
    EXPECT_FLOAT_EQ(MFX_Dissolve::GetDissolveAlpha(1.25F), 0.75F);
    EXPECT_EQ(MFX_Dissolve::GetDissolveAlpha(2.0F), 0);
    EXPECT_EQ(MFX_Dissolve::GetDissolveAlpha(4.0F), 0);
}

TEST_F(MaterialEffects, AnEffectWhoseHooksThrowKeepsRunningOnItsLastColour)
{
    struct Failing final : ColorModAddon {
        explicit Failing(BaseMaterialFSM& fsm) : ColorModAddon(fsm, ColorFX::Blink) {}
        void OnStart() override
        {
            // Set before the throw, so this is the colour the effect still has after its hooks
            // have failed.
            m_curColor = Color(0.5F, 0.5F, 0.5F, 1);
            throw std::runtime_error("start");
        }
        bool OnUpdate(float /*dt*/) override { throw std::runtime_error("update"); }
        void OnEnd() override { throw std::runtime_error("end"); }
        void OnReflush() override { throw std::runtime_error("reflush"); }
    };
    Failing effect(fsm());
    // The hooks throw inside these calls; the test passes only if nothing gets out, the effect has
    // its id, and Update answers true to go on running.
    effect.Start(true);
    EXPECT_GT(effect.id(), 0);
    EXPECT_TRUE(effect.Update(0.25F));
    effect.Reflush();
    effect.End(true);
    ExpectColor(effect.color(), {0.5F, 0.5F, 0.5F, 1});
}

TEST_F(MaterialEffects, OnlyTheBlinkTakesASecondOfItsKindAndATypeBeyondTheTableHasNoDetail)
{
    for (const ColorFX type : {ColorFX::Flickering, ColorFX::Poisoned, ColorFX::Frozen}) {
        SCOPED_TRACE(static_cast<int32_t>(type));
        EXPECT_GT(fsm().StartColorFX(type), 0);
        EXPECT_EQ(fsm().StartColorFX(type), 0);
        fsm().StopAllColorFX();
    }
    EXPECT_GT(fsm().StartColorFX(ColorFX::Blink), 0);
    EXPECT_GT(fsm().StartColorFX(ColorFX::Blink), 0);
    // _Count is one past the last type, so the lookup has to check its range and throw instead of
    // reading beyond the table.
    EXPECT_THROW(ColorModAddon::GetDetail(ColorFX::_Count), std::out_of_range);
}

TEST_F(MaterialEffects, AFlickerRunsTheBlinksCurveAgainEachSecond)
{
    fsm().StartColorFX(ColorFX::Flickering);
    // As with the blink, the first tick shows the curve at 0. Four ticks of 0.25 make a second, so
    // the fifth is back at 0 while the effect stays in the list.
    for (const float share : {0.0F, 0.25F, 0.5F, 0.75F, 0.0F, 0.25F}) {
        Tick(0.25F);
        ExpectColor(color(), {0.8F * share, 0.6F * share, 0.4F * share, 1});
    }
    EXPECT_EQ(fsm().addonsCount(), 1);
}

TEST_F(MaterialEffects, AFadeOutUnderAColourEffectKeepsBothThenTheModelIsWholeAgain)
{
    fsm().StartColorFX(ColorFX::Poisoned);
    ASSERT_TRUE(fsm().TryTransTo(StateId::FadeOut));
    EXPECT_EQ(renderer->sharedMaterial()->shader()->name(), "Hidden/Test/Lit_fade");
    const Color poisoned{0.8F * 0.6F, 0.6F, 0.4F * 0.16F, 1};
    // The fade lowers the alpha by 0.5 / 2 = 0.25 a tick, while the poison goes on setting the
    // colour channels.
    for (const float alpha : {0.75F, 0.5F, 0.25F, 0.0F}) {
        Tick(0.5F);
        ExpectColor(color(), poisoned.WithAlpha(alpha));
    }
    // One tick finds the time used up and the next hands over; Normal then brings the alpha back
    // to 1 with the poison still on.
    Tick(0.5F);
    Tick(0.5F);
    EXPECT_EQ(state(), StateId::Normal);
    ExpectColor(color(), poisoned);
}

TEST_F(MaterialEffects, EachLitLookTakesItsKeywordAndSkinningTouchesNothing)
{
    for (const MainFX fx : {MainFX::Side_Lit, MainFX::Rim_Lit}) {
        SCOPED_TRACE(static_cast<int32_t>(fx));
        fsm().SetMainFX(fx);
        EXPECT_EQ(fsm().GetActivedMainFXCount(), 1);
        // The enum's value is the index of the keyword in the table, so the two must keep the same
        // order.
        EXPECT_TRUE(
            renderer->sharedMaterial()->IsKeywordEnabled(ShaderFactory::ShaderKeyword_MainFX[static_cast<size_t>(fx)]));
    }
    fsm().SetMainFX(MainFX::None);
    EXPECT_EQ(fsm().GetActivedMainFXCount(), 0);

    // No renderer here can swap to a static mesh for the skinning variant.
    fsm().SetTechnique(Technique::Skinning);
    EXPECT_EQ(fsm().GetActivedTechniqueCount(), 0);
    EXPECT_FALSE(renderer->sharedMaterial()->IsKeywordEnabled("_VERTEX_SKINNING"));
    fsm().SetMainFX(MainFX::Rim_Lit);
    EXPECT_EQ(fsm().GetActivedTechniqueCount(), 0) << "the look's count is its own";
}

TEST_F(MaterialEffects, AMachineBuiltWithoutTheCacheHookInstallsIt)
{
    // Undoes what the fixture's constructor installed, so that adding the proxy has to put the
    // hook back.
    BaseMaterialsCache::ImpCtorHook() = nullptr;
    const Ref<SceneObject> unit = SceneObject::Create("unit");
    unit->AddComponent<MaterialFSMProxy>();
    EXPECT_TRUE(BaseMaterialsCache::Require(unit)) << "the kit's caches are there to be asked for";
}

TEST_F(MaterialEffects, ACacheIsRequiredOnlyByTheNameOfACacheType)
{
    const Ref<SceneObject> model = renderer->sceneObject();
    EXPECT_EQ(BaseMaterialsCache::Require(model, "MaterialsCache"), cache);
    // This component is on the model, but it is not a cache, so its name is refused like that of
    // an unknown type.
    EXPECT_FALSE(BaseMaterialsCache::Require(model, "SpriteRenderer"));
    EXPECT_FALSE(BaseMaterialsCache::Require(model, "NoSuchType"));
    for (const std::string_view type : {std::string_view(), std::string_view("MaterialsCache")}) {
        SCOPED_TRACE(type);
        // Switched off anew in each pass, since the Require of the pass before has switched it on
        // again.
        cache->SetEnabled(false);
        EXPECT_EQ(BaseMaterialsCache::Require(model, type), cache);
        EXPECT_TRUE(cache->enabled()) << "a cache that was switched off comes back on";
    }
}

TEST_F(MaterialEffects, EachRenderingModeTakesItsBlendDepthKeywordsAndQueueInAFadeAndOutOfIt)
{
    using Mode = ShaderFactory::RenderingMode;
    struct Look {
        int32_t src, dst, zWrite;
        bool alphaTest, alphaBlend;
        int32_t queue;
    };
    struct Case {
        Mode mode;
        Look fading;
        Look normal;
    };
    // In a fade each mode blends, writes no depth and goes to queue 3000. Normal then takes its
    // queue from the mode and not from the authored 2000, for example 2020 for Opaque.
    for (const Case& c : {
             Case{Mode::Opaque, {5, 10, 0, false, true, 3000}, {1, 0, 1, false, false, 2020}},
             Case{Mode::AlphaTest, {5, 10, 0, true, true, 3000}, {1, 0, 1, true, false, 2470}},
             Case{Mode::Transparent, {5, 10, 0, false, true, 3000}, {5, 10, 0, false, true, 3020}},
             Case{Mode::Additive, {5, 1, 0, false, true, 3000}, {5, 1, 0, false, false, 3020}},
             Case{Mode::SoftAdditive, {4, 1, 0, false, true, 3000}, {4, 1, 0, false, false, 3020}},
         }) {
        SCOPED_TRACE(static_cast<int32_t>(c.mode));
        // Drops the copies of the last pass, so that the next transition starts from the source
        // with its new mode.
        fsm().Revert(-1);
        source->SetInt(ShaderFactory::ids()._Mode, static_cast<int32_t>(c.mode));
        source->SetRenderQueue(2000); // authored in the geometry queue, whatever its mode
        // Differs from the value expected on the copies, which shows that the states write it
        // themselves.
        source->SetInt(ShaderFactory::ids()._ZTest, kZTestAlways);
        const auto expect = [&](const Look& look) {
            const Ref<Material> copy = renderer->sharedMaterial();
            // ASSERT_NE leaves only this lambda; the test body goes on with its next step.
            ASSERT_NE(copy, source);
            EXPECT_EQ(copy->GetInt(ShaderFactory::ids()._SrcBlend), look.src);
            EXPECT_EQ(copy->GetInt(ShaderFactory::ids()._DstBlend), look.dst);
            EXPECT_EQ(copy->GetInt(ShaderFactory::ids()._ZWrite), look.zWrite);
            EXPECT_EQ(copy->IsKeywordEnabled("_ALPHATEST_ON"), look.alphaTest);
            EXPECT_EQ(copy->IsKeywordEnabled("_ALPHABLEND_ON"), look.alphaBlend);
            EXPECT_EQ(copy->renderQueue(), look.queue);
            EXPECT_EQ(copy->GetInt(ShaderFactory::ids()._ZTest), kZTestLessOrEqual);
        };
        ASSERT_TRUE(fsm().TryTransTo(StateId::FadeIn));
        expect(c.fading);
        ASSERT_TRUE(fsm().TryTransTo(StateId::Normal));
        expect(c.normal);
    }
}

TEST_F(MaterialEffects, ATintKeepsTheCopiesWhenTheMachineFallsBackAndANewTintRestartsTheWait)
{
    const Color tinted{0.4F, 0.6F, 0.4F, 1};
    fsm().SetTintColor(Color(0.5F, 1, 1, 1));
    for (int i = 0; i < 4; ++i) {
        Tick(1);
    }
    // The same colour set again restarts the wait: at the check below, eight seconds have passed
    // since the first tint but four since this one.
    fsm().SetTintColor(Color(0.5F, 1, 1, 1));
    for (int i = 0; i < 4; ++i) {
        Tick(1);
    }
    EXPECT_EQ(state(), StateId::Normal) << "five seconds counted from the second tint";
    // Stops as soon as the machine falls back, and after three ticks at the latest, so a machine
    // that stays in Normal fails at the assertion instead of looping.
    for (int i = 0; i < 3 && state() != StateId::None; ++i) {
        Tick(1);
    }
    ASSERT_EQ(state(), StateId::None);
    EXPECT_NE(renderer->sharedMaterial(), source) << "the tinted copies stay";
    ExpectColor(color(), tinted);
}

TEST_F(MaterialEffects, ACacheGivesBackEveryMaterialOfARendererAndLeavesOneItAlreadyOwned)
{
    const Ref<SceneObject> model = SceneObject::Create("two materials");
    const Ref<SpriteRenderer> two = model->AddComponent<SpriteRenderer>();
    const Ref<Material> second = Create<Material>(Shader::Find("Test/Lit"));
    // Two materials on one renderer: the cache has to copy both, and Revert has to restore them in
    // the same order.
    two->SetSharedMaterials({source, second});
    const Ref<MaterialsCache> twoCache = BaseMaterialsCache::Require(model).As<MaterialsCache>();
    ASSERT_EQ(twoCache->allRenderers()[0].materials.size(), 2U);
    EXPECT_NE(two->sharedMaterials()[1], second);
    twoCache->Revert();
    EXPECT_EQ(std::vector(two->sharedMaterials().begin(), two->sharedMaterials().end()),
              (std::vector<Ref<Material>>{source, second}));

    // A renderer that had a material of its own before the cache copied keeps that one.
    const Ref<Material> mine = renderer->materials()[0];
    ASSERT_NE(mine, source);
    ASSERT_EQ(cache->allRenderers()[0].materials[0]._2, mine);
    cache->Revert();
    EXPECT_TRUE(mine);
    EXPECT_EQ(renderer->sharedMaterial(), mine);
}

TEST_F(MaterialEffects, AShadowCasterTagNamesTheSkinningVariant)
{
    for (const bool skinned : {false, true}) {
        SCOPED_TRACE(skinned);
        source->SetKeyword("_VERTEX_SKINNING", skinned);
        // The tag follows the skinning keyword as it is at the call, so the keyword is set first.
        ShaderFactory::ShaderUsageInfo::ResetShadowCasterTag(*source);
        EXPECT_EQ(source->GetTag("ShadowCaster"), skinned ? "Yes-Skinning" : "Yes");
    }
}

TEST_F(MaterialEffects, AGroupOrATechniqueTakesItsVariantAndTheXrayGroupLeavesNoXrayTexture)
{
    // The variant is found by its composed name, so it is registered before the change is asked
    // for.
    Shader::FromText(fmt::format(kFamily, "Hidden/Test/skinning#Lit"));
    EXPECT_TRUE(ShaderFactory::_ChangeShaderTechnique(source, "skinning"));
    EXPECT_EQ(source->shader()->name(), "Hidden/Test/skinning#Lit");

    Shader::FromText(fmt::format(kFamily, "Hidden/Test/xray^Lit"));
    const Ref<Material> ray = Create<Material>(Shader::Find("Test/Lit"));
    ray->SetInt(ShaderFactory::ids()._Mode, static_cast<int32_t>(ShaderFactory::RenderingMode::Opaque));
    // Gives the change of group a texture to clear.
    ray->SetTexture(ShaderFactory::ids()._XrayTex, Texture::FromBitmap(Bitmap(2, 2)));
    EXPECT_TRUE(ShaderFactory::_ChangeShaderGroup(ray, "xray"));
    EXPECT_EQ(ray->shader()->name(), "Hidden/Test/xray^Lit");
    EXPECT_FALSE(ray->GetTexture(ShaderFactory::ids()._XrayTex));
    EXPECT_FALSE(ShaderFactory::_ChangeShaderGroup(ray, "xray")) << "already in the group";

    // A group whose variant the device cannot compile is refused, and the material keeps its shader.
    Service<Display>().RequireDevice();
    // The name "nothing" is declared nowhere in this text, so the shader can be found by its name
    // but fails when it is compiled.
    Shader::FromText("@name Hidden/Test/glow^Lit\n@fragment\nvoid main() {\noutColor = nothing;\n}");
    const Ref<Material> glow = Create<Material>(Shader::Find("Test/Lit"));
    EXPECT_FALSE(ShaderFactory::_ChangeShaderGroup(glow, "glow"));
    EXPECT_EQ(glow->shader()->name(), "Test/Lit");
    EXPECT_EQ(log.Take("Shader 'Hidden/Test/glow^Lit' does not compile"), 1);
}

TEST_F(MaterialEffects, ADissolveMarksItsCopiesDissolvableUntilTheyLeaveIt)
{
    // The source's own depth test differs from the one expected, so the dissolve has to write it
    // to the copy.
    source->SetInt(ShaderFactory::ids()._ZTest, kZTestAlways);
    ASSERT_TRUE(fsm().TryTransTo(StateId::Dissolving));
    EXPECT_TRUE(renderer->sharedMaterial()->IsKeywordEnabled("_DISSOLVABLE_ON"));
    EXPECT_EQ(renderer->sharedMaterial()->GetInt(ShaderFactory::ids()._ZTest), kZTestLessOrEqual);
    ASSERT_TRUE(fsm().TryTransTo(StateId::Normal));
    EXPECT_FALSE(renderer->sharedMaterial()->IsKeywordEnabled("_DISSOLVABLE_ON"));
}

TEST_F(MaterialEffects, TheFlowingLightTakesTheVariantThatItsMaterialsMaskAllows)
{
    const Ref<Material> masked = Create<Material>(Shader::Find("Test/Lit"));
    masked->SetTexture(ShaderFactory::ids()._FluxayMaskTex, Texture::FromBitmap(Bitmap(2, 2)));
    const Ref<Material> plain = Create<Material>(Shader::Find("Test/Lit"));
    const std::span<const std::string_view> keywords = ShaderFactory::ShaderKeyword_AddonFX;
    struct Case {
        bool isMasked;
        int32_t asked;
        int32_t taken;
    };
    // The mask decides between options 1 and 2, whichever is asked for: 2 on a plain material
    // falls back to 1, and 1 on a masked one becomes 2. Option 0 stays 0.
    for (const Case& c : {Case{false, 1, 1}, Case{false, 2, 1}, Case{true, 1, 2}, Case{true, 2, 2}, Case{true, 0, 0}}) {
        SCOPED_TRACE(fmt::format("{} {}", c.isMasked, c.asked));
        EXPECT_EQ(ShaderFactory::AddonFXKeywordModifier(c.isMasked ? *masked : *plain, c.asked, keywords), c.taken);
    }
}

TEST_F(MaterialEffects, ALookTurnedOffGivesTheCopiesTheSourcesOwnSetting)
{
    // The value 2 and the NONE keyword do not match each other, which shows that both are restored
    // as the source has them and not worked out from the look.
    source->SetInt(ShaderFactory::ids()._Main_FX, 2);
    source->EnableKeyword("_MAIN_FX_NONE");
    fsm().SetTintColor(Color(0.5F, 1, 1, 1)); // holds the copies
    fsm().SetMainFX(MainFX::Side_Lit);
    const Ref<Material> copy = renderer->sharedMaterial();
    ASSERT_EQ(copy->GetInt(ShaderFactory::ids()._Main_FX), 1);
    // The tint keeps the copy in place, so turning the look off does not revert it; only the
    // look's value and keywords go back to the source's.
    fsm().SetMainFX(MainFX::None);
    EXPECT_EQ(copy->GetInt(ShaderFactory::ids()._Main_FX), 2);
    EXPECT_TRUE(copy->IsKeywordEnabled("_MAIN_FX_NONE"));
    EXPECT_FALSE(copy->IsKeywordEnabled("_MAIN_FX_SIDE_LIT"));
}

} // namespace
