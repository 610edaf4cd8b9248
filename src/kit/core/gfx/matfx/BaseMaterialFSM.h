#pragma once

#include "engine/core/math/Color.h"
#include "engine/render/materials/PropertyBlock.h"
#include "kit/base/states/FSM.h"
#include "kit/core/gfx/matfx/MatFXTypes.h"
#include "kit/core/gfx/matfx/ShaderFactory.h"

#include <any>
#include <optional>
#include <utility>
#include <vector>

namespace OrvenKit {
class CtrCmd;
class ModelInfoCache;
} // namespace OrvenKit

namespace OrvenKit::Gfx {
class BaseMaterialsCache;
}

namespace OrvenKit::Gfx::MatFX {

class BaseMaterialFSM;
class ColorModAddon;

/// The base of a material machine's states. `OnEnable` and `OnDisable` are the state's own entry and exit.
class MaterialState : public FSMState<uint32_t> {
public:
    explicit MaterialState(StateId id) : FSMState(static_cast<uint32_t>(id)) {}

    StateId stateId() const { return static_cast<StateId>(id()); }
    /// Null before the state is first entered.
    BaseMaterialFSM* fsm() const { return m_fsm; }
    const Shared<CtrCmd>& cmd() const { return m_cmd; }
    /// The machine's revert; 0 without a machine.
    int32_t Revert(int32_t subMask);

    /// Puts the state's variant and values back on the materials.
    virtual void Commit() {}
    /// Asking for the present state again: keeps the command and starts over.
    void OnRefresh(Shared<CtrCmd> cmd);
    virtual void OnRefresh() {}
    virtual bool IsTransAble(StateId /*dest*/) { return true; }

protected:
    bool OnEnter() override;
    void OnExit() override;
    uint32_t CheckTransImp(float dt) override { return static_cast<uint32_t>(OnCheckTransition(dt)); }

    virtual bool OnEnable() { return true; }
    virtual void OnDisable() {}
    virtual StateId OnCheckTransition(float /*dt*/) { return stateId(); }

    Shared<CtrCmd> m_cmd;
    BaseMaterialFSM* m_fsm = nullptr;
};

/// A state that hands over to its destination once its time is up.
class MaterialTransitionState : public MaterialState {
public:
    MaterialTransitionState(StateId id, StateId dest) : MaterialState(id), m_destState(dest) {}

    void SetDestState(StateId dest) { m_destState = dest; }
    virtual float GetTransitionTime() { return 0; }
    void ResetTransitionTimer() { m_transTime = GetTransitionTime(); }
    /// Ends the time, and enters the destination at once unless the machine is updating.
    void FinishTransition();

protected:
    bool OnEnter() override;
    uint32_t CheckTransImp(float dt) override;

    StateId m_destState;
    float m_transTime = 0;
};

/// A model's material state machine: its state (plain, normal, fading, dissolving), its running colour effects, a
/// tint, the shader switches and stored property values. It writes only into the instance copies of the model's
/// materials caches.
///
/// A host adds the states, sets the default and calls `Init`, then `Update` once a frame.
class BaseMaterialFSM : public FSM<uint32_t> {
public:
    explicit BaseMaterialFSM(StateId id = StateId::None) : FSM(static_cast<uint32_t>(id)) {}
    ~BaseMaterialFSM() override;

    /// Reverts every cache, ends the effects and drops the states.
    void DestroyFSM() { Destroy(); }
    bool UpdateFSM(float dt);
    MaterialState* GetCurrentState() const;
    bool SetDefaultStateId(StateId id) { return FSM::SetDefaultStateId(static_cast<uint32_t>(id)); }
    /// The state is entered, and has run its first update, before this returns.
    bool TryTransTo(StateId id, Shared<CtrCmd> cmd = nullptr);

    bool Exists(ColorFX type) const;
    /// The effect's instance id; 0 when refused.
    int32_t StartColorFX(ColorFX type);
    bool StopColorFX(ColorFX type);
    bool StopColorFX(int32_t id);
    bool StopAllColorFX();
    bool RefreshAllColorFX();
    /// Returns the tint before.
    std::optional<Color> SetTintColor(std::optional<Color> color);
    std::optional<Color> GetTintColor() const { return m_tintColor; }

