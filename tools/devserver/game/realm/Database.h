#pragma once

#include "engine/core/Value.h"

#include <filesystem>
#include <functional>
#include <memory>

struct sqlite3;

namespace DevServer {

/// An SQLite database. Failures throw.
class Database {
public:
    /// An empty path keeps it in memory.
    explicit Database(const std::filesystem::path& file);

    /// Runs one statement, with a whole number or a text for each "?". Gives the first column of each row.
    Engine::Value::List Run(const char* sql, std::initializer_list<Engine::Value> parameters = {});

    /// All that `work` writes is kept, or nothing of it when it throws.
    void Transact(const std::function<void()>& work);

private:
    void Check(int result) const;

    std::unique_ptr<sqlite3, int (*)(sqlite3*)> m_handle;
};

} // namespace DevServer
