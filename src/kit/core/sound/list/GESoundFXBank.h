#pragma once

#include "kit/core/assets/records/NTStringComparer.h"
#include "kit/core/sound/list/UniSoundBank.h"
#include "kit/core/sound/list/UniSoundFX.h"

namespace Engine {
struct XmlElement;
}

namespace OrvenKit {

/// The sound list: definitions by id, counted from 1 in the order of the file, and by name in any letter case.
class GESoundFXBank {
public:
    /// Adds the sounds of a list. `sfxFilePath` is the samples' folder, unless the list names its own. Entries that are
    /// wrong are logged and left out; false only when the file cannot be read.
    bool LoadSoundFXFile(const std::string& sfxFileName, std::string_view sfxFilePath, bool enableOverwrite);

    /// Without `enableOverwrite`, a sound whose name is taken can be reached by its id only.
    bool AddSoundFX(const Shared<UniSoundFX>& sfx, bool enableOverwrite);

    /// Releases every buffer. The definitions stay, silent, until a list overwrites them.
    void Uninitialize() { m_soundBank.Clear(); }
    void PostInit() { m_soundBank.PostLoaded(); }

    Shared<UniSoundFX> GetSoundFX(int32_t id) const;
    /// The current variant's sound of that name, or else the plain one, or else 0.
    int32_t GetSoundFXID(std::string_view sfxName) const;

    /// By id, so the first entry is null.
    const std::vector<Shared<UniSoundFX>>& GetSFXList() const { return m_soundFXBank; }
    std::vector<std::string> GetAllHandleName() const;

private:
    Shared<UniSoundFX> ReadSound(const XmlElement& element, std::string_view folder);
    std::optional<UniSoundFX::SampleInfo> ReadSample(const XmlElement& element, std::string_view folder);

    UniSoundBank m_soundBank;
    std::vector<Shared<UniSoundFX>> m_soundFXBank{nullptr};
    Dictionary<std::string, int32_t, NTStringComparerIgnoreCase> m_soundFXBankName;
    /// Kept so that a lookup under a variant does not allocate.
    mutable std::string m_variantName;
};

} // namespace OrvenKit
