#include "engine/platform/Preferences.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

namespace Engine {

namespace {

/// What a key's line adds to the file's text besides its name and its value: their quotes, the colon, the comma, the
/// line's end and its indentation.
constexpr size_t kEntryFraming = 16;

/// How long a frame waits for the writing thread, which a disk that has stalled may hold in its write for ever: the
/// room that it asks for is then made once the write ends, and the pause's save is left to finish by itself.
constexpr std::chrono::seconds kRoomPatience{2};
constexpr std::chrono::seconds kFlushPatience{5};

} // namespace

/// The thread that writes the file, and the text that it was last handed.
class Preferences::Writer {
public:
    explicit Writer(std::filesystem::path file) : m_thread([this, file = std::move(file)] { WriteUntilStopped(file); })
    {}

    /// Writes what it was handed last, then ends.
    ~Writer()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_isStopping = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }

    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    /// Copies the text into the buffer that the thread takes it from, over any text that it has not yet taken.
    void Hand(std::string_view text, const SaveNote* note)
    {
        {
            const std::lock_guard lock(m_mutex);
            CopyWithRoom(m_pending, text);
            m_hasPending = true;
            // A text not yet taken is overtaken by this one, which holds all that it held: its note, if this save
            // has none, goes with this text, and a note of this save's covers both.
            if (note) {
                m_pendingNote = note;
            }
        }
        m_changed.notify_all();
    }

    /// Room for a text of that many bytes in the buffer that a text is handed through, and in the thread's own copy.
    /// Returns once the thread has taken it, and so once a thread just started has made its file ready: left to the
    /// thread's own time, both came in whatever frames followed, which a battle's start means to keep from the heap.
    void MakeRoom(size_t bytes)
    {
        std::unique_lock lock(m_mutex);
        if (m_pending.capacity() < bytes) {
            m_pending.reserve(bytes);
        }
        m_room = std::max(m_room, bytes);
        m_changed.notify_all();
        if (!m_changed.wait_for(lock, kRoomPatience, [this] { return m_room == 0; })) {
            Log::Warning("The preferences' writing thread is still in a write; it makes its room after it");
        }
    }

    /// Tells the note once what was handed before is on the disk, or has failed: a save that changed nothing is
    /// saved as the last one's text is.
    void Note(const SaveNote* note)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_pendingNote = note;
        }
        m_changed.notify_all();
    }

    /// Whether a write has failed since the last call.
    bool TakeFailed() { return m_hasFailed.exchange(false); }

    /// Throws when the write has not ended within the patience.
    void Wait(std::chrono::milliseconds patience)
    {
        std::unique_lock lock(m_mutex);
        if (!m_changed.wait_for(lock, patience, [this] { return !m_hasPending && !m_pendingNote && !m_isWriting; })) {
            throw std::runtime_error("The preferences' write has not ended");
        }
        if (m_failure) {
            std::rethrow_exception(m_failure);
        }
    }

