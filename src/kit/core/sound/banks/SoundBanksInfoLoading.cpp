/*
 * Reads the JSON description into records, then derives the look-up tables from them.
 * `CreateFromFile` drives it: the loader takes the stream files first, because events resolve
 * their stream references against that table, then each bank with its events, state groups and
 * switch groups, and `BuildLuts` runs last over the finished banks. Records sharing a key are
 * chained through `next`, while events and switches are also registered per language so that
 * repeats are dropped. A record without its Id raises `MalformedInfo`, which discards the whole
 * instance, not just that record.
 */
#include "kit/core/sound/banks/SoundBanksInfo.h"

#include "engine/core/Text.h"
#include "engine/core/Value.h"
#include "engine/platform/Json.h"
#include "kit/base/logging/LogFile.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

// Reading the banks' description from its JSON file, and the tables of look-ups built from it.

namespace OrvenKit::AudioSystem {

using Engine::Value;

namespace {

/// What a load cannot go on without.
struct MalformedInfo : std::runtime_error {
    using runtime_error::runtime_error;
};

/// The index of a language in the per-language tables; values outside the enumeration share none.
size_t SoundBanksInfoLoadingSlot(Language language)
{
    // The cast to an unsigned type turns a negative value into a huge one, so the single
    // comparison below rejects both ends: -1 fails just as 5 does.
    const auto index = static_cast<size_t>(language);
    if (index >= kLanguageCount) {
        throw std::out_of_range("SoundBanksInfo: no table for this language");
    }
    return index;
}

/// The text of a member. Numbers are taken as their digits too; an absent member is empty.
std::string SoundBanksInfoLoadingTextOf(const Value& json, std::string_view field)
{
    // `Find` is asked only of a map; any other kind of value counts as lacking the member, as does
    // an explicit null.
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
    // `json` must already be known to be a map, which callers check first. The result points into
    // the parsed document and is valid only as long as that lives. An empty array gives null, so
    // callers treat it like an absent one.
    const Value* member = json.Find(field);
    return member != nullptr && member->isList() && member->size() > 0 ? &member->AsList() : nullptr;
}

// Throws when Id is absent, null or empty text. The exception leaves the loader altogether and
// ends the load, so call it only for records that cannot do without an id.
uint32_t RequiredId(const Value& json)
{
    uint32_t id = 0;
    if (json.Find("Id") == nullptr || !SoundBanksInfo::uint_TryParse(SoundBanksInfoLoadingTextOf(json, "Id"), id)) {
        throw MalformedInfo("a record without its Id");
    }
    return id;
}

// The lenient counterpart of `RequiredId`: `present` tells a missing id from a real 0, and the
// caller decides whether to skip the entry.
uint32_t OptionalId(const Value& json, bool& present)
{
    uint32_t id = 0;
    const std::string text = SoundBanksInfoLoadingTextOf(json, "Id");
    present = !text.empty();
    SoundBanksInfo::uint_TryParse(text, id);
    return id;
}

// The parse result is ignored on purpose of the default: a text from which nothing is written
// leaves 0.
double Decimal(const Value& json, std::string_view field)
{
    double value = 0;
    SoundBanksInfo::double_TryParse(SoundBanksInfoLoadingTextOf(json, field), value);
    return value;
}

/// Appends `record` at the end of the chain of `key`, or starts the chain.
template <class Lut, class Key, class T>
void Link(Lut& lut, const Key& key, const Shared<T>& record)
{
    // A record has a single `next`, so it may be linked through one table only; a second table
    // must store it without linking, as `BuildLuts` does for states. `record` must be new to the
    // chain, since appending the tail to itself would close a loop. Example: id 7 read for JPN and
    // then US gives a JPN head whose `next` is the US record.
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

// The address of `tag` identifies the type, as each instantiation has its own static; its value is
// not used. The template sits in an unnamed namespace, so tags can be compared only within this
// source file.
template <class T>
const void* TypeTag()
{
    static const char tag = 0;
    return &tag;
}

// Leaves `fileTime` untouched on failure, so the caller's preset value survives.
bool HasUtcFileTime(const std::filesystem::path& path, int64_t& fileTime)
{
    std::error_code error;
    const auto written = std::filesystem::last_write_time(path, error);
    if (error) {
        return false;
    }
    using namespace std::chrono;
    // Converts to the system clock, whose epoch is 1970, in ticks of 100 ns, then shifts to 1601.
    // One second after the 1970 epoch is 10,000,000 ticks and becomes 116,444,736,010,000,000.
    const auto sinceEpoch =
        duration_cast<duration<int64_t, std::ratio<1, 10'000'000>>>(file_clock::to_sys(written).time_since_epoch());
    constexpr int64_t kFrom1601To1970 = 116'444'736'000'000'000;
    fileTime = sinceEpoch.count() + kFrom1601To1970;
    return true;
}

} // namespace

// -- Loading -----------------------------------------------------------------------------------------------------

struct SoundBanksInfo::Loader {
    // Must outlive the loader. Records go straight into this instance, so after an exception it is
    // half filled and has to be thrown away.
    SoundBanksInfo& info;

