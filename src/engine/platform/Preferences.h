#pragma once

#include "engine/core/Event.h"
#include "engine/core/Value.h"
#include "engine/platform/Json.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// Small values that last between runs: `Service<Preferences>()`. A key holds one integer, float or text; reading it as
/// another type gives the fallback. Changes reach the disk at Save, when the application pauses and when the run ends.
///
/// The file is written by a thread of the preferences' own, so that a Save in a frame never waits for the disk: it
/// hands the whole text over and returns. The thread writes the latest text it has been handed, so a later save is
/// never overwritten by an earlier one, and it replaces the file atomically, so a crash leaves the last complete save
/// or the new one.
class Preferences {
public:
    /// What a save tells the log where its write really happens, on the writing thread: `written` once its text is on
    /// the disk, `failed` with the failure's text when its write fails, in place of the store's own line. Both are
    /// called from that thread. A note lives as long as the program, as a static does.
    struct SaveNote {
        void (*written)();
        void (*failed)(const char* what);
    };

    /// Uses "preferences.json" in the application's data folder.
    Preferences();
    /// A damaged file is renamed, with a warning, and the store starts empty.
    explicit Preferences(std::filesystem::path file);
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    bool HasKey(std::string_view key) const;
    int32_t GetInt(std::string_view key, int32_t fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;

    void SetInt(std::string_view key, int32_t value) { Set(key, value); }
    void SetFloat(std::string_view key, float value) { Set(key, value); }
    void SetString(std::string_view key, std::string_view value);
    /// Makes room, in the key's text if it holds one and in what a save writes and hands to the writing thread, for
    /// the key's text to grow to `bytes`, so that the first save of such a text takes nothing from the heap. A key
    /// that is not there yet has its entry made ready beside the store, so that its first setting, of a text or a
    /// number, adds it without the heap either. Stores and writes nothing. Waits for the writing thread to take the
    /// room for no more than a couple of seconds.
    void MakeRoom(std::string_view key, size_t bytes);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    /// Hands the file's text to the writing thread if anything has changed, and returns at once. The text is written
    /// into buffers kept for the next save, so that a save takes nothing from the heap. A write that fails is logged,
    /// and its changes stay pending for the next Save.
    void Save();
    /// Saves as Save does, and the thread that writes the text logs the note's lines. A save that changes nothing
    /// writes nothing, and its note is told how the write of the text that it would have written went.
    void Save(const SaveNote& note);
    /// Returns once what Save handed over is on the disk. Throws what the last write threw, or when the write has not
    /// ended within a few seconds, as on a disk that has stalled.
    void Flush();

private:
    class Writer;

    void HandOver(const SaveNote* note);
    void WriteText();
    void Load();
    void OnPause(bool paused);
    void Set(std::string_view key, Value value);
    const Value* Find(std::string_view key, Value::Kind kind) const;

    std::filesystem::path m_file;
    using Values = std::map<std::string, Value, std::less<>>;

    /// The entry made ready for `key`, or null.
    Values::node_type* FindReady(std::string_view key);
    /// Moves an entry of `m_ready` into the store.
    void AddReady(Values::node_type& entry);

    Values m_values;
    /// Entries of keys that are not stored yet, made by `MakeRoom` for their first setting.
    std::vector<Values::node_type> m_ready;
    bool m_changed = false;
    Json::Writer m_text{Json::Style::Indented};
    /// Started by the first Save.
    std::unique_ptr<Writer> m_writer;
    Subscription m_pause;
};

} // namespace Engine
