/*
 * Keeps an index of sound banks, events, states, switches and media files, and answers queries
 * about them. Reload builds a new index from a JSON file and swaps it in; sharedInstance does this
 * on first use. Lookup tables give the first entry for a name, GUID or id, and the language
 * variants follow through its next pointer. GetDependencies walks from an event to the bank and
 * stream files it needs. Queries reuse scratch lists kept in the instance, so calls on one
 * instance must take turns.
 */
#include "kit/core/sound/banks/SoundBanksInfo.h"

#include "engine/core/Application.h"
#include "engine/core/Text.h"
#include "engine/core/Value.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/files/ProjectPath.h"

#include <algorithm>
#include <filesystem>

namespace OrvenKit::AudioSystem {

using Engine::Value;

namespace {

// The names serve both ways: TryParse_Language compares text with them, and the bank and stream
// paths use them as folder names. Changing a spelling changes both.
constexpr std::array<std::pair<Language, std::string_view>, kLanguageCount> kLanguageNames{{
    {Language::NotSet, "NotSet"},
    {Language::SFX, "SFX"},
    {Language::CHS, "Chinese(CHS)"},
    {Language::US, "English(US)"},
    {Language::JPN, "Japanese(JPN)"},
}};

Language LanguageOf(const Weak<SoundBank>& bank)
{
    // The bank is held weakly, so an entry whose bank is gone or was not set counts as NotSet.
    const Shared<SoundBank> owner = bank.Lock();
    return owner ? owner->Language : Language::NotSet;
}

// The index in use, with the path and write time of the last load that succeeded. A failed load
// leaves path and time as they were.
struct SharedSlot {
    std::unique_ptr<SoundBanksInfo> instance;
    std::string soundBankFilePath;
    int64_t lastFileVersion = -1;
};

SharedSlot& SharedState()
{
    // A local static is built on first use, so the slot is ready even for callers that run during
    // static initialisation.
    static SharedSlot state;
    return state;
}

} // namespace

// Optional hook for the language in use. While it is empty, neutral searches go from SFX straight
// to the default language.
std::function<std::pair<Language, std::string>()> SoundBanksInfo::GetCurrentLanguageAPI;
// While true, each Reload reads the file. When false, an existing instance makes Reload return
// true at once, whatever path it is given.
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

// A state has no bank of its own: it is reached through the group, and either weak link may have
// expired, which gives null.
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
    // Reload leaves an instance behind even when it fails, so the dereference below holds. A later
    // successful Reload destroys that instance, so the returned reference must not be kept across
    // one.
    if (!SharedState().instance) {
        Reload();
    }
    return *SharedState().instance;
}

// Asks without loading. An empty index left by a failed first load counts too.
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
    // The new index is complete before the old one is touched, so a failed load keeps the old one
    // in service.
    std::unique_ptr<SoundBanksInfo> loaded = CreateFromFile(filePath, lastWriteTime);
    if (!loaded) {
        if (!state.instance) {
            // After a failed first load an empty index stands in, and queries find nothing instead
            // of meeting a null pointer.
            state.instance = std::make_unique<SoundBanksInfo>();
        }
        return false;
    }
    state.instance = std::move(loaded);
    state.soundBankFilePath = filePath;
    state.lastFileVersion = lastWriteTime;
    return true;
}

// -- Paths and languages -----------------------------------------------------------------------------------------

