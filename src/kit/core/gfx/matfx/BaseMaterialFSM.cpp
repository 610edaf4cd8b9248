/*
 * Controls how a model's materials look, through a state machine, a set of remembered shader
 * settings and an ordered list of colour effects, all applied to the same list of material caches.
 * Setters both apply a value and remember it, so that `RefreshCache` can apply everything again
 * when the caches change. `UpdateFSM` advances the state first, then blends the running effects
 * into one colour and commits it. State changes asked for through `TryTransTo` are driven to their
 * end before it returns. Loops that change materials mostly run over a copy of the cache list, so
 * a call that alters the list can't break them.
 */
#include "kit/core/gfx/matfx/BaseMaterialFSM.h"

#include "engine/core/Time.h"
#include "engine/render/materials/Material.h"
#include "kit/core/gfx/BaseMaterialsCache.h"
#include "kit/core/gfx/matfx/ColorModAddon.h"
#include "kit/core/presentation/DataPayloads.h"
#include "kit/core/presentation/ModelInfoCache.h"

#include <exception>

namespace OrvenKit::Gfx::MatFX {

namespace {

// All bits set, so it matches each cache whose own mask isn't 0.
constexpr int32_t kBaseMaterialFSMAllSubSlots = -1;
/// Ended colour effects kept by a machine, one or two of each type in use.
constexpr size_t kSpareColorFXs = 4;

// Folds one effect into the colour so far, so the order of the effects matters. For one channel
// starting at 1, Modulate by 0.5 and then Add 0.2 gives 0.7, while the reverse order gives 0.6;
// Replace drops all that came before it.
Color Combine(Color accumulator, Color color, ColorModifyType type)
{
    switch (type) {
    case ColorModifyType::Replace:
        return color;
    case ColorModifyType::Modulate:
        return accumulator * color;
    case ColorModifyType::Add:
        return accumulator + color;
    }
    return accumulator;
}

// Puts the mask in the upper 32 bits and the id in the lower; `RefreshCache` takes them apart
// again. Both pass through `uint32_t` so that a negative value can't spread its sign over the
// other half: mask -1 with id 5 gives 0xFFFFFFFF00000005.
int64_t PropertyKey(PropertyId id, int32_t subSlotMask)
{
    return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(subSlotMask)) << 32U) |
                                static_cast<uint32_t>(id));
}

} // namespace

// The states.

int32_t MaterialState::Revert(int32_t subMask)
{
    // A state whose parent is no `BaseMaterialFSM` has no caches to revert and reports 0.
    return m_fsm != nullptr ? m_fsm->Revert(subMask) : 0;
}

// `TryTransTo` calls this when the requested state is already current: the state takes the new
// command without being left and entered again.
void MaterialState::OnRefresh(Shared<CtrCmd> cmd)
{
    m_cmd = std::move(cmd);
    OnRefresh();
}

bool MaterialState::OnEnter()
{
    m_cmd = nullptr;
    m_fsm = dynamic_cast<BaseMaterialFSM*>(parent());
    if (m_fsm != nullptr) {
        // `any_cast` on a pointer gives null for another type, so entering without a command, or
        // with some other parameter, leaves `m_cmd` null.
        if (const auto* cmd = std::any_cast<Shared<CtrCmd>>(&m_fsm->GetEnterParam())) {
            m_cmd = *cmd;
        }
    }
    return OnEnable();
}

void MaterialState::OnExit()
{
    // Runs before the command is released, so the state can still read it while it shuts down.
    OnDisable();
    if (m_cmd && m_cmd->isPooled()) {
        CtrCmd::Free(m_cmd);
    }
    m_cmd = nullptr;
}

bool MaterialTransitionState::OnEnter()
{
    if (!MaterialState::OnEnter()) {
        return false;
    }
    // Asked only after the base has set the machine and the command, which the answer may depend
    // on.
    m_transTime = GetTransitionTime();
    return true;
}

// Returning its own id means staying. The time is tested before it is reduced, so the change comes
// one check after it runs out: 0.1 with steps of 0.06 goes to 0.04, then to -0.02, and the third
// check moves on. Without a destination the state stays however low the time gets.
uint32_t MaterialTransitionState::CheckTransImp(float dt)
{
    if (!(m_transTime > 0) && m_destState != StateId::None) {
        return static_cast<uint32_t>(m_destState);
    }
    m_transTime -= dt;
    return id();
}

