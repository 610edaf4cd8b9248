#include "kit/core/sound/banks/SoundBanksInfo.h"

#include "engine/core/Application.h"
#include "engine/core/Text.h"
#include "engine/core/Value.h"
#include "engine/platform/Json.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/files/ProjectPath.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace OrvenKit::AudioSystem {

using Engine::Value;

namespace {

constexpr std::array<std::pair<Language, std::string_view>, kLanguageCount> kLanguageNames{{
    {Language::NotSet, "NotSet"},
    {Language::SFX, "SFX"},
    {Language::CHS, "Chinese(CHS)"},
    {Language::US, "English(US)"},
    {Language::JPN, "Japanese(JPN)"},
}};

/// What a load cannot go on without.
struct MalformedInfo : std::runtime_error {
    using runtime_error::runtime_error;
};

/// The index of a language in the per-language tables; values outside the enumeration share none.
size_t Slot(Language language)
{
    const auto index = static_cast<size_t>(language);
    if (index >= kLanguageCount) {
        throw std::out_of_range("SoundBanksInfo: no table for this language");
    }
    return index;
}

/// The text of a member. Numbers are taken as their digits too; an absent member is empty.
std::string TextOf(const Value& json, std::string_view field)
{
    const Value* member = json.isMap() ? json.Find(field) : nullptr;
    if (member == nullptr || member->isNull()) {
        return {};
    }
    if (member->isString()) {
        return member->AsString();
    }
    return member->ToString();
}

/// The elements of a member that is an array with at least one element.
const Value::List* NonEmptyArray(const Value& json, std::string_view field)
{
    const Value* member = json.Find(field);
    return member != nullptr && member->isList() && member->size() > 0 ? &member->AsList() : nullptr;
}

uint32_t RequiredId(const Value& json)
{
    uint32_t id = 0;
    if (json.Find("Id") == nullptr || !SoundBanksInfo::uint_TryParse(TextOf(json, "Id"), id)) {
        throw MalformedInfo("a record without its Id");
    }
    return id;
}

uint32_t OptionalId(const Value& json, bool& present)
{
    uint32_t id = 0;
    const std::string text = TextOf(json, "Id");
    present = !text.empty();
    SoundBanksInfo::uint_TryParse(text, id);
    return id;
}

double Decimal(const Value& json, std::string_view field)
{
    double value = 0;
    SoundBanksInfo::double_TryParse(TextOf(json, field), value);
    return value;
}

/// Appends `record` at the end of the chain of `key`, or starts the chain.
template <class Lut, class Key, class T>
void Link(Lut& lut, const Key& key, const Shared<T>& record)
{
    Shared<T>* head = lut.Find(key);
    if (head == nullptr) {
        lut.Add(key, record);
        return;
    }
    T* last = head->get();
    while (last->next) {
        last = last->next.get();
    }
    last->next = record;
}

template <class T>
const void* TypeTag()
{
    static const char tag = 0;
    return &tag;
}

Language LanguageOf(const Weak<SoundBank>& bank)
{
    const Shared<SoundBank> owner = bank.Lock();
    return owner ? owner->Language : Language::NotSet;
}

bool HasUtcFileTime(const std::filesystem::path& path, int64_t& fileTime)
{
    std::error_code error;
    const auto written = std::filesystem::last_write_time(path, error);
    if (error) {
        return false;
    }
    using namespace std::chrono;
    const auto sinceEpoch =
        duration_cast<duration<int64_t, std::ratio<1, 10'000'000>>>(file_clock::to_sys(written).time_since_epoch());
    constexpr int64_t kFrom1601To1970 = 116'444'736'000'000'000;
    fileTime = sinceEpoch.count() + kFrom1601To1970;
    return true;
}

struct SharedSlot {
    std::unique_ptr<SoundBanksInfo> instance;
    std::string soundBankFilePath;
    int64_t lastFileVersion = -1;
};

SharedSlot& SharedState()
{
    static SharedSlot state;
    return state;
}

} // namespace

std::function<std::pair<Language, std::string>()> SoundBanksInfo::GetCurrentLanguageAPI;
bool SoundBanksInfo::ForceReloadForEditor = true;

Language MemoryFile::language() const
{
    return LanguageOf(bank);
}

Language SwitchContainer::language() const
{
    return LanguageOf(bank);
}

