/*
 * Reads XML sound lists into definitions and answers lookups on them by id or by name.
 * LoadSoundFXFile passes each child of the root to ReadSound, which calls ReadSample for the
 * samples, and AddSoundFX then stores the result. An id is an index into m_soundFXBank, and
 * m_soundFXBankName maps names to these indexes, so entries are replaced in place and not erased.
 * Sample buffers come from m_soundBank without their audio, which loads at first use.
 */
#include "kit/core/sound/list/GESoundFXBank.h"

#include "engine/core/Text.h"
#include "engine/platform/Files.h"
#include "kit/base/data/XmlUtils.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/base/runtime/files/StreamingAssetsLoader.h"
#include "kit/core/services/GlobalStatus.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace OrvenKit {

namespace {

constexpr std::string_view kResourcesFolder = "Assets/Resources";

template <class T>
std::optional<T> Convert(std::string_view text)
{
    // An enum attribute may hold a number or a name. The number is tried first, and ParseEnum sees
    // only text that does not parse as one.
    if constexpr (std::is_enum_v<T>) {
        const std::optional<int32_t> number = Text::ParseInt32(text);
        return number ? static_cast<T>(*number) : ParseEnum<T>(text);
    } else if constexpr (std::is_same_v<T, float>) {
        const std::optional<float> number = Text::ParseFloat(text);
        // Infinities and NaN count as malformed, so the field keeps its default and they never
        // reach volume or pan.
        return number && std::isfinite(*number) ? number : std::nullopt;
    } else {
        return Text::ParseInt32(text);
    }
}

/// Leaves `value` as it is when the attribute is absent, empty or malformed.
template <class T>
void TryParseValue(const XmlElement& element, std::string_view name, T& value)
{
    const std::string_view text = element.Attribute(name).value_or("");
    if (text.empty()) {
        return;
    }
    if (const std::optional<T> converted = Convert<T>(text)) {
        value = *converted;
    } else {
        ULogFile::sharedInstance().LogException(
            std::invalid_argument(StringUtils::FormatFast("'{0}' is no value for {1}", text, name)));
    }
}

bool Skip(std::string_view& path, std::string_view prefix)
{
    const bool isThere = path.starts_with(prefix);
    path.remove_prefix(isThere ? prefix.size() : 0);
    return isThere;
}

bool SkipWordFolder(std::string_view& path)
{
    // Taking the byte as unsigned keeps isalnum within its allowed range, and accepting bytes
    // above 127 lets folder names with non-ASCII UTF-8 letters through.
    const auto isWordByte = [](unsigned char byte) { return std::isalnum(byte) || byte == '_' || byte > 127; };
    const auto length = static_cast<size_t>(std::ranges::find_if_not(path, isWordByte) - path.begin());
    // The word is dropped even when no slash follows it, so after a false result the caller's path
    // is already shortened.
    path.remove_prefix(length);
    return length > 0 && Skip(path, "/");
}

/// [Default/][Localized/region/language/]Sound/...
bool IsInSoundFolder(std::string_view path)
{
    Skip(path, "Default/");
    // Both folders must be there once Localized/ is. In "Localized/eu/Sound/hit.wav" the second
    // skip eats "Sound/", which leaves "hit.wav", and the name is refused.
    if (Skip(path, "Localized/") && !(SkipWordFolder(path) && SkipWordFolder(path))) {
        return false;
    }
    return path.starts_with("Sound/");
}

std::optional<XmlElement> ReadList(const std::string& fileName)
{
    if (std::optional<XmlElement> root = XmlUtils::LoadXml(fileName)) {
        return root;
    }
    // The fallback reads the list through the streaming assets loader, which is given the name
    // relative to the asset root. A name outside that root is passed on unchanged.
    std::string_view packagedName = fileName;
    Skip(packagedName, ProjectPath::GetAssetRoot() + "/");
    return XmlUtils::LoadXmlFromContent(StreamingAssetsLoader::LoadText(packagedName));
}

void ReadDistances(const XmlElement& element, UniSoundFX& sfx)
{
    int32_t maxDist = 0;
    int32_t minDist = 0;
    TryParseValue(element, "MaxDist", maxDist);
    TryParseValue(element, "MinDist", minDist);
    // One distance alone leaves the sound 2D. A swapped pair is put in order: MaxDist 5 with
    // MinDist 40 gives maxDist 40 and minDist 5.
    if (maxDist != 0 && minDist != 0) {
        sfx.is3D = true;
        sfx.maxDist = static_cast<float>(std::max(maxDist, minDist));
        sfx.minDist = static_cast<float>(std::min(maxDist, minDist));
    }
}

} // namespace

bool GESoundFXBank::LoadSoundFXFile(const std::string& sfxFileName, std::string_view sfxFilePath, bool enableOverwrite)
{
    ULogFile::sharedInstance().Log("LoadSoundFXFile: {0}", sfxFileName);
    const std::optional<XmlElement> root = ReadList(sfxFileName);
    if (!root) {
        return false;
    }
    const std::string_view ownFolder = root->Attribute("FolderName").value_or("");
    for (const XmlElement& element : root->children) {
        // An entry that yields null takes no id, so the ids of later sounds move up to close the
        // gap.
        if (const Shared<UniSoundFX> sfx = ReadSound(element, ownFolder.empty() ? sfxFilePath : ownFolder)) {
            AddSoundFX(sfx, enableOverwrite);
            sfx->GenNextSampleRandom();
        }
    }
    return true;
}

