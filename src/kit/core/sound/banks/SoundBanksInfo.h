#pragma once

#include "engine/core/DeviceProfile.h"
#include "engine/core/Shared.h"
#include "kit/base/Kit.h"
#include "kit/base/collections/Dictionary.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {
class Value;
}

/// The description that the audio middleware writes beside its sound banks, "SoundbanksInfo.json": which banks exist
/// in which language, the events each holds, the media they play, and the switches and states they use. It names
/// files; it plays nothing. Main thread only.
namespace OrvenKit::AudioSystem {

enum class Language : int32_t { NotSet = 0, SFX = 1, CHS = 2, US = 3, JPN = 4 };
inline constexpr int32_t kLanguageCount = 5;

/// The bit of a voice language L is 1 << (L - 2).
enum class LanguageMask : int32_t { CHS = 1, US = 2, JPN = 4 };

enum class DurationType : int32_t { OneShot = 0, Infinite = 1 };

inline constexpr std::string_view DEFAULT_LANGUAGE = "Japanese(JPN)";
inline constexpr Language DEFAULT_LANGUAGE_ID = Language::JPN;
inline constexpr uint32_t INVALID_UNIQUE_ID = 0;

struct SoundBank;
struct Event;
struct StateGroup;
struct SwitchGroup;

/// Records of one id or name in several languages are chained by `next`, in file order.
struct StreamedFile {
    uint32_t Id = 0;
    std::string Language;
    AudioSystem::Language LanguageId = AudioSystem::Language::NotSet;
    Shared<StreamedFile> next;
};

struct MemoryFile {
    uint32_t Id = 0;
    AudioSystem::Language Language = AudioSystem::Language::NotSet;
    Weak<SoundBank> bank;
    Shared<MemoryFile> next;

    AudioSystem::Language language() const;
};

struct SwitchContainer {
    std::string SwitchValue;
    std::vector<uint32_t> Medias;
    Weak<SoundBank> bank;

    AudioSystem::Language language() const;
};

struct Event {
    uint32_t Id = 0;
    std::string Name;
    std::string GUID;
    AudioSystem::DurationType DurationType = AudioSystem::DurationType::OneShot;
    double MaxAttenuation = 0;
    double DurationMin = 0;
    double DurationMax = 0;
    std::vector<Shared<MemoryFile>> IncludedMemoryFiles;
    std::string DefaultSwitchValue;
    std::vector<Shared<SwitchContainer>> SwitchContainers;
    std::vector<Shared<StreamedFile>> ReferencedStreamedFiles;
    std::vector<uint32_t> ActionPostEvent;
    std::vector<uint32_t> ActionSetState;
    Shared<Event> next;
    Weak<SoundBank> bank;

    AudioSystem::Language language() const;
};

struct State {
    uint32_t Id = 0;
    std::string Name;
    std::string GUID;
    Shared<State> next;
    Weak<StateGroup> group;

    Shared<SoundBank> bank() const;
    AudioSystem::Language language() const;
};

struct StateGroup {
    uint32_t Id = 0;
    std::string Name;
    std::string GUID;
    std::vector<Shared<State>> States;
    Shared<StateGroup> next;
    Weak<SoundBank> bank;

    AudioSystem::Language language() const;
};

struct Switch {
    uint32_t Id = 0;
    std::string Name;
    std::string GUID;
    std::string ObjectPath;
    Shared<Switch> next;
    Weak<SwitchGroup> group;
};

struct SwitchGroup {
    uint32_t Id = 0;
    std::string Name;
    std::string GUID;
    std::vector<Shared<Switch>> Switches;
    Weak<SoundBank> bank;