Language Event::language() const
{
    return LanguageOf(bank);
}

Shared<SoundBank> State::bank() const
{
    const Shared<StateGroup> owner = group.Lock();
    return owner ? owner->bank.Lock() : nullptr;
}

Language State::language() const
{
    const Shared<SoundBank> owner = bank();
    return owner ? owner->Language : Language::NotSet;
}

Language StateGroup::language() const
{
    return LanguageOf(bank);
}

Language SwitchGroup::language() const
{
    return LanguageOf(bank);
}

// -- Shared instance ---------------------------------------------------------------------------------------------

SoundBanksInfo& SoundBanksInfo::sharedInstance()
{
    if (!SharedState().instance) {
        Reload();
    }
    return *SharedState().instance;
}

bool SoundBanksInfo::valid()
{
    return SharedState().instance != nullptr;
}

bool SoundBanksInfo::Reload(std::string_view path)
{
    SharedSlot& state = SharedState();
    if (!ForceReloadForEditor && state.instance) {
        return true;
    }
    const std::string filePath = path.empty() ? GetRootFilePath() : std::string(path);
    int64_t lastWriteTime = -1;
    std::unique_ptr<SoundBanksInfo> loaded = CreateFromFile(filePath, lastWriteTime);
    if (!loaded) {
        if (!state.instance) {
            state.instance = std::make_unique<SoundBanksInfo>();
        }
        return false;
    }
    state.instance = std::move(loaded);
    state.soundBankFilePath = filePath;
    state.lastFileVersion = lastWriteTime;
    return true;
}

// -- Loading -----------------------------------------------------------------------------------------------------

struct SoundBanksInfo::Loader {
    SoundBanksInfo& info;

    void StreamedFiles(const Value& root)
    {
        const Value::List* files = NonEmptyArray(root, "StreamedFiles");
        if (files == nullptr) {
            return;
        }
        for (const Value& element : *files) {
            if (!element.isMap()) {
                continue;
            }
            auto file = MakeShared<StreamedFile>();
            file->Id = RequiredId(element);
            Language_TryParseFromJSON(element, "Language", file->LanguageId, file->Language);
            Link(info.m_streamedFileIdLut, file->Id, file);
            info.m_streamedFiles.push_back(file);
        }
    }

    void Bank(const Value& element)
    {
        auto bank = MakeShared<SoundBank>();
        Language_TryParseFromJSON(element, "Language", bank->Language);
        bank->ShortName = TextOf(element, "ShortName");
        Events(element, bank);
        StateGroups(element, bank);
        SwitchGroups(element, bank);
        info.m_soundBanks.push_back(bank);
    }

    void Events(const Value& element, const Shared<SoundBank>& bank)
    {
        const Value::List* events = NonEmptyArray(element, "IncludedEvents");
        if (events == nullptr) {
            return;
        }
        for (const Value& item : *events) {
            if (!item.isMap()) {
                continue;
            }
            const std::string guid = TextOf(item, "GUID");
            const uint32_t id = RequiredId(item);
            Shared<Event> event;
            if (!info.AddObjectWithGUID(bank->Language, guid, event, true)) {
                continue;
            }
            event->Id = id;
            event->GUID = guid;
            event->bank = bank;
            bank->IncludedEvents.push_back(event);
            event->Name = TextOf(item, "Name");
            event->DurationType = Text::EqualsIgnoreCase(TextOf(item, "DurationType"), "Infinite")
                                      ? DurationType::Infinite
                                      : DurationType::OneShot;
            event->MaxAttenuation = Decimal(item, "MaxAttenuation");
            event->DurationMin = Decimal(item, "DurationMin");
            event->DurationMax = Decimal(item, "DurationMax");
            ReferencedStreams(item, *event);
            event->ActionPostEvent = Ids(item, "ActionPostEvent");
            event->ActionSetState = Ids(item, "ActionSetState");
            MemoryFiles(item, bank, *event);
            event->DefaultSwitchValue = TextOf(item, "DefaultSwitchValue");
            SwitchContainers(item, bank, *event);
        }
    }

