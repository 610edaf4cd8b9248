#pragma once

#include <cstdint>
#include <string_view>

namespace Testing {

/// The text that a line logged in this format begins with, before its first argument: what a test looks for when it
/// asks whether the line was logged, whatever the line's arguments.
constexpr std::string_view HeadOf(std::string_view format)
{
    return format.substr(0, format.find('{'));
}

/// The words that the schema declares for a refusal's log. Where it declares none, a text that no log holds, so that a
/// test that looks for them fails.
template <class Refusal>
constexpr std::string_view LoggedWords(int32_t result)
{
    const auto* refusal = Refusal::Find(result);
    return refusal != nullptr && !refusal->logged.empty() ? refusal->logged : "\x01no words declared";
}

} // namespace Testing