    AudioSystem::Language language() const;
};

struct SoundBank {
    AudioSystem::Language Language = AudioSystem::Language::NotSet;
    std::string ShortName;
    std::vector<Shared<Event>> IncludedEvents;
    std::vector<Shared<StateGroup>> StateGroups;
    std::vector<Shared<State>> States;
    /// A switch group is reachable only through its switches; the bank keeps it alive.
    std::vector<Shared<SwitchGroup>> SwitchGroups;
    Shared<SoundBank> next;
};

class SoundBanksInfo {
public:
    /// The current voice language and its name. Empty unless the game sets it: the search orders then leave it out.
    static std::function<std::pair<Language, std::string>()> GetCurrentLanguageAPI;
    /// When false, `Reload` keeps an instance that exists.
    static bool ForceReloadForEditor;

    /// Loads from `GetRootFilePath()` on first use. Never null: an empty instance stands in when loading failed.
    static SoundBanksInfo& sharedInstance();
    static bool valid();
    /// True when a file was loaded. A failed reload keeps the instance there was.
    static bool Reload(std::string_view path = {});
    /// Null when the file is missing, does not parse or lacks what it must hold. `lastWriteTime` is the file's
    /// last write in UTC, in 100 ns since 1601, or -1.
    static std::unique_ptr<SoundBanksInfo> CreateFromFile(std::string_view filePath, int64_t& lastWriteTime);

    /// The bank folder; empty for a platform that has none. An empty `dataPath` is the asset root.
    static std::string GetRootPath(Engine::Platform platform, bool isEditor, std::string_view dataPath);
    static std::string GetRootPath();
    static std::string GetRootFilePath();
    /// Relative to the bank folder; empty for a language without files.
    static std::string GetSoundBankFilePath(const SoundBank& bank);
    static std::string GetStreamFilePath(const StreamedFile& file);

    /// Appends the languages to try, in order.
    static void GetLanguageSearchOrderList(Language language, std::vector<Language>& list);
    static bool CheckLanguageMask(Language language, int32_t mask, bool withSFX);
    static bool TryParse_Language(std::string_view text, Language& language);
    static std::string ToLanguageFullName(Language language);
    /// Every digit anywhere is taken and everything else skipped; only the empty text fails.
    static bool uint_TryParse(std::string_view text, uint32_t& value);
    /// A minus anywhere negates the whole; a point starts the fraction again; other characters are skipped.
    static bool double_TryParse(std::string_view text, double& value);
    /// An unknown or absent text is `SFX`.
    static bool Language_TryParseFromJSON(const Engine::Value& json, std::string_view field, Language& language);
    static bool Language_TryParseFromJSON(const Engine::Value& json, std::string_view field, Language& language,
                                          std::string& languageName);

    SoundBanksInfo();
    ~SoundBanksInfo();
    SoundBanksInfo(const SoundBanksInfo&) = delete;
    SoundBanksInfo& operator=(const SoundBanksInfo&) = delete;

    bool TryGetEventByName(std::string_view eventName, Shared<Event>& eventInfo,
                           Language language = Language::NotSet) const;
    bool TryGetEventByGUID(std::string_view guid, Shared<Event>& eventInfo, Language language = Language::NotSet) const;
    /// GUIDs match exactly as the file writes them, braces and letter case included.
    bool TryGetEventNameByGUID(std::string_view guid, std::string& eventName) const;
    bool HasEvent(std::string_view eventName) const;
    bool IsInfiniteEvent(std::string_view eventName) const;
    /// `length` is -1 when none.
    bool TryGetEventLengthByNameAndLanguageName(std::string_view eventName, double& length,
                                                Language language = Language::NotSet) const;
    /// Of the first one-shot variant; (0, 0) when none.
    bool GetEventDurationRange(std::string_view eventName, std::pair<float, float>& range,
                               Language language = Language::NotSet) const;
    std::string GetBankNameFromEvent(std::string_view eventName) const;
    std::string GetGuidFromEvent(std::string_view eventName) const;
    std::string GetBankNameFromState(std::string_view stateName) const;
    bool IsBankValid(std::string_view bankName) const;
    bool IsBankValid(std::string_view bankName, Language language) const;
    bool TryGetFirstBankByName(std::string_view bankName, Shared<SoundBank>& bankInfo) const;
    /// The first bank of the chain, in file order, whose language is anywhere in the search order.
    bool TryGetBankByName(std::string_view bankName, Shared<SoundBank>& bankInfo,
                          Language language = Language::NotSet) const;
    /// Clears and fills the list.
    std::vector<std::string>& GetAllEventNames(std::vector<std::string>& list) const;
    std::vector<std::string>& GetAllBankNames(std::vector<std::string>& list) const;
    /// The bank files, then the stream files, that an event and the events it posts need, for the voice languages of
    /// `mask` (and the neutral ones with `withSFX`). Dangling references are reported and passed over.
    void GetDependencies(std::string_view eventName, std::vector<std::string>* outPathList, int32_t mask, bool withSFX,
                         std::vector<Language>* outPathLanguageList = nullptr) const;