void MaterialTransitionState::FinishTransition()
{
    m_transTime = 0;
    // Inside an update a nested one must not start; the zeroed time takes effect at the next check
    // instead.
    if (m_fsm == nullptr || m_fsm->IsUpdating()) {
        return;
    }
    // At least one update is needed for `CheckTransImp` to see the zeroed time; the loop then goes
    // on until no goal state is pending.
    do {
        m_fsm->UpdateFSM(0);
    } while (m_fsm->GetGoalState());
}

// The machine.

BaseMaterialFSM::~BaseMaterialFSM() = default;

bool BaseMaterialFSM::OnInit(const std::any& param)
{
    const bool result = FSM::OnInit(param);
    UpdateFSM(0);
    return result;
}

void BaseMaterialFSM::OnDestroy()
{
    m_props.clear();
    // The member list is emptied before the first revert, so a commit made by an effect ending
    // further down finds no cache and can't colour materials that have just gone back.
    for (const Ref<BaseMaterialsCache>& cache : std::exchange(m_allCaches, {})) {
        try {
            if (cache) {
                cache->Revert();
            }
        } catch (const std::exception&) {
            // A cache that cannot revert is left as it is; the others still go back.
        }
    }
    if (m_colorFXs) {
        EndAll(*m_colorFXs);
        m_colorFXs.reset();
    }
    m_spareFXs.clear();
    FSM::OnDestroy();
}

MaterialState* BaseMaterialFSM::GetCurrentState() const
{
    return dynamic_cast<MaterialState*>(currentState().get());
}

// Returns the base machine's result; the effects don't influence it. They are neither advanced nor
// committed while there is no current state or it is `None`.
bool BaseMaterialFSM::UpdateFSM(float dt)
{
    const bool result = Update(dt);
    const MaterialState* current = GetCurrentState();
    if (!m_colorFXs || current == nullptr || current->stateId() == StateId::None) {
        return result;
    }
    // The first pass of a frame commits against `Original`, later passes in the same frame against
    // `Current`. `MarkColorModFrame` can claim the frame beforehand, and then the first pass uses
    // `Current` too.
    const ColorSourceType source = UpdateColorModFrame() ? ColorSourceType::Original : ColorSourceType::Current;
    Color accumulator = Color::White();
    auto mask = 0;
    std::vector<Shared<ColorModAddon>>& effects = *m_colorFXs;
    for (size_t i = 0; i < effects.size();) {
        // A copy, not a reference, because the effect must outlive its removal from the list.
        const Shared<ColorModAddon> effect = effects[i];
        if (!effect->Update(dt)) {
            effects.erase(effects.begin() + static_cast<std::ptrdiff_t>(i));
            Spare(effect);
            continue;
        }
        const ColorModAddon::EffectDetail& detail = ColorModAddon::GetDetail(effect->type());
        accumulator = Combine(accumulator, effect->color(), detail.modType);
        mask |= static_cast<int32_t>(detail.mask);
        ++i;
    }
    // The blended colour goes out as a single commit, without the tint. Once the last effect has
    // finished, nothing is committed here.
    if (!effects.empty()) {
        CommitPropsToShaders(accumulator, static_cast<ColorFieldMask>(mask), ColorModifyType::Modulate,
                             kBaseMaterialFSMAllSubSlots, false, source);
    }
    return result;
}

bool BaseMaterialFSM::TryTransTo(StateId id, Shared<CtrCmd> cmd)
{
    // Settles a pending change first, so that the question below goes to the state the machine
    // really ends up in.
    while (GetGoalState()) {
        UpdateFSM(0);
    }
    MaterialState* current = GetCurrentState();
    if (current != nullptr && !current->IsTransAble(id)) {
        return false;
    }
    if (current != nullptr && current->stateId() == id) {
        current->OnRefresh(std::move(cmd));
        return true;
    }
    // The `any` must hold exactly a `Shared<CtrCmd>`, null or not, since `MaterialState::OnEnter`
    // looks for that type.
    const bool accepted = TransTo(static_cast<uint32_t>(id), std::any(std::move(cmd)));
    while (GetGoalState()) {
        UpdateFSM(0);
    }
    return accepted;
}

bool BaseMaterialFSM::Exists(ColorFX type) const
{
    return m_colorFXs && std::ranges::any_of(*m_colorFXs, [type](const auto& fx) { return fx->type() == type; });
}