    // Must run before any bank is read, or the stream references of events would find an empty
    // table. Having no stream files at all is accepted.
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
        // The language has to be known before the events and switches are read, because it selects
        // the table in which they are registered.
        Language_TryParseFromJSON(element, "Language", bank->Language);
        bank->ShortName = SoundBanksInfoLoadingTextOf(element, "ShortName");
        Events(element, bank);
        StateGroups(element, bank);
        SwitchGroups(element, bank);
        info.m_soundBanks.push_back(bank);
    }

    // An event is kept once per language and GUID. If two JPN banks list the same GUID, only the
    // first bank gets it in `IncludedEvents`; a US bank listing it gets a record of its own.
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
            const std::string guid = SoundBanksInfoLoadingTextOf(item, "GUID");
            // Read before the duplicate check, so even a repeated event without an Id fails the
            // load.
            const uint32_t id = RequiredId(item);
            Shared<Event> event;
            if (!info.AddObjectWithGUID(bank->Language, guid, event, true)) {
                continue;
            }
            event->Id = id;
            event->GUID = guid;
            // A weak link back: the bank owns its events, and a strong pointer here would form a
            // cycle that never gets freed.
            event->bank = bank;
            bank->IncludedEvents.push_back(event);
            event->Name = SoundBanksInfoLoadingTextOf(item, "Name");
            // Anything but "Infinite", in whatever letter case, counts as one-shot, an absent
            // member included.
            event->DurationType = Text::EqualsIgnoreCase(SoundBanksInfoLoadingTextOf(item, "DurationType"), "Infinite")
                                      ? DurationType::Infinite
                                      : DurationType::OneShot;
            event->MaxAttenuation = Decimal(item, "MaxAttenuation");
            event->DurationMin = Decimal(item, "DurationMin");
            event->DurationMax = Decimal(item, "DurationMax");
            ReferencedStreams(item, *event);
            // Posted events stay as plain ids, since their records may come in a later bank and
            // the id table is filled only by `BuildLuts`.
            event->ActionPostEvent = Ids(item, "ActionPostEvent");
            event->ActionSetState = Ids(item, "ActionSetState");
            MemoryFiles(item, bank, *event);
            event->DefaultSwitchValue = SoundBanksInfoLoadingTextOf(item, "DefaultSwitchValue");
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
            // The id alone is ambiguous, so the chain is searched for the record of the same
            // language. With 7 in JPN and then US, a US reference passes over the head and takes
            // the second. A reference without a match is dropped silently.
            const Shared<StreamedFile>* head = info.m_streamedFileIdLut.Find(id);
            for (Shared<StreamedFile> file = head != nullptr ? *head : nullptr; file; file = file->next) {
                if (file->LanguageId == language) {
                    event.ReferencedStreamedFiles.push_back(file);
                    break;
                }
            }
        }
    }

    // Keeps file order and repeats; entries that are not maps or have no id are skipped without
    // failing the load.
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
            // Each mention makes a new record, even for an id seen before; the records of one id
            // are then told apart by walking the chain and looking at `bank`.
            auto file = MakeShared<MemoryFile>();
            file->bank = bank;
            file->Id = RequiredId(entry);
            event.IncludedMemoryFiles.push_back(file);
            Link(info.m_memoryFileIdLut, file->Id, file);
            Shared<MemoryFile> unused;
            info.AddObjectWithId(bank->Language, file->Id, unused, false);
        }
    }

    // Static because it touches no look-up table: containers hang on the event alone and name
    // their media by id, unresolved. A container without media is still kept, with an empty list.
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
            container->SwitchValue = SoundBanksInfoLoadingTextOf(entry, "SwitchValue");
            if (const Value::List* medias = NonEmptyArray(entry, "Media")) {
                for (const Value& media : *medias) {
                    if (media.isMap()) {
                        container->Medias.push_back(RequiredId(media));
                    }
                }
            }
        }
    }

    // Unlike events and switches, states are not filtered for repeats: the same GUID in several
    // banks gives several records, chained in file order.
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
            group->GUID = SoundBanksInfoLoadingTextOf(entry, "GUID");
            // Only a group with states is entered in the GUID table and must have an Id. One
            // without them is still added to the bank, carrying just its GUID and bank.
            if (const Value::List* states = NonEmptyArray(entry, "States")) {
                Link(info.m_stateGroupGUIDLut, group->GUID, group);
                group->Id = RequiredId(entry);
                group->Name = SoundBanksInfoLoadingTextOf(entry, "Name");
                for (const Value& stateEntry : *states) {
                    if (!stateEntry.isMap()) {
                        continue;
                    }
                    auto state = MakeShared<State>();
                    // Weak, as the group owns its states; the group itself stays alive through the
                    // bank and the GUID table.
                    state->group = group;
                    state->Id = RequiredId(stateEntry);
                    state->Name = SoundBanksInfoLoadingTextOf(stateEntry, "Name");
                    state->GUID = SoundBanksInfoLoadingTextOf(stateEntry, "GUID");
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
            group->Name = SoundBanksInfoLoadingTextOf(entry, "Name");
            group->GUID = SoundBanksInfoLoadingTextOf(entry, "GUID");
            // Stored before the switches are read, so a group without any is kept too. The
            // switches point back weakly, which makes this the reference that keeps the group
            // alive.
            bank->SwitchGroups.push_back(group);
            const Value::List* switches = NonEmptyArray(entry, "Switches");
            if (switches == nullptr) {
                continue;
            }
            for (const Value& switchEntry : *switches) {
                if (!switchEntry.isMap()) {
                    continue;
                }
                const std::string guid = SoundBanksInfoLoadingTextOf(switchEntry, "GUID");
                Shared<Switch> item;
                // A GUID already registered in this language is skipped, so a group repeated in a
                // later bank of that language may end up with no switches. The chain in
                // `m_switchGUIDLut` therefore holds at most one switch per language. Here the Id
                // is read after the check, so a repeat without one does no harm.
                if (!info.AddObjectWithGUID(bank->Language, guid, item, true)) {
                    continue;
                }
                item->group = group;
                item->GUID = guid;
                item->Id = RequiredId(switchEntry);
                item->Name = SoundBanksInfoLoadingTextOf(switchEntry, "Name");
                item->ObjectPath = SoundBanksInfoLoadingTextOf(switchEntry, "ObjectPath");
                group->Switches.push_back(item);
                Link(info.m_switchGUIDLut, guid, item);
            }
        }
    }
};