std::string SoundBanksInfo::GetRootPath(Engine::Platform platform, bool isEditor, std::string_view dataPath)
{
    const std::string root = dataPath.empty() ? ProjectPath::GetAssetRoot() : std::string(dataPath);
    // In the editor on a desktop system the banks come from the project folder and not from the
    // asset root. A project in /work/Game on Windows gives
    // /work/Game/Game_Audio/GeneratedSoundBanks/Windows.
    if (isEditor && (platform == Engine::Platform::MacOS || platform == Engine::Platform::Windows)) {
        // The overloads that take an error code report failure through it and do not throw.
        std::error_code error;
        // Backslashes become slashes, since the trimming and the name search below look for
        // slashes alone.
        std::string project = Text::Replace(std::filesystem::current_path(error).string(), "\\", "/");
        if (std::filesystem::is_directory(project, error)) {
            project = Text::Replace(std::filesystem::absolute(project, error).string(), "\\", "/");
        }
        // With a trailing slash the folder name below would come out empty. The size test keeps a
        // bare root from being trimmed to nothing.
        while (project.size() > 1 && project.back() == '/') {
            project.pop_back();
        }
        // If there is no slash, npos + 1 wraps to 0 and the whole string is the name.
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
    // SFX banks lie directly in the root and voiced ones in a folder for their language: a US bank
    // Main gives English(US)/Main.bnk. NotSet gives an empty path, which GetDependencies leaves
    // out.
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
    // The same layout as for banks, with the numeric id as file name: id 123 in CHS gives
    // Chinese(CHS)/123.wem.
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
    // Appends in order of preference and does not clear the list, so callers empty it first. If
    // JPN is the current language and not the default, NotSet gives SFX, JPN, default, while
    // asking for JPN itself gives JPN, default without SFX.
    if (language == Language::NotSet || language == Language::SFX) {
        list.push_back(Language::SFX);
        if (GetCurrentLanguageAPI) {
            const Language current = GetCurrentLanguageAPI().first;
            // The default is added at the end in any case, so it is left out here to avoid listing
            // it twice.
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
    // Neutral entries have no bit in the mask; withSFX alone decides about them.
    if (language == Language::NotSet || language == Language::SFX) {
        return withSFX;
    }
    // Bit 0 belongs to the language with value 2, so mask 5 (bits 0 and 2) admits values 2 and 4.
    // The range test keeps the shift defined and off the sign bit.
    const int32_t shift = static_cast<int32_t>(language) - 2;
    return shift >= 0 && shift < 31 && (mask & (1 << shift)) != 0;
}

bool SoundBanksInfo::TryParse_Language(std::string_view text, Language& language)
{
    // The match is exact and case-sensitive. Unknown text sets NotSet and returns false, while the
    // text NotSet itself sets the same value and returns true.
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
    // Characters other than digits are skipped, so 12a3 reads as 123, and text without digits
    // gives 0 and true. Values beyond 32 bits wrap around: 4294967296 reads as 0.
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
    // Reads plain decimals independently of the locale. For -1.25 the value goes 1, 1.2, 1.25 as
    // factor falls from 0.1 to 0.01, and the sign is applied at the end. Exponents are not
    // understood.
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
    // Text such as a lone minus or dot has no digit and counts as a failure.
    return anyDigit;
}

// -- Queries -----------------------------------------------------------------------------------------------------

Shared<Event> SoundBanksInfo::FirstEventByName(std::string_view eventName) const
{
    // Gives the head of the chain whatever its language; callers that care about language pass it
    // on to FindVariant.
    const Shared<Event>* found = eventName.empty() ? nullptr : m_eventNameLut.Find(eventName);
    return found != nullptr ? *found : nullptr;
}

Shared<Event> SoundBanksInfo::FindVariant(const Shared<Event>& first, Language language, bool oneShotOnly) const
{
    // Null is let through, so callers can hand over a lookup result unchecked.
    if (!first) {
        return nullptr;
    }
    // The list is reused between calls, and GetLanguageSearchOrderList appends to it.
    m_searchOrder.clear();
    GetLanguageSearchOrderList(language, m_searchOrder);
    // Languages form the outer loop, so preference beats position in the chain: with the order
    // JPN, US and a chain of US then JPN, the JPN event is returned.
    for (const Language wanted : m_searchOrder) {
        for (Shared<Event> event = first; event; event = event->next) {
            // With oneShotOnly a variant of another duration type is passed over, and the search
            // goes on to less preferred languages.
            if (event->language() == wanted && (!oneShotOnly || event->DurationType == DurationType::OneShot)) {
                return event;
            }
        }
    }
    return nullptr;
}

bool SoundBanksInfo::TryGetEventByName(std::string_view eventName, Shared<Event>& eventInfo, Language language) const
{
    // Overwritten on failure too: eventInfo is then null.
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
    // No language is chosen here; the name comes from the event that the GUID table holds.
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
    // Looks at the first variant alone and ignores the language.
    return event && event->DurationType == DurationType::Infinite;
}

bool SoundBanksInfo::TryGetEventLengthByNameAndLanguageName(std::string_view eventName, double& length,
                                                            Language language) const
{
    const Shared<Event> event = FindVariant(FirstEventByName(eventName), language);
    // The length is the longest duration of the chosen variant, or -1 when there is none.
    length = event ? event->DurationMax : -1;
    return event != nullptr;
}

bool SoundBanksInfo::GetEventDurationRange(std::string_view eventName, std::pair<float, float>& range,
                                           Language language) const
{
    // Restricted to one-shot events, as others have no fixed range to report. Without a match the
    // range is 0 to 0.
    const Shared<Event> event = FindVariant(FirstEventByName(eventName), language, true);
    range = event ? std::pair{static_cast<float>(event->DurationMin), static_cast<float>(event->DurationMax)}
                  : std::pair{0.0f, 0.0f};
    return event != nullptr;
}

std::string SoundBanksInfo::GetBankNameFromEvent(std::string_view eventName) const
{
    const Shared<Event> event = FirstEventByName(eventName);
    // An unknown event and a bank that no longer exists both give an empty name.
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
    // The bank is the one of the state's group, since bank() goes through it.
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
        // An exact match without fallback: asking for a language does not accept SFX or the
        // default in its place.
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
    // Here the chain is the outer loop, unlike in FindVariant: the first bank whose language is
    // anywhere in the search order wins. With the order JPN, US and a chain of US then JPN, the US
    // bank is returned.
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
    // The caller's list is emptied and refilled, which lets it be reused between calls. Names come
    // in the order of the table.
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
    // The GUID may belong to a switch or to a state, so both tables are tried, switches first.
    // Either way the bank is found through the group; the text in what serves just to label the
    // report.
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

// Collects the files an event needs in two steps. First it walks the event and those it posts,
// noting bank names and streams; then it expands each of them into its language variants and keeps
// those that mask and withSFX admit. The results come in order of discovery, banks before streams.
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
    // Assigning and clearing keep the capacity of earlier calls. The start event is marked as
    // visited from the outset, so an event that posts itself is not walked twice.
    stack.assign(1, std::string(eventName));
    visited.assign(1, std::string(eventName));
    bankNames.clear();
    streams.clear();
    // Banks are told apart by name alone, because the last step expands a name into its language
    // variants anyway.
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
        // Taken out before pop_back, which destroys the string on the stack.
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
            // Neutral events are walked even when withSFX is false, since they may lead to voiced
            // banks or streams. Their own SFX files are then dropped when the paths are written.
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
                    // Streamed media needs its own file, while media held in memory comes with its
                    // bank. The streamed table is asked first, so an id found in both counts as
                    // streamed.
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
                // Names are marked when pushed and not when popped, so an event is stacked once.
                // If A posts B and B posts A, B finds A marked and the walk ends.
                if (posted != nullptr && std::ranges::find(visited, (*posted)->Name) == visited.end()) {
                    visited.push_back((*posted)->Name);
                    stack.push_back((*posted)->Name);
                } else {
                    UDebug::Ensure(false, "ActionPostEvent = {0}", id);
                }
            }
            for (const uint32_t id : event->ActionSetState) {
                if (const Shared<State>* state = m_stateIdLut.Find(id)) {
                    // Setting a state needs the bank of its group, though no sound is played from
                    // it here.
                    addBank((*state)->bank());
                } else {
                    UDebug::Ensure(false, "ActionSetState = {0}", id);
                }
            }
            for (const Shared<StreamedFile>& referenced : event->ReferencedStreamedFiles) {
                // The event's record supplies just the id. The table's entry is the one stored,
                // because addStream compares pointers and the last step follows that entry's next
                // chain.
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
            // Added for each variant that passed the mask, even when it refers to no media.
            addBank(event->bank.Lock());
        }
    }

    // Keeps the two output lists in step: the language at an index belongs to the path at that
    // index. An empty path is left out of both.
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
            // The mask is applied again, as a name stands for all its variants. If SFX and US
            // share a name, withSFX false and the US bit set give just the US file.
            if (CheckLanguageMask(bank->Language, mask, withSFX)) {
                emit(GetSoundBankFilePath(*bank), bank->Language);
            }
        }
    }
    for (const Shared<StreamedFile>& stream : streams) {
        // The stored entry is the head of its chain, so streams that share an id are filtered by
        // language just as banks are.
        for (Shared<StreamedFile> file = stream; file; file = file->next) {
            if (CheckLanguageMask(file->LanguageId, mask, withSFX)) {
                emit(GetStreamFilePath(*file), file->LanguageId);
            }
        }
    }
}

} // namespace OrvenKit::AudioSystem
