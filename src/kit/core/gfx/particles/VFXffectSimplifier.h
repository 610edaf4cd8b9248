#pragma once

#include "kit/core/gfx/particles/ParticleSystemData.h"
#include "kit/core/gfx/particles/VFXParticleSystemPool.h"

#include <optional>
#include <vector>

namespace OrvenKit {
class VFXffectData;
}

namespace OrvenKit::Gfx {

/// A data object that belongs to no scene. Cloning a scene object copies a reference to it unchanged, so every copy of
/// a template reaches the template through the one it shares.
class ExternalEngineObject final : public Object {
    ENGINE_TYPE(ExternalEngineObject, Object);

public:
    Ref<Object> reference;
};

/// Handles taken from a shared stock; a returned one forgets its reference.
namespace ExternalEngineObjectPool {
Ref<ExternalEngineObject> Alloc(Ref<Object> owner);
/// Clears `handle`; nothing for a missing one.
void Free(Ref<ExternalEngineObject>& handle);
} // namespace ExternalEngineObjectPool

enum class VFXffectSimplifierStatus : int32_t { Obsoleted = -1, Normal = 0, Simplified = 1, Reconstructed = 2 };
ENGINE_ENUM(VFXffectSimplifierStatus, Obsoleted, Normal, Simplified, Reconstructed);

/// Lets the live copies of an effect share one list of particle-system records and a common stock of bare systems.
///
/// The template keeps the records and gives its own plain systems away; a copy that is spawned has them rebuilt from
/// pooled objects, and a copy that is despawned or destroyed gives them back. A record is plain when its version is not
/// negative and it wires no sub-emitters; records that only wire sub-emitters form the tail of the list.
class VFXffectSimplifier final : public Behaviour {
    ENGINE_TYPE(VFXffectSimplifier, Behaviour);

public:
    using Status = VFXffectSimplifierStatus;

    struct Settings {
        bool enabled = false;
        bool dynamic_sorting_order = false;
    };

    /// "vfx_particle_pool_settings" of "Global.cfg", read once; anything missing is false.
    static const Settings& cfgSettings();
    static bool cfgEnabled() { return cfgSettings().enabled; }
    /// Has the next `cfgSettings` read the file again.
    static void ForgetSettings();

    /// The pool's next object, or a new bare one.
    static Ref<ParticleSystem> AllocPS();
    /// Back to the pool when there is one, else destroyed at once. Clears the reference.
    static void FreePS(Ref<ParticleSystem>& particleSystem, PoolingType poolingType);
    static void FreePS(Ref<Transform>& node, PoolingType poolingType);

    /// Records each particle system of the effect's data, plain ones first, then the wiring of those that have
    /// sub-emitters. For a template whose records were not taken in advance.
    void CaptureFrom(const VFXffectData& data);

    /// Gives back this copy's plain systems; always ends `Simplified`.
    void RemoveAllPurePS(PoolingType poolingType);
    /// Rebuilds this copy's plain systems; `Reconstructed` when it could.
    void Build();
    /// Hands the records to the backup, makes the shared handle (unless obsoleted) and disables the component.
    bool Expire();
    void AsDataOwner() { dataOwner = true; }
    bool CheckOutdate() const { return false; }

    /// The template's simplifier, when this is a copy of it.
    Ref<VFXffectSimplifier> templateSimplifier() const;
    /// The records, or their backup after `Expire`.
    const std::vector<ParticleSystemData>* purePSList() const;
    bool empty() const;

    Status status = Status::Normal;
    std::optional<std::vector<ParticleSystemData>> particleSystems;
    Ref<ExternalEngineObject> source;
    // Neither is stored nor cloned: a copy reaches the template's records through `source`.
    std::optional<std::vector<ParticleSystemData>> backup_particleSystems;
    bool dataOwner = false;

protected:
    void OnTeardown() override;

private:
    bool Reconstruct();
    void Release(PoolingType poolingType);
    /// The records of whoever owns them: this one when it is the data owner, else the template.
    const std::vector<ParticleSystemData>* OwnerRecords(Ref<VFXffectSimplifier> owner) const;

    static std::optional<Settings>& s_settings();
};

/// Finds a record's parent below the effect's root, reusing the last one found for a run of records with one path.
class RecordParentFinder {
public:
    explicit RecordParentFinder(Ref<Transform> root) : m_root(root) {}
    Ref<Transform> Find(const ParticleSystemData& record);

private:
    Ref<Transform> m_root;
    const std::string* m_lastPath = nullptr;
    Ref<Transform> m_lastParent;
};

} // namespace OrvenKit::Gfx
