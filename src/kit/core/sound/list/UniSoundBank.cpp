/*
 * Hands out sound buffers and keeps them alive until Clear. AddSound looks in m_soundSourceLut for
 * a buffer to share, while m_soundSources holds those to release. Since PostLoaded empties only
 * the lookup, Clear still reaches buffers made before it.
 */
#include "kit/core/sound/list/UniSoundBank.h"

namespace OrvenKit {

namespace {

Shared<UniSoundBuffer> MakeBuffer(SoundSourceType type, std::string_view path, bool onlyInfo)
{
    Shared<UniSoundBuffer> buffer = MakeShared<UniSoundBuffer>(type);
    if (SND_FAILED(buffer->Load(path, onlyInfo))) {
        buffer->Release();
        return nullptr;
    }
    return buffer;
}

} // namespace

Shared<UniSoundBuffer> UniSoundBank::AddSound(std::string_view fileName, bool onlyInfo)
{
    if (fileName.empty()) {
        return nullptr;
    }
    std::string path;
    const SoundSourceType type = UniSoundBuffer::GetSourceTypeFromName(fileName, path);
    // The key has no extension, so "hit.wav" and "hit.mp3" in one folder share the buffer of
    // whichever came first.
    if (const Shared<UniSoundBuffer>* known = m_soundSourceLut.Find(path)) {
        return *known;
    }
    Shared<UniSoundBuffer> buffer = MakeBuffer(type, path, onlyInfo);
    // A failure is stored as null too, so asking again returns null without another attempt.
    m_soundSourceLut.Add(path, buffer);
    if (buffer) {
        m_soundSources.push_back(buffer);
    }
    return buffer;
}

Shared<UniSoundBuffer> UniSoundBank::AddSoundByFileName(std::string_view fileName, bool onlyInfo)
{
    std::string path;
    const SoundSourceType type = UniSoundBuffer::GetSourceTypeFromName(fileName, path);
    return type == SoundSourceType::UnDefine ? nullptr : MakeBuffer(type, path, onlyInfo);
}

void UniSoundBank::Clear()
{
    m_soundSourceLut.Clear();
    // The exchange empties the member before the first release, and the list holds no nulls to
    // check for.
    for (const Shared<UniSoundBuffer>& buffer : std::exchange(m_soundSources, {})) {
        buffer->Release();
    }
}

} // namespace OrvenKit
