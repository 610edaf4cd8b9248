#pragma once

#include "kit/base/runtime/text/Format.h"

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace OrvenKit::StringUtils {

/// A format and its arguments, kept as values and formatted when the text is first asked for, then never again.
/// Without a format the text is the arguments' own texts run together. A failed format gives the empty text.
///
///     UDebug::Ensure(count > 0, LazyFormatedString("{0} has no {1}", owner, item));
template <class... Args>
class LazyFormatedString {
public:
    explicit LazyFormatedString(std::string_view format, Args... args) : m_format(format), m_args(std::move(args)...) {}

    const std::string& GetFormatedString() const
    {
        if (!m_text) {
            m_text = std::apply([this](const Args&... args) { return Compose(args...); }, m_args);
        }
        return *m_text;
    }
    std::string ToString() const { return GetFormatedString(); }

private:
    std::string Compose(const Args&... args) const
    {
        if (!m_format.empty()) {
            return FormatFast(m_format, args...);
        }
        std::string joined;
        (FormatArg(args).AppendTo(joined), ...);
        return joined;
    }

    std::string m_format;
    std::tuple<Args...> m_args;
    mutable std::optional<std::string> m_text;
};

/// The form that holds a finished text.
template <>
class LazyFormatedString<> {
public:
    explicit LazyFormatedString(std::string text = {}) : m_text(std::move(text)) {}

    const std::string& GetFormatedString() const { return m_text; }
    std::string ToString() const { return m_text; }

private:
    std::string m_text;
};

/// Literal texts are kept as copies, since the value may outlive the caller's buffer.
template <class T, class Decayed = std::decay_t<T>>
using LazyArgument = std::conditional_t<std::is_same_v<Decayed, const char*> || std::is_same_v<Decayed, char*> ||
                                            std::is_same_v<Decayed, std::string_view>,
                                        std::string, Decayed>;

template <class... Args>
LazyFormatedString(std::string_view, Args&&...) -> LazyFormatedString<LazyArgument<Args>...>;

} // namespace OrvenKit::StringUtils