    void ReferencedStreams(const Value& item, Event& event)
    {
        const Value::List* streams = NonEmptyArray(item, "ReferencedStreamedFiles");
        if (streams == nullptr) {
            return;
        }
        for (const Value& stream : *streams) {
            bool present = false;
            const uint32_t id = stream.isMap() ? OptionalId(stream, present) : 0;
            if (!present) {
                continue;
            }
            Language language = Language::SFX;
            Language_TryParseFromJSON(stream, "Language", language);
            const Shared<StreamedFile>* head = info.m_streamedFileIdLut.Find(id);
            for (Shared<StreamedFile> file = head != nullptr ? *head : nullptr; file; file = file->next) {
                if (file->LanguageId == language) {
                    event.ReferencedStreamedFiles.push_back(file);
                    break;
                }
            }
        }
    }

    static std::vector<uint32_t> Ids(const Value& item, std::string_view field)
    {
        std::vector<uint32_t> ids;
        if (const Value::List* list = NonEmptyArray(item, field)) {
            for (const Value& entry : *list) {
                bool present = false;
                const uint32_t id = entry.isMap() ? OptionalId(entry, present) : 0;
                if (present) {
                    ids.push_back(id);
                }
            }
        }
        return ids;
    }

    void MemoryFiles(const Value& item, const Shared<SoundBank>& bank, Event& event)
    {
        const Value::List* files = NonEmptyArray(item, "IncludedMemoryFiles");
        if (files == nullptr) {
            return;
        }
        for (const Value& entry : *files) {
            if (!entry.isMap()) {
                continue;
            }
            auto file = MakeShared<MemoryFile>();
            file->bank = bank;
            file->Id = RequiredId(entry);
            event.IncludedMemoryFiles.push_back(file);
            Link(info.m_memoryFileIdLut, file->Id, file);
            Shared<MemoryFile> unused;
            info.AddObjectWithId(bank->Language, file->Id, unused, false);
        }
    }

    static void SwitchContainers(const Value& item, const Shared<SoundBank>& bank, Event& event)
    {
        const Value::List* containers = NonEmptyArray(item, "SwitchContainers");
        if (containers == nullptr) {
            return;
        }
        for (const Value& entry : *containers) {
            if (!entry.isMap()) {
                continue;
            }
            auto container = MakeShared<SwitchContainer>();
            container->bank = bank;
            event.SwitchContainers.push_back(container);
            container->SwitchValue = TextOf(entry, "SwitchValue");
            if (const Value::List* medias = NonEmptyArray(entry, "Media")) {
                for (const Value& media : *medias) {
                    if (media.isMap()) {
                        container->Medias.push_back(RequiredId(media));
                    }
                }
            }
        }
    }

    void StateGroups(const Value& element, const Shared<SoundBank>& bank)
    {
        const Value::List* groups = NonEmptyArray(element, "StateGroups");
        if (groups == nullptr) {
            return;
        }
        for (const Value& entry : *groups) {
            if (!entry.isMap()) {
                continue;
            }
            auto group = MakeShared<StateGroup>();
            group->bank = bank;
            group->GUID = TextOf(entry, "GUID");
            if (const Value::List* states = NonEmptyArray(entry, "States")) {
                Link(info.m_stateGroupGUIDLut, group->GUID, group);
                group->Id = RequiredId(entry);
                group->Name = TextOf(entry, "Name");
                for (const Value& stateEntry : *states) {
                    if (!stateEntry.isMap()) {
                        continue;
                    }
                    auto state = MakeShared<State>();
                    state->group = group;
                    state->Id = RequiredId(stateEntry);
                    state->Name = TextOf(stateEntry, "Name");
                    state->GUID = TextOf(stateEntry, "GUID");
                    group->States.push_back(state);
                    Link(info.m_stateGUIDLut, state->GUID, state);
                }
            }
            bank->StateGroups.push_back(group);
        }
    }

    void SwitchGroups(const Value& element, const Shared<SoundBank>& bank)
    {
        const Value::List* groups = NonEmptyArray(element, "SwitchGroups");
        if (groups == nullptr) {
            return;
        }
        for (const Value& entry : *groups) {
            if (!entry.isMap()) {
                continue;
            }
            auto group = MakeShared<SwitchGroup>();
            group->bank = bank;
            group->Id = RequiredId(entry);
            group->Name = TextOf(entry, "Name");
            group->GUID = TextOf(entry, "GUID");
            bank->SwitchGroups.push_back(group);
            const Value::List* switches = NonEmptyArray(entry, "Switches");
            if (switches == nullptr) {
                continue;
            }
            for (const Value& switchEntry : *switches) {
                if (!switchEntry.isMap()) {
                    continue;
                }
                const std::string guid = TextOf(switchEntry, "GUID");
                Shared<Switch> item;
                if (!info.AddObjectWithGUID(bank->Language, guid, item, true)) {
                    continue;
                }
                item->group = group;
                item->GUID = guid;
                item->Id = RequiredId(switchEntry);
                item->Name = TextOf(switchEntry, "Name");
                item->ObjectPath = TextOf(switchEntry, "ObjectPath");
                group->Switches.push_back(item);
                Link(info.m_switchGUIDLut, guid, item);
            }
        }
    }
};