// Returns the new effect's id, or 0 if a unique type is already running or the effect can't be
// made.
int32_t BaseMaterialFSM::StartColorFX(ColorFX type)
{
    const ColorModAddon::EffectDetail& detail = ColorModAddon::GetDetail(type);
    if (detail.unique && Exists(type)) {
        return 0;
    }
    FinishTransition();
    const MaterialState* current = GetCurrentState();
    // `UpdateFSM` passes over the effects while the state is `None`, so the machine is asked into
    // `Normal` first.
    if (current == nullptr || current->stateId() == StateId::None) {
        TryTransTo(StateId::Normal);
    }
    if (!m_colorFXs) {
        m_colorFXs.emplace();
    }
    const Shared<ColorModAddon> effect = MakeColorFX(type);
    if (!effect) {
        return 0;
    }
    std::vector<Shared<ColorModAddon>>& effects = *m_colorFXs;
    // Inserts before the first effect that ranks after this one, so equal ranks keep the order in
    // which they started. `Combine` depends on this order.
    const auto after = std::ranges::find_if(effects, [&](const auto& other) { return effect->CompareTo(*other) < 0; });
    effects.insert(after, effect);
    // The flag tells the effect that it is alone in the list; `End` gets the matching flag when
    // the last one goes.
    effect->Start(effects.size() == 1);
    // A step of no time shows the effect at once instead of at the next regular update.
    UpdateFSM(0);
    return effect->id();
}

// Stops each effect of the type. `End` is called while the effect is still listed, so a size of 1
// marks the last: with only two of the type running, the first gets false and the second true.
bool BaseMaterialFSM::StopColorFX(ColorFX type)
{
    if (!m_colorFXs) {
        return false;
    }
    bool found = false;
    std::vector<Shared<ColorModAddon>>& effects = *m_colorFXs;
    for (size_t i = 0; i < effects.size();) {
        if (effects[i]->type() != type) {
            ++i;
            continue;
        }
        const Shared<ColorModAddon> effect = effects[i];
        effect->End(effects.size() == 1);
        effects.erase(effects.begin() + static_cast<std::ptrdiff_t>(i));
        Spare(effect);
        found = true;
    }
    return found;
}

bool BaseMaterialFSM::StopColorFX(int32_t id)
{
    if (!m_colorFXs) {
        return false;
    }
    std::vector<Shared<ColorModAddon>>& effects = *m_colorFXs;
    const auto found = std::ranges::find_if(effects, [id](const auto& fx) { return fx->id() == id; });
    if (found == effects.end()) {
        return false;
    }
    const Shared<ColorModAddon> effect = *found;
    // `found` is used again after this call, so an effect's `End` must not add to or remove from
    // the list.
    effect->End(effects.size() == 1);
    effects.erase(found);
    Spare(effect);
    return true;
}

// Keeps an ended effect for `MakeColorFX`. Callers erase it from the list first, as the list's own
// reference would raise the count to 2 and the effect would not be kept. Beyond the limit it is
// simply let go.
void BaseMaterialFSM::Spare(const Shared<ColorModAddon>& effect)
{
    // The one holder left is the caller's: a list or a caller that still holds it would see it start over.
    if (effect.use_count() == 1 && m_spareFXs.size() < kSpareColorFXs) {
        m_spareFXs.push_back(effect);
    }
}

// Prefers a spare effect of the same type to a new one. The result can be null, which
// `StartColorFX` checks.
Shared<ColorModAddon> BaseMaterialFSM::MakeColorFX(ColorFX type)
{
    // Each type sets all its state as it starts, so a spare one starts as a new one would.
    const auto spare = std::ranges::find_if(m_spareFXs, [type](const auto& fx) { return fx->type() == type; });
    if (spare == m_spareFXs.end()) {
        return ColorModAddon::Create(type, *this);
    }
    Shared<ColorModAddon> effect = std::move(*spare);
    m_spareFXs.erase(spare);
    return effect;
}

void BaseMaterialFSM::EndAll(std::vector<Shared<ColorModAddon>>& effects)
{
    // The list is emptied before the first `End`, so effects that look at it or change it while
    // ending don't disturb this loop. Of three effects the first two get false and the last gets
    // true.
    const std::vector<Shared<ColorModAddon>> ending = std::exchange(effects, {});
    for (size_t i = 0; i < ending.size(); ++i) {
        ending[i]->End(i + 1 == ending.size());
    }
}

