#pragma once

#include "kit/base/runtime/text/Format.h"

#include <string>
#include <tuple>
#include <utility>

namespace OrvenKit {

/// A `std::tuple` that prints as "(3, 4)". It compares, unpacks and serves as a key like any other.
template <class... Items>
class STuple : public std::tuple<Items...> {
public:
    using std::tuple<Items...>::tuple;

    std::string ToString() const
    {
        std::string text = "(";
        return ToString(text);
    }

    /// Appends the items and ")" to `text`, and returns the whole of it. A null item adds nothing.
    const std::string& ToString(std::string& text) const
    {
        const char* separator = "";
        const auto append = [&](const auto& item) {
            text += std::exchange(separator, ", ");
            text += StringUtils::ToString(item);
        };
        std::apply([&append](const auto&... items) { (append(items), ...); }, *this);
        return text += ")";
    }
};

template <class... Items>
STuple(Items...) -> STuple<Items...>;

} // namespace OrvenKit

template <class... Items>
struct std::tuple_size<OrvenKit::STuple<Items...>> : std::tuple_size<std::tuple<Items...>> {};

template <size_t Index, class... Items>
struct std::tuple_element<Index, OrvenKit::STuple<Items...>> : std::tuple_element<Index, std::tuple<Items...>> {};