std::unique_ptr<SoundBanksInfo> SoundBanksInfo::CreateFromFile(std::string_view filePath, int64_t& lastWriteTime)
{
    lastWriteTime = -1;
    std::error_code error;
    const std::filesystem::path path{std::string(filePath)};
    if (filePath.empty() || !std::filesystem::is_regular_file(path, error)) {
        ULogFile::sharedInstance().LogError("Load SoundBanksInfo failed: '{0}', exists = {1}", std::string(filePath),
                                            false);
        return nullptr;
    }
    ULogFile::sharedInstance().Log("Load SoundBanksInfo: '{0}'", std::string(filePath));
    HasUtcFileTime(path, lastWriteTime);

    std::ifstream stream(path, std::ios::binary);
    std::stringstream text;
    text << stream.rdbuf();
    const std::optional<Value> json = Engine::Json::TryParse(text.str());
    const Value* root = json && json->isMap() ? json->Find("SoundBanksInfo") : nullptr;
    if (root == nullptr || !root->isMap()) {
        return nullptr;
    }
    auto info = std::make_unique<SoundBanksInfo>();
    try {
        Loader loader{*info};
        loader.StreamedFiles(*root);
        const Value::List* banks = NonEmptyArray(*root, "SoundBanks");
        if (banks == nullptr) {
            return nullptr;
        }
        for (const Value& element : *banks) {
            if (element.isMap()) {
                loader.Bank(element);
            }
        }
    } catch (const MalformedInfo&) {
        return nullptr;
    }
    info->BuildLuts();
    return info;
}

SoundBanksInfo::SoundBanksInfo() = default;
SoundBanksInfo::~SoundBanksInfo() = default;

template <class T, class Table, class Key>
bool SoundBanksInfo::AddObject(Table& table, const Key& key, Shared<T>& obj, bool create)
{
    if (const Registered* found = table.Find(key)) {
        // A record of another kind under the same key is not ours.
        obj = found->kind == TypeTag<T>() ? Shared<T>(std::static_pointer_cast<T>(found->record)) : nullptr;
        return false;
    }
    obj = create ? MakeShared<T>() : nullptr;
    if (obj) {
        table.Add(key, Registered{obj, TypeTag<T>()});
    }
    return true;
}

template <class T>
bool SoundBanksInfo::AddObjectWithGUID(Language language, const std::string& guid, Shared<T>& obj, bool create)
{
    return AddObject(m_objectGUIDLuts[Slot(language)], guid, obj, create);
}

template <class T>
bool SoundBanksInfo::AddObjectWithId(Language language, uint32_t id, Shared<T>& obj, bool create)
{
    return AddObject(m_objectIdLuts[Slot(language)], id, obj, create);
}

void SoundBanksInfo::BuildLuts()
{
    m_eventNameLut.Clear();
    m_eventGUIDLut.Clear();
    m_eventIdLut.Clear();
    m_bankNameLut.Clear();
    m_stateNameLut.Clear();
    m_stateIdLut.Clear();
    for (const auto& [guid, state] : m_stateGUIDLut) {
        if (state) {
            m_stateNameLut.Set(state->Name, state);
            m_stateIdLut.Set(state->Id, state);
        }
    }
    for (const Shared<SoundBank>& bank : m_soundBanks) {
        Link(m_bankNameLut, bank->ShortName, bank);
        for (const Shared<Event>& event : bank->IncludedEvents) {
            if (event->next) {
                continue;
            }
            if (m_eventNameLut.ContainsKey(event->Name)) {
                Link(m_eventNameLut, event->Name, event);
            } else {
                m_eventNameLut.Add(event->Name, event);
                m_eventGUIDLut.Set(event->GUID, event);
                m_eventIdLut.Set(event->Id, event);
            }
        }
    }
}