private:
    /// Each buffer keeps its room, and grows to twice what it must hold, so that a text that grows by a little at
    /// each save, as a battle's record does, grows it seldom.
    static void CopyWithRoom(std::string& buffer, std::string_view text)
    {
        if (buffer.capacity() < text.size()) {
            buffer.reserve(2 * text.size());
        }
        buffer.assign(text);
    }

    static void Tell(const SaveNote& note, const std::exception_ptr& failure)
    {
        if (!failure) {
            if (note.written) {
                note.written();
            }
            return;
        }
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& error) {
            if (note.failed) {
                note.failed(error.what());
            }
        }
    }

    void WriteUntilStopped(const std::filesystem::path& path)
    {
        pthread_setname_np(pthread_self(), "Preferences");
        // Made on this thread, whose draft it is. A draft of an earlier run's, killed in the middle of a write, goes.
        ReplacedFile file(path, FileAccess::OwnerOnly);
        file.RemoveAbandonedDrafts();
        std::string text;
        std::unique_lock lock(m_mutex);
        while (true) {
            m_changed.wait(lock, [this] { return m_hasPending || m_pendingNote || m_isStopping || m_room > 0; });
            if (m_room > 0) {
                if (text.capacity() < m_room) {
                    text.reserve(m_room);
                }
                m_room = 0;
                m_changed.notify_all();
            }
            if (!m_hasPending && !m_pendingNote) {
                if (m_isStopping) {
                    return;
                }
                continue;
            }
            const bool writes = std::exchange(m_hasPending, false);
            if (writes) {
                CopyWithRoom(text, m_pending);
            }
            const SaveNote* note = std::exchange(m_pendingNote, nullptr);
            // A note without a text of its own is told how the last write went, which wrote what it saved.
            std::exception_ptr failure = m_failure;
            m_isWriting = true;
            lock.unlock();
            if (writes) {
                const bool wasFailing = failure != nullptr;
                failure = nullptr;
                try {
                    file.Replace(AsBytes(text));
                } catch (const std::exception& error) {
                    // A note's failure is logged in place of the store's own line. A disk that stays full fails
                    // every save, and only the first of them is worth a line.
                    if (!wasFailing && (!note || !note->failed)) {
                        Log::Exception(error, "Saving the preferences");
                    }
                    failure = std::current_exception();
                }
            }
            if (note) {
                Tell(*note, failure);
            }
            lock.lock();
            m_isWriting = false;
            if (writes) {
                m_failure = failure;
                m_hasFailed = m_hasFailed || failure;
            }
            m_changed.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::string m_pending;
    /// What the pending text's write tells the log.
    const SaveNote* m_pendingNote = nullptr;
    bool m_hasPending = false;
    bool m_isWriting = false;
    bool m_isStopping = false;
    /// Room that the thread's copy of the text is to take, asked for ahead of the text.
    size_t m_room = 0;
    /// What the last write threw.
    std::exception_ptr m_failure;
    std::atomic<bool> m_hasFailed = false;
    std::thread m_thread;
};

Preferences::Preferences() : Preferences(std::filesystem::path(Application::info().dataDir) / "preferences.json")
{
    m_pause = Application::onPause().Subscribe([this](bool paused) { OnPause(paused); });
}

Preferences::Preferences(std::filesystem::path file) : m_file(std::move(file))
{
    try {
        Load();
    } catch (const std::exception&) {
        Files::SetAside(m_file);
    }
}

Preferences::~Preferences()
{
    Guard([this] {
        Save();
        Flush();
    });
}

bool Preferences::HasKey(std::string_view key) const
{
    return m_values.contains(key);
}

int32_t Preferences::GetInt(std::string_view key, int32_t fallback) const
{
    const Value* value = Find(key, Value::Kind::Integer);
    return value ? static_cast<int32_t>(value->AsInteger()) : fallback;
}

float Preferences::GetFloat(std::string_view key, float fallback) const
{
    const Value* value = Find(key, Value::Kind::Real);
    return value ? static_cast<float>(value->AsReal()) : fallback;
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) const
{
    const Value* value = Find(key, Value::Kind::String);
    return value ? value->AsString() : std::string(fallback);
}

void Preferences::DeleteKey(std::string_view key)
{
    m_changed |= m_values.erase(std::string(key)) > 0;
}

void Preferences::DeleteAll()
{
    m_changed |= !m_values.empty();
    m_values.clear();
}

void Preferences::SetString(std::string_view key, std::string_view value)
{
    // A text that is there is written over in place, keeping its room: a battle's state is saved again and again.
    // The value is this table's own, so its text may be changed though a value lends it out only to be read.
    if (const auto found = m_values.find(key); found != m_values.end() && found->second.isString()) {
        auto& stored = const_cast<std::string&>(std::as_const(found->second).AsString());
        if (stored != value) {
            stored.assign(value);
            m_changed = true;
        }
        return;
    }
    if (Values::node_type* ready = m_values.contains(key) ? nullptr : FindReady(key);
        ready && ready->mapped().isString()) {
        const_cast<std::string&>(std::as_const(ready->mapped()).AsString()).assign(value);
        AddReady(*ready);
        return;
    }
    Set(key, value);
}

Preferences::Values::node_type* Preferences::FindReady(std::string_view key)
{
    const auto ready =
        std::ranges::find_if(m_ready, [key](const Values::node_type& entry) { return entry.key() == key; });
    return ready != m_ready.end() ? &*ready : nullptr;
}

void Preferences::AddReady(Values::node_type& entry)
{
    m_values.insert(std::move(entry));
    std::swap(entry, m_ready.back());
    m_ready.pop_back();
    m_changed = true;
}

void Preferences::MakeRoom(std::string_view key, size_t bytes)
{
    const auto found = m_values.find(key);
    if (found != m_values.end() && found->second.isString()) {
        const_cast<std::string&>(std::as_const(found->second).AsString()).reserve(bytes);
    }
    const bool absent = found == m_values.end();
    if (absent && !FindReady(key)) {
        Values::node_type& entry = m_ready.emplace_back(m_values.extract(m_values.emplace(key, std::string()).first));
        const_cast<std::string&>(std::as_const(entry.mapped()).AsString()).reserve(bytes);
    }
    // The file's text as it stands and the key's text to come, escaped: a text of JSON gains a backslash for each of
    // its quotes, and a key not there yet its name, escaped too, its quotes and its line.
    WriteText();
    const size_t room = m_text.text().size() + 2 * bytes + (absent ? 2 * key.size() + kEntryFraming : 0);
    m_text.Clear();
    m_text.Reserve(room, bytes);
    if (!m_writer) {
        m_writer = std::make_unique<Writer>(m_file);
    }
    m_writer->MakeRoom(room);
}

void Preferences::Save()
{
    HandOver(nullptr);
}

void Preferences::Save(const SaveNote& note)
{
    HandOver(&note);
}

void Preferences::HandOver(const SaveNote* note)
{
    // What did not reach the disk is written again.
    if (m_writer && m_writer->TakeFailed()) {
        m_changed = true;
    }
    if (!m_changed) {
        if (note) {
            if (!m_writer) {
                m_writer = std::make_unique<Writer>(m_file);
            }
            m_writer->Note(note);
        }
        return;
    }
    WriteText();
    if (!m_writer) {
        m_writer = std::make_unique<Writer>(m_file);
    }
    m_writer->Hand(m_text.text(), note);
    m_changed = false;
}

void Preferences::Flush()
{
    if (m_writer) {
        m_writer->Wait(kFlushPatience);
    }
}

void Preferences::WriteText()
{
    m_text.Clear();
    m_text.BeginMap();
    for (const auto& [key, value] : m_values) {
        m_text.Key(key);
        m_text.Write(value);
    }
    m_text.EndMap();
}

void Preferences::Load()
{
    if (!Files::Exists(m_file)) {
        return;
    }
    const Value stored = Json::Parse(Files::ReadText(m_file));
    for (const auto& [key, value] : stored.AsMap()) {
        m_values.emplace(key, value);
    }
}

void Preferences::OnPause(bool paused)
{
    // A phone may end a paused application without warning, so the pause waits for the disk.
    if (paused) {
        Save();
        Flush();
    }
}

void Preferences::Set(std::string_view key, Value value)
{
    if (const Value* current = Find(key, value.kind()); !current || *current != value) {
        // A key that is there already is not made anew.
        if (const auto found = m_values.find(key); found != m_values.end()) {
            found->second = std::move(value);
        } else if (Values::node_type* ready = FindReady(key)) {
            ready->mapped() = std::move(value);
            AddReady(*ready);
        } else {
            m_values.emplace(std::string(key), std::move(value));
        }
        m_changed = true;
    }
}

const Value* Preferences::Find(std::string_view key, Value::Kind kind) const
{
    const auto found = m_values.find(key);
    return found != m_values.end() && found->second.kind() == kind ? &found->second : nullptr;
}

} // namespace Engine
