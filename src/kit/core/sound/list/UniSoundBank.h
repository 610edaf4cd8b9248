#pragma once

#include "kit/base/collections/Dictionary.h"
#include "kit/core/sound/list/UniSoundBuffer.h"

#include <vector>

namespace OrvenKit {

/// Makes the buffers of a sound list, and keeps them until it is cleared.
class UniSoundBank {
public:
    /// The buffer that all samples of that file share. Null when the file fails, now or did before.
    Shared<UniSoundBuffer> AddSound(std::string_view fileName, bool onlyInfo = false);
    /// A buffer for the caller alone, who releases it. Null also for an unknown extension.
    static Shared<UniSoundBuffer> AddSoundByFileName(std::string_view fileName, bool onlyInfo);

    /// Files that are added from now on share no buffer with the earlier ones.
    void PostLoaded() { m_soundSourceLut.Clear(); }
    void Clear();

private:
    std::vector<Shared<UniSoundBuffer>> m_soundSources;
    Dictionary<std::string, Shared<UniSoundBuffer>> m_soundSourceLut;
};

} // namespace OrvenKit