// -- Paths and languages -----------------------------------------------------------------------------------------

std::string SoundBanksInfo::GetRootPath(Engine::Platform platform, bool isEditor, std::string_view dataPath)
{
    const std::string root = dataPath.empty() ? ProjectPath::GetAssetRoot() : std::string(dataPath);
    if (isEditor && (platform == Engine::Platform::MacOS || platform == Engine::Platform::Windows)) {
        std::error_code error;
        std::string project = Text::Replace(std::filesystem::current_path(error).string(), "\\", "/");
        if (std::filesystem::is_directory(project, error)) {
            project = Text::Replace(std::filesystem::absolute(project, error).string(), "\\", "/");
        }
        while (project.size() > 1 && project.back() == '/') {
            project.pop_back();
        }
        const std::string name = project.substr(project.find_last_of('/') + 1);
        const std::string_view folder = platform == Engine::Platform::MacOS ? "Mac" : "Windows";
        return project + "/" + name + "_Audio/GeneratedSoundBanks/" + std::string(folder);
    }
    switch (platform) {
    case Engine::Platform::Android:
        return root + "/Audio/GeneratedSoundBanks/Android";
    case Engine::Platform::IOS:
        return root + "/Audio/GeneratedSoundBanks/iOS";
    case Engine::Platform::MacOS:
        return root + "/Audio/GeneratedSoundBanks/Mac";
    case Engine::Platform::Windows:
        return root + "/Audio/GeneratedSoundBanks/Windows";
    default:
        return {};
    }
}

std::string SoundBanksInfo::GetRootPath()
{
    const Engine::DeviceProfile& profile = Engine::Application::profile();
    return GetRootPath(profile.platform, profile.isEditor, {});
}

std::string SoundBanksInfo::GetRootFilePath()
{
    return GetRootPath() + "/SoundbanksInfo.json";
}

std::string SoundBanksInfo::GetSoundBankFilePath(const SoundBank& bank)
{
    switch (bank.Language) {
    case Language::SFX:
        return bank.ShortName + ".bnk";
    case Language::CHS:
    case Language::US:
    case Language::JPN:
        return ToLanguageFullName(bank.Language) + "/" + bank.ShortName + ".bnk";
    default:
        return {};
    }
}

std::string SoundBanksInfo::GetStreamFilePath(const StreamedFile& file)
{
    switch (file.LanguageId) {
    case Language::SFX:
        return std::to_string(file.Id) + ".wem";
    case Language::CHS:
    case Language::US:
    case Language::JPN:
        return ToLanguageFullName(file.LanguageId) + "/" + std::to_string(file.Id) + ".wem";
    default:
        return {};
    }
}

void SoundBanksInfo::GetLanguageSearchOrderList(Language language, std::vector<Language>& list)
{
    if (language == Language::NotSet || language == Language::SFX) {
        list.push_back(Language::SFX);
        if (GetCurrentLanguageAPI) {
            const Language current = GetCurrentLanguageAPI().first;
            if (current != DEFAULT_LANGUAGE_ID) {
                list.push_back(current);
            }
        }
    } else if (language != DEFAULT_LANGUAGE_ID) {
        list.push_back(language);
    }
    list.push_back(DEFAULT_LANGUAGE_ID);
}

bool SoundBanksInfo::CheckLanguageMask(Language language, int32_t mask, bool withSFX)
{
    if (language == Language::NotSet || language == Language::SFX) {
        return withSFX;
    }
    const int32_t shift = static_cast<int32_t>(language) - 2;
    return shift >= 0 && shift < 31 && (mask & (1 << shift)) != 0;
}

bool SoundBanksInfo::TryParse_Language(std::string_view text, Language& language)
{
    for (const auto& [value, name] : kLanguageNames) {
        if (name == text) {
            language = value;
            return true;
        }
    }
    language = Language::NotSet;
    return false;
}

std::string SoundBanksInfo::ToLanguageFullName(Language language)
{
    for (const auto& [value, name] : kLanguageNames) {
        if (value == language) {
            return std::string(name);
        }
    }
    return {};
}

bool SoundBanksInfo::uint_TryParse(std::string_view text, uint32_t& value)
{
    value = 0;
    if (text.empty()) {
        return false;
    }
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            value = value * 10U + static_cast<uint32_t>(c - '0');
        }
    }
    return true;
}

