#pragma once

#include <string_view>

/// The pool in which equal texts of all rows share their bytes. Any thread may use it.
namespace DBConfig::UniqueString {

/// The pooled copy, which lasts as long as the process. Malformed UTF-8 is repaired.
std::string_view Intern(std::string_view text);

/// Whether these very bytes are the pool's, and not just equal to them.
bool IsInterned(std::string_view text);

/// Forgets the texts. Those that were handed out stay valid.
void Clear();
void TrimExcess();

} // namespace DBConfig::UniqueString