std::unique_ptr<SoundBanksInfo> SoundBanksInfo::CreateFromFile(std::string_view filePath, int64_t& lastWriteTime)
{
    // Set first so that a missing file reports -1. A file that exists but fails to parse still
    // reports its real time along with the null result.
    lastWriteTime = -1;
    std::error_code error;
    const std::filesystem::path path{std::string(filePath)};
    // The overload taking an error code reports trouble as false instead of throwing. A directory
    // is turned down here as well.
    if (filePath.empty() || !std::filesystem::is_regular_file(path, error)) {
        ULogFile::sharedInstance().LogError("Load SoundBanksInfo failed: '{0}', exists = {1}", std::string(filePath),
                                            false);
        return nullptr;
    }
    ULogFile::sharedInstance().Log("Load SoundBanksInfo: '{0}'", std::string(filePath));
    // A failure leaves -1 and does not stop the load. The time is taken before the content is
    // read, so a write landing in between pairs newer content with an older time, not the reverse.
    HasUtcFileTime(path, lastWriteTime);

    std::ifstream stream(path, std::ios::binary);
    std::stringstream text;
    text << stream.rdbuf();
    // `json` owns everything that `root` and the lists point into, so it has to stay in scope
    // until loading is done.
    const std::optional<Value> json = Engine::Json::TryParse(text.str(), Engine::Json::Syntax::Lenient);
    const Value* root = json && json->isMap() ? json->Find("SoundBanksInfo") : nullptr;
    if (root == nullptr || !root->isMap()) {
        return nullptr;
    }
    auto info = std::make_unique<SoundBanksInfo>();
    try {
        Loader loader{*info};
        loader.StreamedFiles(*root);
        // A description without banks counts as a failed load, whereas missing stream files do
        // not.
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
    // Needs every bank in place, as it walks `m_soundBanks` and the state table. Name, GUID and id
    // look-ups of events are empty until this point.
    info->BuildLuts();
    return info;
}

SoundBanksInfo::SoundBanksInfo() = default;
SoundBanksInfo::~SoundBanksInfo() = default;

// The tables hold `shared_ptr<void>`, so the cast back is valid only after the kind tag has
// matched; on a mismatch `obj` becomes null and the result is still false. Being defined here, the
// template can be instantiated only from this source file unless that is done explicitly.
template <class T, class Table, class Key>
bool SoundBanksInfo::AddObject(Table& table, const Key& key, Shared<T>& obj, bool create)
{
    if (const Registered* found = table.Find(key)) {
        // A record of another kind under the same key is not ours.
        obj = found->kind == TypeTag<T>() ? Shared<T>(std::static_pointer_cast<T>(found->record)) : nullptr;
        return false;
    }
    // Without `create` this is a mere query: a free key gives true with a null `obj`, and the
    // table stays as it was.
    obj = create ? MakeShared<T>() : nullptr;
    if (obj) {
        table.Add(key, Registered{obj, TypeTag<T>()});
    }
    return true;
}

template <class T>
bool SoundBanksInfo::AddObjectWithGUID(Language language, const std::string& guid, Shared<T>& obj, bool create)
{
    // One table per language serves every kind of record, so a GUID taken by an event also blocks
    // a switch with that GUID in the same language.
    return AddObject(m_objectGUIDLuts[SoundBanksInfoLoadingSlot(language)], guid, obj, create);
}

template <class T>
bool SoundBanksInfo::AddObjectWithId(Language language, uint32_t id, Shared<T>& obj, bool create)
{
    return AddObject(m_objectIdLuts[SoundBanksInfoLoadingSlot(language)], id, obj, create);
}

// Run it once per instance. Clearing the tables does not reset the `next` pointers, so linking
// banks A and B of one name a second time would find B already at the tail and make it point to
// itself.
void SoundBanksInfo::BuildLuts()
{
    m_eventNameLut.Clear();
    m_eventGUIDLut.Clear();
    m_eventIdLut.Clear();
    m_bankNameLut.Clear();
    m_stateNameLut.Clear();
    m_stateIdLut.Clear();
    // Visits only the heads of the GUID chains; further records are reached through `next`. The
    // states are stored, not linked, because their `next` already belongs to the GUID chain.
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
            // The first event of a name becomes the head and alone enters the GUID and id tables;
            // later ones are appended behind it. With one name in JPN and then US, a look-up by
            // GUID yields the JPN event, and the US variant follows through `next`.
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

bool SoundBanksInfo::Language_TryParseFromJSON(const Value& json, std::string_view field, Language& language)
{
    std::string unused;
    return Language_TryParseFromJSON(json, field, language, unused);
}

bool SoundBanksInfo::Language_TryParseFromJSON(const Value& json, std::string_view field, Language& language,
                                               std::string& languageName)
{
    // Whatever a failed parse left in `language` is overwritten, so the result is true in every
    // case and callers can ignore it. `languageName` is built from the parsed value and is not the
    // text found in the file.
    if (!TryParse_Language(SoundBanksInfoLoadingTextOf(json, field), language)) {
        language = Language::SFX;
    }
    languageName = ToLanguageFullName(language);
    return true;
}

} // namespace OrvenKit::AudioSystem
