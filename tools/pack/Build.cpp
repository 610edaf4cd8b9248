/*
 * Collects what the scripts declare and what the stages make, and gathers content faults so that
 * they can be reported together. Work runs through Attempt, which turns a ContentError into a
 * noted fault, and StopAtFaults later throws them joined. One mutex guards the assets, files,
 * claimed names and faults while workers run.
 */
#include "pack/Build.h"

#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "tables/compiler/ContentError.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <thread>

#include <fmt/format.h>

namespace Pack {

using namespace Engine;

std::vector<const Declaration*> Build::Declared(std::string_view verb) const
{
    std::vector<const Declaration*> found;
    for (const Declaration& declaration : m_declarations) {
        if (declaration.verb == verb) {
            found.push_back(&declaration);
        }
    }
    return found;
}

void Build::AddAsset(Asset asset)
{
    const std::scoped_lock lock(m_mutex);
    Claim(asset.path, asset.where);
    // The key is copied from the path before the asset is moved, because a pair initialises its
    // first member first.
    m_assets.emplace(asset.path, std::move(asset));
}

void Build::AddFile(const std::string& name, Bytes bytes, const std::string& where)
{
    const std::scoped_lock lock(m_mutex);
    Claim(name, where);
    m_files.emplace(name, std::move(bytes));
}

void Build::AddJson(const std::string& name, const Value& json)
{
    AddFile(name, ToBytes(Json::Write(json, Json::Style::Indented)), "the packer");
}

void Build::Attempt(const std::function<void()>& work)
{
    try {
        work();
    } catch (const ContentError& fault) {
        // The mutex is not recursive; by now the work has unwound and let go of any lock that
        // AddAsset or AddFile took. The set drops repeated messages and sorts them, so thread
        // timing does not change the report.
        const std::scoped_lock lock(m_mutex);
        m_faults.insert(fault.what());
    }
}

void Build::AttemptInParallel(size_t count, const std::function<void(size_t)>& work)
{
    std::atomic<size_t> next = 0;
    const auto takeTurns = [&] {
        for (size_t index = next++; index < count; index = next++) {
            Attempt([&] { work(index); });
        }
    };
    // No more workers than items: 3 items on 8 cores start 3, and none start for a count of 0. The
    // inner max covers hardware_concurrency returning 0 for unknown.
    std::vector<std::future<void>> workers(std::min<size_t>(count, std::max(1U, std::thread::hardware_concurrency())));
    std::ranges::generate(workers, [&] { return std::async(std::launch::async, takeTurns); });
    for (std::future<void>& worker : workers) {
        // Passes on an exception other than ContentError, which Attempt lets through.
        worker.get();
    }
}

void Build::ForEach(std::string_view verb, const std::function<void(const Declaration&)>& work)
{
    const std::vector<const Declaration*> declarations = Declared(verb);
    AttemptInParallel(declarations.size(), [&](size_t index) { work(*declarations[index]); });
}

void Build::RunLater()
{
    for (const std::function<void()>& work : std::exchange(m_later, {})) {
        Attempt(work);
    }
}

void Build::StopAtFaults() const
{
    if (!m_faults.empty()) {
        throw ContentError(Text::Join(m_faults, "\n"));
    }
}

// The caller must hold m_mutex. Assets and loose files share these names, so one cannot take the
// other's.
void Build::Claim(const std::string& name, const std::string& where)
{
    if (!Files::IsSafeRelativeName(name) || std::filesystem::path(name).extension().empty()) {
        throw ContentError(where, fmt::format("'{}' must be a relative path with an extension", name));
    }
    if (const auto [claim, isNew] = m_origins.emplace(name, where); !isNew) {
        throw ContentError(where, fmt::format("'{}' is also made by {}", name, claim->second));
    }
}

} // namespace Pack