    void SetGroup(Group group);
    /// Only renderers that have a skinned-mesh record can take vertex skinning; this game's have none.
    void SetTechnique(Technique technique);
    void SetMainFX(MainFX fx);
    void SetAddonFX(AddonFX fx, int32_t subMask = -1);
    std::optional<Group> GetGroup() const { return m_shaderGroup; }
    std::optional<Technique> GetTechnique() const { return m_shaderTechnique; }
    std::optional<MainFX> GetMainFX() const { return m_shaderMainFX; }
    std::optional<AddonFX> GetAddonFX() const { return m_shaderAddonFX; }
    int32_t GetActivedTechniqueCount() const { return m_activedTechniqueCount; }
    int32_t GetActivedMainFXCount() const { return m_activedMainFXCount; }
    int32_t GetActivedAddonFXCount() const { return m_activedAddonFXCount; }
    int32_t GetActivedAddonFXMask() const { return m_activedAddonFXMask; }

    /// Applies the value now, and again whenever the caches are refreshed.
    void SetProperty(PropertyId id, PropertyValue value, int32_t subSlotMask);
    /// Hosts collect their caches again.
    virtual void Refresh() {}
    /// Refills the caches from the model root when one is given, then applies the switches and values again.
    void Refresh(Ref<ModelInfoCache> root);
    void RefreshCache();
    /// Ends the effects and gives the caches of `subMask` their source materials back; the mask of those reverted.
    int32_t Revert(int32_t subMask);

    int32_t CommitPropsToShaders(Color color, ColorFieldMask mask, ColorModifyType type, int32_t subSlotMask,
                                 bool withTintColor, ColorSourceType source);
    int32_t CommitPropsToShaders(PropertyId id, const PropertyValue& value, int32_t subSlotMask);
    int32_t SetMaterialsKeyword(PropertyId id, Ternary value, int32_t index, std::span<const std::string_view> keywords,
                                int32_t subSlotMask, ShaderFactory::KeywordModifier modifier = nullptr);
    /// Changed materials in the low 16 bits, visited ones in the high 16.
    int32_t _ChangeShader(std::string_view name, ShaderFactory::ChangeFunc change, int32_t subIdMask = -1);
    bool ChangeShaderState(std::string_view stateName, int32_t subMask);
    /// Changed materials in the low 16 bits, and again in the high 16.
    int32_t _ChangeShaderTechnique(Technique technique);
    /// True the first time in a frame: the frame's first colour commit starts from the source materials.
    bool UpdateColorModFrame();
    /// Marks this frame as committed.
    void MarkColorModFrame();

    std::vector<Ref<BaseMaterialsCache>>& materials() { return m_allCaches; }
    const std::vector<Shared<ColorModAddon>>* colorFXs() const { return m_colorFXs ? &*m_colorFXs : nullptr; }
    int32_t addonsCount() const { return m_colorFXs ? static_cast<int32_t>(m_colorFXs->size()) : 0; }
    bool dirty() const;
    int32_t colorModFrame() const { return m_colorModFrame; }

protected:
    bool OnInit(const std::any& param) override;
    void OnDestroy() override;

    std::vector<Ref<BaseMaterialsCache>> m_allCaches;

private:
    void CommitDefaultState();
    void EndAll(std::vector<Shared<ColorModAddon>>& effects);
    /// Keeps an effect that has left the list, for the next of its type to start on, when nothing else holds it.
    void Spare(const Shared<ColorModAddon>& effect);
    /// A spare effect of that type, or a new one.
    Shared<ColorModAddon> MakeColorFX(ColorFX type);

    std::optional<Group> m_shaderGroup;
    std::optional<Technique> m_shaderTechnique;
    std::optional<MainFX> m_shaderMainFX;
    std::optional<AddonFX> m_shaderAddonFX;
    std::optional<Color> m_tintColor;
    int32_t m_activedTechniqueCount = 0;
    int32_t m_activedMainFXCount = 0;
    int32_t m_activedAddonFXCount = 0;
    int32_t m_activedAddonFXMask = 0;
    std::optional<std::vector<Shared<ColorModAddon>>> m_colorFXs;
    /// Ended effects, started again in place of new ones: a unit that is hit every few frames blinks each time.
    std::vector<Shared<ColorModAddon>> m_spareFXs;
    /// Key: the sub-slot mask in the high 32 bits, the property id in the low.
    std::vector<std::pair<int64_t, PropertyValue>> m_props;
    int32_t m_colorModFrame = -1;
};

} // namespace OrvenKit::Gfx::MatFX