bool GESoundFXBank::AddSoundFX(const Shared<UniSoundFX>& sfx, bool enableOverwrite)
{
    if (!sfx) {
        return false;
    }
    // The size before the push is the index that the new sound will get. A fresh bank holds just
    // the null entry, so its first sound gets id 1. TryAdd leaves a name that is already taken on
    // its old id.
    if (!m_soundFXBankName.TryAdd(sfx->sfxName, static_cast<int32_t>(m_soundFXBank.size()))) {
        if (enableOverwrite) {
            // The new definition takes over the old id, so ids that callers have kept now lead to
            // it. Those who hold the old pointer keep the old definition.
            m_soundFXBank.at(m_soundFXBankName[sfx->sfxName]) = sfx;
            return true;
        }
        ULogFile::sharedInstance().Log("SoundFX is ready exist! : {0}, please delete it.", sfx->sfxName);
    }
    // Reached for a new name, and also for a duplicate without overwrite. If ids 1 and 2 both
    // carry the same name, the name still leads to 1, and a later overwrite replaces only 1.
    m_soundFXBank.push_back(sfx);
    return true;
}

Shared<UniSoundFX> GESoundFXBank::GetSoundFX(int32_t id) const
{
    // Id 0 is what a failed name lookup returns, so its result can be passed in unchecked and
    // gives null.
    return id > 0 && id < std::ssize(m_soundFXBank) ? m_soundFXBank[id] : nullptr;
}

int32_t GESoundFXBank::GetSoundFXID(std::string_view sfxName) const
{
    // The variant is put in front of the name: variant "jp_" and name "hit" look up "jp_hit"
    // first. This const method rewrites m_variantName on such a lookup, so calls from several
    // threads must not overlap.
    if (const std::string& variant = GlobalStatus::curSFXNameVariant(); !variant.empty()) {
        if (const int32_t* id = m_soundFXBankName.Find(m_variantName.assign(variant).append(sfxName))) {
            return *id;
        }
    }
    return m_soundFXBankName.GetValueOrDefault(sfxName);
}

std::vector<std::string> GESoundFXBank::GetAllHandleName() const
{
    std::vector<std::string> names;
    // The list can be shorter than the bank, because a sound that was added under a taken name has
    // no entry of its own here.
    for (const auto& [name, id] : m_soundFXBankName) {
        names.push_back(name);
    }
    return names;
}

Shared<UniSoundFX> GESoundFXBank::ReadSound(const XmlElement& element, std::string_view folder)
{
    Shared<UniSoundFX> sfx = MakeShared<UniSoundFX>();
    sfx->sfxName = element.Attribute("SFXName").value_or("");
    if (sfx->sfxName.empty()) {
        ULogFile::sharedInstance().LogError("A sound without SFXName is left out of the sound list.");
        return nullptr;
    }
    int32_t sampleNum = 0;
    TryParseValue(element, "SampleNum", sampleNum);
    TryParseValue(element, "MixType", sfx->mixType);
    TryParseValue(element, "SoundType", sfx->soundType);
    ReadDistances(element, *sfx);

    // The limit counts child elements, not good samples: with twelve children and one bad among
    // the first ten, nine samples remain. UniSoundFX draws from an array of this fixed size, so
    // more samples would not fit its choice.
    for (size_t i = 0; i < std::min(element.children.size(), UniSoundFX::SFXSampleMaxNum); ++i) {
        if (std::optional<UniSoundFX::SampleInfo> sample = ReadSample(element.children[i], folder)) {
            sfx->samples.push_back(std::move(*sample));
        }
    }
    // Sounds from a list therefore have at least one sample, and nextChoose, which starts at 0,
    // points at a real one.
    if (sfx->samples.empty()) {
        return nullptr;
    }
    // SampleNum is only a cross-check. A mismatch is logged and the samples that were read are
    // kept; 0 or an absent attribute skips the check.
    if (sampleNum > 0 && sampleNum != std::ssize(sfx->samples)) {
        ULogFile::sharedInstance().Log("GESoundFXBank::loadSoundFXFile {0}: sfx->sampleNum[{1}] != sampleNum[{2}] \n",
                                       sfx->sfxName, sampleNum, sfx->samples.size());
    }
    return sfx;
}

std::optional<UniSoundFX::SampleInfo> GESoundFXBank::ReadSample(const XmlElement& element, std::string_view folder)
{
    const std::string_view name = element.Attribute("FileName").value_or("");
    // Such names are already complete paths. Otherwise folder "Assets/Foo" and name
    // "Sound/hit.wav" give "Assets/Foo/Sound/hit.wav".
    const bool standsAlone = folder == kResourcesFolder || name.starts_with("Default");
    const std::string path = standsAlone ? std::string(name) : StringUtils::FormatFast("{0}/{1}", folder, name);
    // The folder rule is tested on the name as the list writes it, and the relative-name rule on
    // the joined path, so a bad folder is caught as well.
    if (!IsInSoundFolder(name) || !Files::IsSafeRelativeName(path)) {
        ULogFile::sharedInstance().LogError("Invalid sound file path: {0}", name);
        return std::nullopt;
    }

    // The true asks for onlyInfo: the buffer learns its path and type but reads no audio, which
    // keeps loading a long list cheap.
    UniSoundFX::SampleInfo sample{.buffer = m_soundBank.AddSound(path, true)};
    if (!sample.buffer) {
        ULogFile::sharedInstance().LogError("file not found! --> {0}", path);
        return std::nullopt;
    }
    // The fields already hold the defaults of SampleInfo, so a sample without a Probability
    // attribute weighs 100.
    TryParseValue(element, "PlayType", sample.playType);
    TryParseValue(element, "Volume", sample.volume);
    TryParseValue(element, "Pan", sample.pan);
    TryParseValue(element, "Priority", sample.priority);
    TryParseValue(element, "Probability", sample.probability);
    TryParseValue(element, "Length", sample.length);
    return sample;
}

} // namespace OrvenKit