bool SoundBanksInfo::double_TryParse(std::string_view text, double& value)
{
    value = 0;
    if (text.empty()) {
        return false;
    }
    bool negative = false;
    bool fraction = false;
    bool anyDigit = false;
    double factor = 0.1;
    for (const char c : text) {
        if (c == '-') {
            negative = true;
        } else if (c == '.') {
            fraction = true;
            factor = 0.1;
        } else if (c >= '0' && c <= '9') {
            const double digit = c - '0';
            anyDigit = true;
            if (fraction) {
                value += digit * factor;
                factor *= 0.1;
            } else {
                value = value * 10 + digit;
            }
        }
    }
    if (negative) {
        value = -value;
    }
    return anyDigit;
}

bool SoundBanksInfo::Language_TryParseFromJSON(const Value& json, std::string_view field, Language& language)
{
    std::string unused;
    return Language_TryParseFromJSON(json, field, language, unused);
}

bool SoundBanksInfo::Language_TryParseFromJSON(const Value& json, std::string_view field, Language& language,
                                               std::string& languageName)
{
    if (!TryParse_Language(TextOf(json, field), language) || language == Language::NotSet) {
        language = Language::SFX;
    }
    languageName = ToLanguageFullName(language);
    return true;
}

// -- Queries -----------------------------------------------------------------------------------------------------

Shared<Event> SoundBanksInfo::FirstEventByName(std::string_view eventName) const
{
    const Shared<Event>* found = eventName.empty() ? nullptr : m_eventNameLut.Find(eventName);
    return found != nullptr ? *found : nullptr;
}

Shared<Event> SoundBanksInfo::FindVariant(const Shared<Event>& first, Language language, bool oneShotOnly) const
{
    if (!first) {
        return nullptr;
    }
    m_searchOrder.clear();
    GetLanguageSearchOrderList(language, m_searchOrder);
    for (const Language wanted : m_searchOrder) {
        for (Shared<Event> event = first; event; event = event->next) {
            if (event->language() == wanted && (!oneShotOnly || event->DurationType == DurationType::OneShot)) {
                return event;
            }
        }
    }
    return nullptr;
}

bool SoundBanksInfo::TryGetEventByName(std::string_view eventName, Shared<Event>& eventInfo, Language language) const
{
    eventInfo = FindVariant(FirstEventByName(eventName), language);
    return eventInfo != nullptr;
}

bool SoundBanksInfo::TryGetEventByGUID(std::string_view guid, Shared<Event>& eventInfo, Language language) const
{
    const Shared<Event>* found = guid.empty() ? nullptr : m_eventGUIDLut.Find(guid);
    eventInfo = FindVariant(found != nullptr ? *found : nullptr, language);
    return eventInfo != nullptr;
}

bool SoundBanksInfo::TryGetEventNameByGUID(std::string_view guid, std::string& eventName) const
{
    const Shared<Event>* found = guid.empty() ? nullptr : m_eventGUIDLut.Find(guid);
    eventName = found != nullptr ? (*found)->Name : std::string();
    return found != nullptr;
}

bool SoundBanksInfo::HasEvent(std::string_view eventName) const
{
    return FirstEventByName(eventName) != nullptr;
}

bool SoundBanksInfo::IsInfiniteEvent(std::string_view eventName) const
{
    const Shared<Event> event = FirstEventByName(eventName);
    return event && event->DurationType == DurationType::Infinite;
}

bool SoundBanksInfo::TryGetEventLengthByNameAndLanguageName(std::string_view eventName, double& length,
                                                            Language language) const
{
    const Shared<Event> event = FindVariant(FirstEventByName(eventName), language);
    length = event ? event->DurationMax : -1;
    return event != nullptr;
}

bool SoundBanksInfo::GetEventDurationRange(std::string_view eventName, std::pair<float, float>& range,
                                           Language language) const
{
    const Shared<Event> event = FindVariant(FirstEventByName(eventName), language, true);
    range = event ? std::pair{static_cast<float>(event->DurationMin), static_cast<float>(event->DurationMax)}
                  : std::pair{0.0f, 0.0f};
    return event != nullptr;
}

