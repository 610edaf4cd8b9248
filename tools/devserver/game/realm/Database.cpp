/*
 * Runs SQL on one SQLite connection, owned from opening to destruction. Run prepares, binds, steps
 * and finalizes a statement within one call, and Check turns a bad result code into an exception.
 * Transact sends its BEGIN and COMMIT through the same Run, so whatever its work runs on this
 * object joins the transaction.
 */
#include "devserver/game/realm/Database.h"

#include <sqlite3.h>

namespace DevServer {

using Engine::Value;

namespace {

constexpr int kLockPatienceMs = 2000;

Value FirstColumn(sqlite3_stmt* row)
{
    if (sqlite3_column_type(row, 0) == SQLITE_TEXT) {
        return reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    }
    return sqlite3_column_int64(row, 0);
}

int Bind(sqlite3_stmt* statement, int index, const Value& parameter)
{
    if (parameter.isString()) {
        const std::string& text = parameter.AsString();
        // SQLITE_STATIC makes SQLite keep the pointer without copying, so the text must outlive
        // the steps; the parameters of Run do.
        return sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    return sqlite3_bind_int64(statement, index, parameter.AsInteger());
}

} // namespace

Database::Database(const std::filesystem::path& file) : m_handle(nullptr, sqlite3_close)
{
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path());
    }
    sqlite3* handle = nullptr;
    const int result = sqlite3_open(file.empty() ? ":memory:" : file.c_str(), &handle);
    // Owned before the check, since a failed open can still give a handle: Check reads the error
    // text from it, and its throw then closes it.
    m_handle.reset(handle);
    Check(result);
    sqlite3_busy_timeout(handle, kLockPatienceMs);
    // A request then costs no wait for the disk, and a crash still leaves whole transactions only.
    Run("PRAGMA journal_mode = WAL");
    Run("PRAGMA synchronous = NORMAL");
}

Value::List Database::Run(const char* sql, std::initializer_list<Value> parameters)
{
    sqlite3_stmt* statement = nullptr;
    Check(sqlite3_prepare_v2(m_handle.get(), sql, -1, &statement, nullptr));
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> owner(statement, sqlite3_finalize);
    int index = 0;
    for (const Value& parameter : parameters) {
        Check(Bind(statement, ++index, parameter));
    }
    Value::List rows;
    int result = 0;
    while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
        rows.push_back(FirstColumn(statement));
    }
    Check(result);
    return rows;
}

void Database::Transact(const std::function<void()>& work)
{
    // IMMEDIATE takes the write lock here, before any work is done. SQLite does not nest BEGIN, so
    // work must not call Transact again.
    Run("BEGIN IMMEDIATE");
    try {
        work();
        Run("COMMIT");
    } catch (...) {
        // Bypasses Check, so that a failed rollback cannot replace the exception being rethrown.
        sqlite3_exec(m_handle.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void Database::Check(int result) const
{
    if (result != SQLITE_OK && result != SQLITE_DONE) {
        throw std::runtime_error(std::string("The saves cannot be used: ") + sqlite3_errmsg(m_handle.get()));
    }
}

} // namespace DevServer
