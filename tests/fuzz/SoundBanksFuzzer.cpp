// Reads the input as the sound banks' description and as the table of vibration waveforms, both hand-edited lenient
// JSON, and looks up every event and bank that was read in every language.

#include "engine/core/Bytes.h"
#include "engine/platform/Files.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/core/sound/SoundWaveformBank.h"
#include "kit/core/sound/banks/SoundBanksInfo.h"
#include "support/engine/TestRun.h"

#include <cstdlib>
#include <filesystem>

using namespace OrvenKit;
using OrvenKit::AudioSystem::Language;
using OrvenKit::AudioSystem::SoundBank;
using OrvenKit::AudioSystem::SoundBanksInfo;
using OrvenKit::AudioSystem::StreamedFile;

namespace {

constexpr Language kLanguages[] = {Language::NotSet, Language::SFX, Language::CHS, Language::US, Language::JPN};
constexpr int32_t kEveryVoice = 7;
/// Enough names to reach whatever a short input holds.
constexpr size_t kMostNames = 64;

// Looks up by name what the description itself lists, so the calls reach entries that were read
// and not only misses. Most results are dropped, since returning at all is the test; two promises
// are checked on the way.
void WalkBanks(const SoundBanksInfo& info)
{
    std::vector<std::string> events;
    info.GetAllEventNames(events);
    // Each name is looked up in five languages, so a long list is cut to 64 names. Taking the
    // smaller count keeps a short list from being padded with empty names.
    events.resize(std::min(events.size(), kMostNames));
    for (const std::string& name : events) {
        for (const Language language : kLanguages) {
            Shared<OrvenKit::AudioSystem::Event> event;
            // Not finding the event in a language is a fair answer, but a lookup that reports
            // success must have filled it in.
            if (info.TryGetEventByName(name, event, language) && event == nullptr) {
                std::abort();
            }
            double length = 0;
            info.TryGetEventLengthByNameAndLanguageName(name, length, language);
            std::pair<float, float> range;
            info.GetEventDurationRange(name, range, language);
        }
        info.IsInfiniteEvent(name);
        std::string guidName;
        // The GUID found by name is the key of the way back, whatever it turned out to be.
        info.TryGetEventNameByGUID(info.GetGuidFromEvent(name), guidName);
        info.GetBankNameFromEvent(name);
        info.GetBankNameFromState(name);
        for (const bool withSFX : {false, true}) {
            std::vector<std::string> paths;
            std::vector<Language> languages;
            info.GetDependencies(name, &paths, kEveryVoice, withSFX, &languages);
            // The two lists are filled side by side, one language for each path, so their lengths
            // must agree with and without the effects.
            if (paths.size() != languages.size()) {
                std::abort();
            }
        }
    }
    std::vector<std::string> banks;
    info.GetAllBankNames(banks);
    banks.resize(std::min(banks.size(), kMostNames));
    for (const std::string& name : banks) {
        for (const Language language : kLanguages) {
            Shared<SoundBank> bank;
            if (info.TryGetBankByName(name, bank, language)) {
                // The path needs a bank to dereference, so it is asked for only after a lookup
                // that succeeded.
                SoundBanksInfo::GetSoundBankFilePath(*bank);
            }
            info.IsBankValid(name, language);
        }
    }
    for (const Shared<StreamedFile>& file : info.StreamedFiles()) {
        SoundBanksInfo::GetStreamFilePath(*file);
    }
}

// Puts the text where Reload looks for it, then checks the table against itself: the count
// returned is the number of waveforms held, and each of them can be found by its name.
void ReadWaveforms(std::string_view text)
{
    // Worked out once, at the first input, by when the caller's TestRun exists.
    static const std::string file =
        ProjectPath::persistentDataPath_StreamingAssets() + "/" + std::string(SoundWaveformBank::FileName);
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    Engine::Files::WriteText(file, text);
    SoundWaveformBank::Data data;
    const int32_t count = SoundWaveformBank::Reload(data, false);
    if (count != std::ssize(data.waveforms)) {
        std::abort();
    }
    for (const Shared<const SoundWaveformBank::Waveform>& waveform : data.waveforms) {
        Shared<const SoundWaveformBank::Waveform> found;
        // Being found is enough. The result is not compared with the waveform, as two entries of
        // the input may share a name.
        if (!data.TryGet(waveform->name, found)) {
            std::abort();
        }
        waveform->ValueToJSONArray();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // One run serves all inputs, so its log is emptied each time and does not grow with them.
    static Testing::TestRun run;
    run.log.Clear();
    const std::string_view text = Engine::AsText({data, size});
    int64_t written = 0;
    // A description that is refused gives null, and the waveforms are still read from the same
    // text.
    if (const auto info = SoundBanksInfo::CreateFromFile(run.folder.Write("SoundbanksInfo.json", text), written)) {
        WalkBanks(*info);
    }
    ReadWaveforms(text);
    return 0;
}
