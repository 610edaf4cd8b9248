/*
 * Tells whether a text holds masked words, and masks them in a copy, through one BinaryWordFilter
 * that every caller shares by way of a Service.
 */
#include "game/tools/WordFilter.h"

#include "engine/core/Service.h"
#include "kit/base/data/BinaryWordFilter.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/files/ProjectPath.h"

namespace TansyGame::WordFilter {

namespace {

struct WordFilterState {
    std::optional<BinaryWordFilter> filter;
};

} // namespace

const BinaryWordFilter& sharedInstance()
{
    if (!Service<WordFilterState>().filter) {
        Load();
    }
    return *Service<WordFilterState>().filter;
}

void Load()
{
    std::optional<BinaryWordFilter>& filter = Service<WordFilterState>().filter;
    LogFile& log = ULogFile::sharedInstance();
    std::string path;
    bool succeeded = false;
    if (filter) {
        log.Log("WordFilter has already beed loaded.");
    } else {
        // The filter is put in place before the file is read, so that even after a failed load
        // sharedInstance has an object to return and does not load again.
        filter.emplace();
        path = std::filesystem::path(ProjectPath::GetAssetRoot()) / FileName;
        Utils::PCall([&] { succeeded = filter->Load(path, FileName); });
    }
    log.Log("WordFilter load: '{0}', succeeded: {1}, nodeCount: {2}", path, succeeded, filter->GetNodeCount());
}

bool ContainsMaskedWords(std::string_view str)
{
    return sharedInstance().CountOfMaskedWords(str) > 0;
}

std::string MaskWords(std::string_view str)
{
    // The filter changes the text it is given, so it gets a copy and the caller's text stays as it
    // was.
    std::string masked(str);
    sharedInstance().MaskWords(masked);
    return masked;
}

} // namespace TansyGame::WordFilter
