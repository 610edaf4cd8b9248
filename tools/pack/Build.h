#pragma once

#include "engine/core/Text.h"
#include "pack/Asset.h"
#include "pack/Cache.h"
#include "pack/Sources.h"
#include "pack/output/Folders.h"
#include "pack/script/Script.h"

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>

namespace Pack {

/// One version of the content as the stages work on it: what the scripts declared, and the assets and files made so
/// far.
class Build {
public:
    using Assets = std::map<std::string, Asset, Engine::Text::CaseBlindLess>;

    Build(const Sources& sources, Cache& cache) : m_sources(sources), m_cache(cache) {}

    const Sources& sources() const { return m_sources; }
    Cache& cache() { return m_cache; }

    void Declare(Declaration declaration) { m_declarations.push_back(std::move(declaration)); }

    /// In the order of their files' names, then of their lines.
    std::vector<const Declaration*> Declared(std::string_view verb) const;

    /// Any thread may add. Both throw ContentError for a name that is unsafe, or taken in any letter case.
    void AddAsset(Asset asset);

    /// A loose file of the package, such as "Database/Item.lua". `where` is what it was made from.
    void AddFile(const std::string& name, Engine::Bytes bytes, const std::string& where);
    void AddJson(const std::string& name, const Engine::Value& json);

    Assets& assets() { return m_assets; }
    FileSet& files() { return m_files; }

    /// Runs a piece of work, and notes its ContentError instead of passing it on, so that one run shows every fault.
    void Attempt(const std::function<void()>& work);

    /// Attempts work(0) to work(count - 1) on all cores.
    void AttemptInParallel(size_t count, const std::function<void(size_t)>& work);

    /// The same for each declaration of a verb.
    void ForEach(std::string_view verb, const std::function<void(const Declaration&)>& work);

    /// Work that needs every stage's assets, such as looking for what the tables name. It runs after the stages.
    void Later(std::function<void()> work) { m_later.push_back(std::move(work)); }
    /// Attempts the work given to Later, in its order.
    void RunLater();

    /// Throws the noted faults as one ContentError.
    void StopAtFaults() const;

private:
    const Sources& m_sources;
    Cache& m_cache;
    std::deque<Declaration> m_declarations;
    std::vector<std::function<void()>> m_later;

    std::mutex m_mutex;
    Assets m_assets;
    FileSet m_files;
    std::map<std::string, std::string, Engine::Text::CaseBlindLess> m_origins;
    std::set<std::string> m_faults;

    void Claim(const std::string& name, const std::string& where);
};

} // namespace Pack
