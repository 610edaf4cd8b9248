/*
 * Keeps a short history of load times in a service. A RecordScope decides at its start whether to
 * measure, and its destructor stores the result, so nested loads appear before the one around
 * them.
 */
#include "kit/core/assets/loading/AssetLoadRecorder.h"

#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "kit/base/logging/UDebug.h"

namespace OrvenKit::AssetLoadRecorder {

namespace {

struct Recorded {
    std::deque<Record> records;
};

} // namespace

bool enabled()
{
    const DeviceProfile& profile = Application::profile();
    return (profile.isDebugBuild || profile.isEditor) && profile.isPlaying && UDebug::enabled() &&
           !UDebug::profilerEnabled();
}

const std::deque<Record>& records()
{
    return Service<Recorded>().records;
}

RecordScope::RecordScope(std::string_view path, const Request& request)
{
    if (enabled()) {
        m_record = {std::string(path), request};
        m_start = Time::realNow();
    }
}

RecordScope::~RecordScope()
{
    if (!m_record) {
        return;
    }
    m_record->timeCost = Time::realNow() - m_start;
    std::deque<Record>& kept = Service<Recorded>().records;
    kept.push_back(std::move(*m_record));
    // Each scope adds one record, so dropping one is enough: the 257th pushes out the oldest.
    if (kept.size() > kKeptRecords) {
        kept.pop_front();
    }
}

} // namespace OrvenKit::AssetLoadRecorder