std::string SoundBanksInfo::GetBankNameFromEvent(std::string_view eventName) const
{
    const Shared<Event> event = FirstEventByName(eventName);
    const Shared<SoundBank> bank = event ? event->bank.Lock() : nullptr;
    return bank ? bank->ShortName : std::string();
}

std::string SoundBanksInfo::GetGuidFromEvent(std::string_view eventName) const
{
    const Shared<Event> event = FirstEventByName(eventName);
    return event ? event->GUID : std::string();
}

std::string SoundBanksInfo::GetBankNameFromState(std::string_view stateName) const
{
    const Shared<State>* state = stateName.empty() ? nullptr : m_stateNameLut.Find(stateName);
    const Shared<SoundBank> bank = state != nullptr ? (*state)->bank() : nullptr;
    return bank ? bank->ShortName : std::string();
}

bool SoundBanksInfo::IsBankValid(std::string_view bankName) const
{
    return !bankName.empty() && m_bankNameLut.ContainsKey(bankName);
}

bool SoundBanksInfo::IsBankValid(std::string_view bankName, Language language) const
{
    const Shared<SoundBank>* head = bankName.empty() ? nullptr : m_bankNameLut.Find(bankName);
    for (Shared<SoundBank> bank = head != nullptr ? *head : nullptr; bank; bank = bank->next) {
        if (bank->Language == language) {
            return true;
        }
    }
    return false;
}

bool SoundBanksInfo::TryGetFirstBankByName(std::string_view bankName, Shared<SoundBank>& bankInfo) const
{
    const Shared<SoundBank>* head = bankName.empty() ? nullptr : m_bankNameLut.Find(bankName);
    bankInfo = head != nullptr ? *head : nullptr;
    return bankInfo != nullptr;
}

bool SoundBanksInfo::TryGetBankByName(std::string_view bankName, Shared<SoundBank>& bankInfo, Language language) const
{
    bankInfo = nullptr;
    const Shared<SoundBank>* head = bankName.empty() ? nullptr : m_bankNameLut.Find(bankName);
    if (head == nullptr) {
        return false;
    }
    m_searchOrder.clear();
    GetLanguageSearchOrderList(language, m_searchOrder);
    for (Shared<SoundBank> bank = *head; bank; bank = bank->next) {
        if (std::ranges::find(m_searchOrder, bank->Language) != m_searchOrder.end()) {
            bankInfo = bank;
            return true;
        }
    }
    return false;
}

std::vector<std::string>& SoundBanksInfo::GetAllEventNames(std::vector<std::string>& list) const
{
    list.clear();
    for (const auto& [name, event] : m_eventNameLut) {
        list.push_back(name);
    }
    return list;
}

std::vector<std::string>& SoundBanksInfo::GetAllBankNames(std::vector<std::string>& list) const
{
    list.clear();
    for (const auto& [name, bank] : m_bankNameLut) {
        list.push_back(name);
    }
    return list;
}

void SoundBanksInfo::AddBankOfSwitchValue(const std::string& guid, std::string_view what,
                                          std::vector<std::string>& bankNames) const
{
    Shared<SoundBank> bank;
    if (const Shared<Switch>* item = m_switchGUIDLut.Find(guid)) {
        const Shared<SwitchGroup> group = (*item)->group.Lock();
        bank = group ? group->bank.Lock() : nullptr;
    } else if (const Shared<State>* state = m_stateGUIDLut.Find(guid)) {
        bank = (*state)->bank();
    } else {
        UDebug::Ensure(false, "{0} = {1}", what, guid);
        return;
    }
    if (bank && std::ranges::find(bankNames, bank->ShortName) == bankNames.end()) {
        bankNames.push_back(bank->ShortName);
    }
}