// True means that a list existed, even one whose effects had all ended before.
bool BaseMaterialFSM::StopAllColorFX()
{
    if (!m_colorFXs) {
        return false;
    }
    EndAll(*m_colorFXs);
    m_colorFXs.reset();
    return true;
}

bool BaseMaterialFSM::RefreshAllColorFX()
{
    if (!m_colorFXs) {
        return false;
    }
    // The copy keeps the effects alive and the loop valid even if a `Reflush` changes the list.
    for (const Shared<ColorModAddon>& effect : std::vector(*m_colorFXs)) {
        effect->Reflush();
    }
    return true;
}

std::optional<Color> BaseMaterialFSM::SetTintColor(std::optional<Color> color)
{
    const std::optional<Color> previous = std::exchange(m_tintColor, color);
    const MaterialState* current = GetCurrentState();
    const StateId id = current != nullptr ? current->stateId() : StateId::None;
    // In `Normal`, `TryTransTo` only refreshes the state, which lets it take up the new tint. From
    // `None` the machine moves to `Normal` only if there is a tint to show. In other states the
    // tint is just stored.
    if (id == StateId::Normal || (id == StateId::None && m_tintColor)) {
        TryTransTo(StateId::Normal);
    }
    return previous;
}

// The shader setters end here, so that the default state commits again on top of what they
// changed. When another state is current, nothing is committed.
void BaseMaterialFSM::CommitDefaultState()
{
    MaterialState* current = GetCurrentState();
    if (current != nullptr && currentState() == GetDefaultState()) {
        current->Commit();
    }
}

void BaseMaterialFSM::SetGroup(Group group)
{
    m_shaderGroup = group;
    _ChangeShader(ShaderFactory::ShaderGroupToName(group), &ShaderFactory::_ChangeShaderGroup,
                  kBaseMaterialFSMAllSubSlots);
    CommitDefaultState();
}

void BaseMaterialFSM::SetTechnique(Technique technique)
{
    m_shaderTechnique = technique;
    const int32_t result = _ChangeShaderTechnique(technique);
    // The low half of the result is the number of materials changed.
    m_activedTechniqueCount = technique == Technique::None ? 0 : (result & 0xFFFF);
    CommitDefaultState();
}

int32_t BaseMaterialFSM::_ChangeShaderTechnique(Technique technique)
{
    const auto index = static_cast<int32_t>(technique);
    // A value without an entry in the keyword table changes nothing and reports 0.
    if (index < 0 || static_cast<size_t>(index) >= ShaderFactory::ShaderKeyword_VertexSkinning.size()) {
        return 0;
    }
    const std::string_view keyword = ShaderFactory::ShaderKeyword_VertexSkinning[static_cast<size_t>(index)];
    int32_t count = 0;
    for (const Ref<BaseMaterialsCache>& cache : std::vector(m_allCaches)) {
        if (!cache) {
            continue;
        }
        for (const BaseMaterialsCache::RendererInfo& record : cache->allRenderers()) {
            // Skinning needs a renderer that can switch to its static mesh, and no renderer here has one.
            if (technique == Technique::Skinning || !record.renderer) {
                continue;
            }
            for (const BaseMaterialsCache::MaterialPair& pair : record.materials) {
                if (!pair._2) {
                    continue;
                }
                ShaderFactory::EnableKeyword(*pair._2, keyword, ShaderFactory::ShaderKeyword_VertexSkinning, false);
                pair._2->SetInt(ShaderFactory::ids()._VertexSkinning, index);
                ShaderFactory::ShaderUsageInfo::ResetShadowCasterTag(*pair._2);
                ++count;
            }
        }
    }
    // Packed like the result of `_ChangeShader`, with the same count in both halves: 3 materials
    // give 0x00030003. Each count must fit its half.
    return count | (count << 16);
}

