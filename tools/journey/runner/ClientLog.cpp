/*
 * Collects what the clients log and decides which errors fail the journey. Each error is matched
 * against the expectations as it arrives, and an unmatched one waits as a surprise until
 * CheckNoSurprises throws it. An expectation therefore has to be registered before its error
 * comes.
 */
#include "journey/runner/ClientLog.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <utility>

namespace Journey {
namespace {

constexpr size_t kTailLength = 25;

} // namespace

void ClientLog::Add(const std::string& text, bool isError)
{
    const std::string line = (isError ? "ERROR " : "") + text;
    m_lines.push_back(line);
    // An entry may arrive from the engine's log and from the kit's.
    if (m_tail.empty() || m_tail.back() != line) {
        m_tail.push_back(line);
        if (m_echoes) {
            fmt::print("  | {}\n", line);
        }
    }
    if (m_tail.size() > kTailLength) {
        m_tail.pop_front();
    }
    if (isError && !IsExpected(text)) {
        m_surprises.push_back("the game logged an error: " + text);
    }
}

void ClientLog::AddUnsaidRefusal(const std::string& text)
{
    m_lines.push_back("UNSAID " + text);
    m_tail.push_back(m_lines.back());
    if (m_tail.size() > kTailLength) {
        m_tail.pop_front();
    }
    if (!IsExpected(text)) {
        m_surprises.push_back("a refusal went unsaid: " + text);
    }
}

bool ClientLog::IsExpected(const std::string& text)
{
    // The loop does not stop at the first match: one text can fulfil several expectations, and
    // CheckExpectedCame needs each of them marked.
    bool isExpected = false;
    for (Expectation& expectation : m_expected) {
        if (text.find(expectation.part) != std::string::npos) {
            expectation.hasCome = true;
            isExpected = true;
        }
    }
    return isExpected;
}

std::vector<std::string> ClientLog::Lines(std::string_view part) const
{
    std::vector<std::string> found;
    std::ranges::copy_if(m_lines, std::back_inserter(found),
                         [part](const std::string& line) { return line.find(part) != std::string::npos; });
    return found;
}

void ClientLog::CheckNoSurprises()
{
    if (!m_surprises.empty()) {
        // Throws the first surprise and drops them all, so a later check does not report the same
        // failure again.
        throw std::runtime_error(std::exchange(m_surprises, {}).front());
    }
}

void ClientLog::CheckExpectedCame() const
{
    for (const Expectation& expectation : m_expected) {
        if (expectation.isRequired && !expectation.hasCome) {
            throw std::runtime_error(fmt::format("the game never logged the expected error \"{}\"", expectation.part));
        }
    }
}

} // namespace Journey