    const std::vector<Shared<StreamedFile>>& StreamedFiles() const { return m_streamedFiles; }
    const std::vector<Shared<SoundBank>>& SoundBanks() const { return m_soundBanks; }

private:
    struct Loader;

    /// Creates a record once per language and key. False when the key was there: `obj` is that record.
    template <class T>
    bool AddObjectWithGUID(Language language, const std::string& guid, Shared<T>& obj, bool create);
    template <class T>
    bool AddObjectWithId(Language language, uint32_t id, Shared<T>& obj, bool create);
    template <class T, class Table, class Key>
    static bool AddObject(Table& table, const Key& key, Shared<T>& obj, bool create);
    void BuildLuts();

    /// Walks the chain from `first` in the search order of `language`; `oneShotOnly` passes over infinite variants.
    Shared<Event> FindVariant(const Shared<Event>& first, Language language, bool oneShotOnly = false) const;
    Shared<Event> FirstEventByName(std::string_view eventName) const;
    /// Adds the bank that owns the switch or state of `guid`, or reports `what`.
    void AddBankOfSwitchValue(const std::string& guid, std::string_view what,
                              std::vector<std::string>& bankNames) const;

    std::vector<Shared<StreamedFile>> m_streamedFiles;
    std::vector<Shared<SoundBank>> m_soundBanks;
    Dictionary<std::string, Shared<Event>> m_eventNameLut;
    Dictionary<std::string, Shared<Event>> m_eventGUIDLut;
    Dictionary<uint32_t, Shared<Event>> m_eventIdLut;
    Dictionary<std::string, Shared<SoundBank>> m_bankNameLut;
    /// A record of any kind, with the tag of its kind.
    struct Registered {
        std::shared_ptr<void> record;
        const void* kind = nullptr;
    };
    std::array<Dictionary<std::string, Registered>, kLanguageCount> m_objectGUIDLuts;
    std::array<Dictionary<uint32_t, Registered>, kLanguageCount> m_objectIdLuts;
    Dictionary<uint32_t, Shared<StreamedFile>> m_streamedFileIdLut;
    Dictionary<uint32_t, Shared<MemoryFile>> m_memoryFileIdLut;
    Dictionary<std::string, Shared<Switch>> m_switchGUIDLut;
    Dictionary<std::string, Shared<StateGroup>> m_stateGroupGUIDLut;
    Dictionary<std::string, Shared<State>> m_stateGUIDLut;
    Dictionary<uint32_t, Shared<State>> m_stateIdLut;
    Dictionary<std::string, Shared<State>> m_stateNameLut;

    /// Working lists of the queries, kept so that they allocate nothing once warm.
    mutable std::vector<Language> m_searchOrder;
    struct DependencyWalk {
        std::vector<std::string> stack;
        std::vector<std::string> visited;
        std::vector<std::string> bankNames;
        std::vector<Shared<StreamedFile>> streams;
    };
    mutable DependencyWalk m_walk;
};

} // namespace OrvenKit::AudioSystem