// Only `Side_Lit` and `Rim_Lit` switch a keyword on, and `None` goes back to the default. Another
// value is remembered but touches no material.
void BaseMaterialFSM::SetMainFX(MainFX fx)
{
    m_shaderMainFX = fx;
    const Engine::PropertyId id = ShaderFactory::ids()._Main_FX;
    if (fx == MainFX::Side_Lit || fx == MainFX::Rim_Lit) {
        m_activedMainFXCount = SetMaterialsKeyword(id, Ternary::Yes, static_cast<int32_t>(fx),
                                                   ShaderFactory::ShaderKeyword_MainFX, kBaseMaterialFSMAllSubSlots);
    } else {
        if (fx == MainFX::None) {
            SetMaterialsKeyword(id, Ternary::Default, 0, ShaderFactory::ShaderKeyword_MainFX,
                                kBaseMaterialFSMAllSubSlots);
        }
        m_activedMainFXCount = 0;
    }
    CommitDefaultState();
}

void BaseMaterialFSM::SetAddonFX(AddonFX fx, int32_t subMask)
{
    const Engine::PropertyId id = ShaderFactory::ids()._Addon_FX;
    const std::span<const std::string_view> keywords = ShaderFactory::ShaderKeyword_AddonFX;
    // The earlier effect is cleared with the mask it was set with, before that mask is
    // overwritten. Going from mask 3 to mask 1, the new mask alone would leave the old effect on
    // sub slot bit 2.
    if (m_shaderAddonFX) {
        SetMaterialsKeyword(id, Ternary::Default, static_cast<int32_t>(*m_shaderAddonFX), keywords,
                            m_activedAddonFXMask, &ShaderFactory::AddonFXKeywordModifier);
    }
    m_activedAddonFXMask = subMask;
    m_shaderAddonFX = fx;
    if (fx == AddonFX::Fluid) {
        m_activedAddonFXCount =
            SetMaterialsKeyword(id, Ternary::Yes, 1, keywords, subMask, &ShaderFactory::AddonFXKeywordModifier);
    } else if (fx == AddonFX::None) {
        SetMaterialsKeyword(id, Ternary::Default, 0, keywords, subMask, &ShaderFactory::AddonFXKeywordModifier);
        m_activedAddonFXCount = 0;
        // With the mask at 0, the clearing step of the next call has nothing to do and returns
        // early.
        m_activedAddonFXMask = 0;
    } else {
        m_activedAddonFXCount = 0;
    }
    CommitDefaultState();
}

void BaseMaterialFSM::SetProperty(PropertyId id, PropertyValue value, int32_t subSlotMask)
{
    // Committed first, because `value` is moved from below.
    CommitPropsToShaders(id, value, subSlotMask);
    const int64_t key = PropertyKey(id, subSlotMask);
    const auto found = std::ranges::find(m_props, key, &std::pair<int64_t, PropertyValue>::first);
    if (found != m_props.end()) {
        // The same property under another mask has its own entry. A replaced value keeps its
        // place, and `RefreshCache` applies the entries in list order.
        found->second = std::move(value);
    } else {
        m_props.emplace_back(key, std::move(value));
    }
}

// With a root the cache list is rebuilt from it; with null the settings are applied again to the
// caches already held.
void BaseMaterialFSM::Refresh(Ref<ModelInfoCache> root)
{
    if (root) {
        m_allCaches.clear();
        root->FillSubsTo(m_allCaches);
    }
    RefreshCache();
}

// Applies the remembered settings again, the shader group first and single properties after the
// keywords. Settings that were not made are skipped.
void BaseMaterialFSM::RefreshCache()
{
    if (m_shaderGroup) {
        SetGroup(*m_shaderGroup);
    }
    if (m_shaderTechnique) {
        SetTechnique(*m_shaderTechnique);
    }
    if (m_shaderMainFX) {
        SetMainFX(*m_shaderMainFX);
    }
    if (m_shaderAddonFX) {
        SetAddonFX(*m_shaderAddonFX, -1);
    }
    for (const auto& [key, value] : std::vector(m_props)) {
        const auto bits = static_cast<uint64_t>(key);
        CommitPropsToShaders(static_cast<PropertyId>(static_cast<uint32_t>(bits)), value,
                             static_cast<int32_t>(static_cast<uint32_t>(bits >> 32U)));
    }
    // Comes last so that the state's own values win over the properties, and runs for whichever
    // state is current, not just the default one.
    if (MaterialState* current = GetCurrentState()) {
        current->Commit();
    }
}