void SoundBanksInfo::GetDependencies(std::string_view eventName, std::vector<std::string>* outPathList, int32_t mask,
                                     bool withSFX, std::vector<Language>* outPathLanguageList) const
{
    if (outPathList == nullptr) {
        return;
    }
    outPathList->clear();
    if (outPathLanguageList != nullptr) {
        outPathLanguageList->clear();
    }
    // Few names and files in a closure: lists in order of first insertion, searched, are sets enough.
    auto& [stack, visited, bankNames, streams] = m_walk;
    stack.assign(1, std::string(eventName));
    visited.assign(1, std::string(eventName));
    bankNames.clear();
    streams.clear();
    const auto addBank = [&bankNames = bankNames](const Shared<SoundBank>& bank) {
        if (bank && std::ranges::find(bankNames, bank->ShortName) == bankNames.end()) {
            bankNames.push_back(bank->ShortName);
        }
    };
    const auto addStream = [&streams = streams](const Shared<StreamedFile>& file) {
        if (std::ranges::find(streams, file) == streams.end()) {
            streams.push_back(file);
        }
    };

    while (!stack.empty()) {
        const std::string name = std::move(stack.back());
        stack.pop_back();
        const Shared<Event> first = FirstEventByName(name);
        if (!first) {
            UDebug::Ensure(false, "Event '{0}' not found.", name);
            continue;
        }
        for (Shared<Event> event = first; event; event = event->next) {
            const Language language = event->language();
            const bool neutral = language == Language::NotSet || language == Language::SFX;
            if (!neutral && !CheckLanguageMask(language, mask, false)) {
                continue;
            }
            if (!event->DefaultSwitchValue.empty()) {
                AddBankOfSwitchValue(event->DefaultSwitchValue, "DefaultSwitchValue", bankNames);
            }
            for (const Shared<SwitchContainer>& container : event->SwitchContainers) {
                if (!container->SwitchValue.empty()) {
                    AddBankOfSwitchValue(container->SwitchValue, "SwitchValue", bankNames);
                }
                for (const uint32_t media : container->Medias) {
                    if (const Shared<StreamedFile>* stream = m_streamedFileIdLut.Find(media)) {
                        addStream(*stream);
                    } else if (const Shared<MemoryFile>* memory = m_memoryFileIdLut.Find(media)) {
                        addBank((*memory)->bank.Lock());
                    } else {
                        UDebug::Ensure(false, "Media = {0}", media);
                    }
                }
            }
            for (const uint32_t id : event->ActionPostEvent) {
                const Shared<Event>* posted = m_eventIdLut.Find(id);
                if (posted != nullptr && std::ranges::find(visited, (*posted)->Name) == visited.end()) {
                    visited.push_back((*posted)->Name);
                    stack.push_back((*posted)->Name);
                } else {
                    UDebug::Ensure(false, "ActionPostEvent = {0}", id);
                }
            }
            for (const uint32_t id : event->ActionSetState) {
                if (const Shared<State>* state = m_stateIdLut.Find(id)) {
                    addBank((*state)->bank());
                } else {
                    UDebug::Ensure(false, "ActionSetState = {0}", id);
                }
            }
            for (const Shared<StreamedFile>& referenced : event->ReferencedStreamedFiles) {
                if (const Shared<StreamedFile>* stream = m_streamedFileIdLut.Find(referenced->Id)) {
                    addStream(*stream);
                } else {
                    UDebug::Ensure(false, "ReferencedStreamedFiles = {0}", referenced->Id);
                }
            }
            for (const Shared<MemoryFile>& included : event->IncludedMemoryFiles) {
                if (const Shared<MemoryFile>* memory = m_memoryFileIdLut.Find(included->Id)) {
                    addBank((*memory)->bank.Lock());
                } else {
                    UDebug::Ensure(false, "IncludedMemoryFiles = {0}", included->Id);
                }
            }
            addBank(event->bank.Lock());
        }
    }

    const auto emit = [&](std::string path, Language language) {
        if (!path.empty()) {
            outPathList->push_back(std::move(path));
            if (outPathLanguageList != nullptr) {
                outPathLanguageList->push_back(language);
            }
        }
    };
    for (const std::string& bankName : bankNames) {
        const Shared<SoundBank>* head = m_bankNameLut.Find(bankName);
        if (head == nullptr) {
            UDebug::Ensure(false, "SoundBank '{0}' not found.", bankName);
            continue;
        }
        for (Shared<SoundBank> bank = *head; bank; bank = bank->next) {
            if (CheckLanguageMask(bank->Language, mask, withSFX)) {
                emit(GetSoundBankFilePath(*bank), bank->Language);
            }
        }
    }
    for (const Shared<StreamedFile>& stream : streams) {
        for (Shared<StreamedFile> file = stream; file; file = file->next) {
            if (CheckLanguageMask(file->LanguageId, mask, withSFX)) {
                emit(GetStreamFilePath(*file), file->LanguageId);
            }
        }
    }
}

} // namespace OrvenKit::AudioSystem
