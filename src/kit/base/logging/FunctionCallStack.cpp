/*
 * Records what the program is working on as a stack of entries, each pushed and taken out by a
 * FunctionCallStackScope. An entry's guid links it to its scope, and 0 means that nothing was
 * recorded. Readers work on a copy of the stack, so that formatting and predicates run without the
 * lock.
 */
#include "kit/base/logging/FunctionCallStack.h"

#include "engine/core/Text.h"
#include "kit/base/logging/LogFile.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace OrvenKit {
namespace {

constexpr size_t kFunctionCallStackMaxEntries = 256;
constexpr size_t kRuleWidth = 67;

void AppendEntry(std::string& text, const FunctionCallStack::Info& info, bool compact)
{
    StringUtils::AppendFormatFast(text, info.id != 0 ? "{0}:({1}), id = {2}\n" : "{0}:({1})\n", info.path, info.line,
                                  info.id);
    if (info.extra.empty()) {
        return;
    }
    // A lone line feed in front does not make a text of several lines.
    if (info.extra.find('\n', 1) != std::string::npos) {
        // Indents the later lines to match the first.
        text += "    [EXTRA]:\n        " + Text::Replace(info.extra, "\n", "\n        ");
    } else {
        text += (compact ? "    [EXTRA]: " : "    [EXTRA]:\n        ") + info.extra;
    }
    text += '\n';
}

} // namespace

FunctionCallStack& FunctionCallStack::sharedInstance()
{
    static FunctionCallStack instance;
    return instance;
}

std::string FunctionCallStack::Dump(bool compact) const
{
    const std::vector<Info> entries = Snapshot();
    if (entries.empty()) {
        return {};
    }
    const std::string rule = std::string(kRuleWidth, '-') + '\n';
    std::string text = compact ? "FunctionCallStack dump: " : rule + "FunctionCallStack dump:\n" + rule;
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        AppendEntry(text, *entry, compact);
    }
    return text + (compact ? "\n" : rule);
}

bool FunctionCallStack::Exists(const std::function<bool(const Info&)>& match) const
{
    // An empty predicate matches nothing. Because it runs on a copy, the predicate may itself open
    // scopes without blocking on the mutex.
    return match && std::ranges::any_of(Snapshot(), [&match](const Info& info) {
               try {
                   return match(info);
               } catch (const std::exception&) {
                   return false;
               }
           });
}

void FunctionCallStack::Reset()
{
    const std::lock_guard lock(m_mutex);
    m_stack.clear();
    m_disabled = false;
}

int32_t FunctionCallStack::Push(Info info)
{
    const std::lock_guard lock(m_mutex);
    if (m_disabled) {
        return 0;
    }
    // After 2147483647 the remainder is 0 and the next guid is 1, so the sum can't overflow and 0
    // stays reserved for entries that were not recorded.
    m_lastGuid = m_lastGuid % std::numeric_limits<int32_t>::max() + 1;
    info.guid = m_lastGuid;
    m_stack.push_back(std::move(info));
    return m_lastGuid;
}

void FunctionCallStack::Pop(int32_t guid)
{
    std::unique_lock lock(m_mutex);
    // If a newer entry lies on top, this one stays in the stack: only Remove reaches below the
    // top.
    if (!m_stack.empty() && m_stack.back().guid == guid) {
        m_stack.pop_back();
    }
    // Checked even when nothing was popped: 256 remaining entries are accepted, while 257 clear
    // the stack and stop recording until Reset.
    if (m_stack.size() > kFunctionCallStackMaxEntries) {
        m_stack.clear();
        m_disabled = true;
        // The error reaches the log hooks, and one that dumps this stack would block on the mutex
        // if it were still held.
        lock.unlock();
        ULogFile::sharedInstance().LogError("FunctionCallStackScope stack overflow!");
    }
}

bool FunctionCallStack::Remove(int32_t guid)
{
    const std::lock_guard lock(m_mutex);
    return std::erase_if(m_stack, [guid](const Info& info) { return info.guid == guid; }) > 0;
}

std::vector<FunctionCallStack::Info> FunctionCallStack::Snapshot() const
{
    const std::lock_guard lock(m_mutex);
    return m_stack;
}

FunctionCallStackScope::FunctionCallStackScope(std::string extra, std::source_location where)
    : FunctionCallStackScope(0, std::move(extra), where)
{}

FunctionCallStackScope::FunctionCallStackScope(int32_t id, std::string extra, std::source_location where)
    : m_guid(FunctionCallStack::sharedInstance().Push(
          {where.file_name(), static_cast<int32_t>(where.line()), id, 0, std::move(extra)}))
{}

void FunctionCallStackScope::Dispose()
{
    if (m_guid != 0) {
        // Zeroing the guid makes a second call do nothing, including the destructor's after an
        // explicit Dispose.
        FunctionCallStack::sharedInstance().Pop(std::exchange(m_guid, 0));
    }
}

bool FunctionCallStackScope::Remove()
{
    // False also when the stack was cleared in the meantime.
    if (m_guid == 0 || !FunctionCallStack::sharedInstance().Remove(m_guid)) {
        return false;
    }
    m_guid = 0;
    return true;
}

} // namespace OrvenKit