int32_t BaseMaterialFSM::Revert(int32_t subMask)
{
    // Running effects would colour the materials again at the next update, so they stop first.
    StopAllColorFX();
    int32_t result = subMask;
    for (const Ref<BaseMaterialsCache>& cache : std::vector(m_allCaches)) {
        if (!cache) {
            continue;
        }
        const int32_t mask = cache->subIdMask();
        if ((subMask & mask) == 0) {
            result &= ~mask;
            continue;
        }
        try {
            cache->Revert();
            // A cache reverts as a whole, so all its bits are reported, even those not asked for:
            // `subMask` 5 and a cache with mask 3 give 7. Caches outside `subMask` have their bits
            // removed above.
            result |= mask;
        } catch (const std::exception&) {
            // Skipped: the other caches still go back to their sources.
        }
    }
    return result;
}

int32_t BaseMaterialFSM::CommitPropsToShaders(Color color, ColorFieldMask mask, ColorModifyType type,
                                              int32_t subSlotMask, bool withTintColor, ColorSourceType source)
{
    // The tint takes part only when the caller asks for it; the effects in `UpdateFSM` don't.
    const std::optional<Color> tint = withTintColor ? m_tintColor : std::nullopt;
    int32_t count = 0;
    for (const Ref<BaseMaterialsCache>& cache : std::vector(m_allCaches)) {
        if (cache && (cache->subIdMask() & subSlotMask) != 0) {
            count += ShaderFactory::CommitPropsToShaders(cache.get(), ShaderFactory::ids()._Color, color, mask, type,
                                                         tint, source);
        }
    }
    return count;
}

int32_t BaseMaterialFSM::CommitPropsToShaders(PropertyId id, const PropertyValue& value, int32_t subSlotMask)
{
    int32_t count = 0;
    for (const Ref<BaseMaterialsCache>& cache : std::vector(m_allCaches)) {
        if (cache && (cache->subIdMask() & subSlotMask) != 0) {
            count += ShaderFactory::CommitPropsToShaders(cache.get(), id, value);
        }
    }
    return count;
}

int32_t BaseMaterialFSM::SetMaterialsKeyword(PropertyId id, Ternary value, int32_t index,
                                             std::span<const std::string_view> keywords, int32_t subSlotMask,
                                             ShaderFactory::KeywordModifier modifier)
{
    if (subSlotMask == 0) {
        return 0;
    }
    int32_t count = 0;
    for (const Ref<BaseMaterialsCache>& cache : std::vector(m_allCaches)) {
        if (cache && (cache->subIdMask() & subSlotMask) != 0) {
            count += ShaderFactory::SetMaterialsKeyword(cache.get(), id, value, index, keywords, modifier);
        }
    }
    return count;
}

int32_t BaseMaterialFSM::_ChangeShader(std::string_view name, ShaderFactory::ChangeFunc change, int32_t subIdMask)
{
    int32_t changed = 0;
    int32_t visited = 0;
    for (const Ref<BaseMaterialsCache>& cache : std::vector(m_allCaches)) {
        if (!cache || (cache->subIdMask() & subIdMask) <= 0) {
            continue;
        }
        for (const BaseMaterialsCache::RendererInfo& record : cache->allRenderers()) {
            if (!record.renderer) {
                continue;
            }
            for (const BaseMaterialsCache::MaterialPair& pair : record.materials) {
                if (pair._2) {
                    changed += change(pair._2, name) ? 1 : 0;
                    ++visited;
                }
            }
        }
    }
    // Changed materials in the low half, visited ones in the high half: 2 changed out of 5 give
    // 0x00050002.
    return changed | (visited << 16);
}

// True if at least one material changed; materials that were merely visited don't count.
bool BaseMaterialFSM::ChangeShaderState(std::string_view stateName, int32_t subMask)
{
    return (_ChangeShader(stateName, &ShaderFactory::_ChangeShaderState, subMask) & 0xFFFF) > 0;
}

// True once per frame, for the first caller; the call itself claims the frame.
bool BaseMaterialFSM::UpdateColorModFrame()
{
    if (Time::frameCount() == m_colorModFrame) {
        return false;
    }
    m_colorModFrame = Time::frameCount();
    return true;
}

// Claims the frame without a commit, so that the next `UpdateFSM` in it builds on `Current`.
void BaseMaterialFSM::MarkColorModFrame()
{
    m_colorModFrame = Time::frameCount();
}

bool BaseMaterialFSM::dirty() const
{
    return std::ranges::any_of(m_allCaches,
                               [](const Ref<BaseMaterialsCache>& cache) { return cache && cache->dirty(); });
}

} // namespace OrvenKit::Gfx::MatFX
