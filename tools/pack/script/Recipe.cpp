/*
 * Gives a script value in the type its reader asks for, and throws a ContentError with the value's
 * place if it holds something else. The typed readers check the scalar and report through
 * Expected, which ends in Fail. Keyed access goes through Find and members, so looking up a key in
 * a value that is no table throws as well. References and pointers handed out point into the
 * recipe, which must outlive them.
 */
#include "pack/script/Recipe.h"

#include "engine/core/Text.h"
#include "tables/compiler/ContentError.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace Pack {

Recipe::Recipe(Origin origin, std::vector<Recipe> items, Members members)
    : m_origin(std::move(origin)), m_isTable(true), m_items(std::move(items)), m_members(std::move(members))
{}

void Recipe::Fail(const std::string& reason) const
{
    throw ContentError(where(), reason);
}

bool Recipe::Flag() const
{
    if (!std::holds_alternative<bool>(m_scalar)) {
        Expected("true or false");
    }
    return std::get<bool>(m_scalar);
}

float Recipe::Number() const
{
    // Finiteness is tested after narrowing: 1e39 is a finite double but infinite as a float, so it
    // is refused.
    if (!isNumber() || !std::isfinite(static_cast<float>(std::get<double>(m_scalar)))) {
        Expected("a number");
    }
    return static_cast<float>(std::get<double>(m_scalar));
}

float Recipe::Number(float low, float high) const
{
    if (Number() < low || Number() > high) {
        Expected(fmt::format("from {} to {}", low, high));
    }
    return Number();
}

int Recipe::Integer(int low, int high) const
{
    // A value that is no number becomes NaN, which differs from its own floor and so fails the
    // same check as 2.5 does.
    const double number = isNumber() ? std::get<double>(m_scalar) : std::nan("");
    if (number != std::floor(number) || number < low || number > high) {
        Expected(fmt::format("a whole number from {} to {}", low, high));
    }
    return static_cast<int>(number);
}

const std::string& Recipe::Text() const
{
    if (!isText()) {
        Expected("a text");
    }
    return std::get<std::string>(m_scalar);
}

const std::vector<Recipe>& Recipe::Items(std::optional<size_t> count) const
{
    if (!m_isTable || (count && m_items.size() != *count)) {
        Expected(count ? fmt::format("a list of {}", *count) : "a list");
    }
    return m_items;
}

std::vector<const Recipe*> Recipe::FlatItems() const
{
    std::vector<const Recipe*> flat;
    for (const Recipe& item : Items()) {
        // A table without members counts as a list and is opened up, an empty one adding nothing;
        // one with members stays whole. So {a, false, {b, {c}}, {x = 1}} gives a, b, c and {x =
        // 1}.
        if (item.m_isTable && item.m_members.empty()) {
            std::ranges::copy(item.FlatItems(), std::back_inserter(flat));
        } else if (item.m_scalar != Scalar(false)) {
            flat.push_back(&item);
        }
    }
    return flat;
}

const Recipe::Members& Recipe::members() const
{
    if (!m_isTable) {
        Expected("a table");
    }
    return m_members;
}

const Recipe& Recipe::operator[](std::string_view key) const
{
    const Recipe* member = Find(key);
    if (!member) {
        Fail(fmt::format("'{}' is missing", key));
    }
    return *member;
}

const Recipe* Recipe::Find(std::string_view key) const
{
    const auto found = members().find(key);
    return found != m_members.end() ? &found->second : nullptr;
}

bool Recipe::FlagOr(std::string_view key, bool fallback) const
{
    // The fallback stands in for an absent key; a member of the wrong type still throws. NumberOr
    // and TextOr work the same way.
    const Recipe* member = Find(key);
    return member ? member->Flag() : fallback;
}

float Recipe::NumberOr(std::string_view key, float fallback) const
{
    const Recipe* member = Find(key);
    return member ? member->Number() : fallback;
}

std::string Recipe::TextOr(std::string_view key, std::string_view fallback) const
{
    const Recipe* member = Find(key);
    return member ? member->Text() : std::string(fallback);
}

void Recipe::Allow(const std::vector<std::string_view>& keys) const
{
    for (const auto& [key, member] : members()) {
        if (std::ranges::find(keys, key) == keys.end()) {
            Fail(fmt::format("'{}' means nothing here; known are: {}", key, Engine::Text::Join(keys, ", ")));
        }
    }
}

std::string Recipe::Fingerprint() const
{
    if (isText()) {
        // The length in front keeps a text's own characters from being read as structure. A table
        // with the item "ab" and x = 1.5 gives {2:ab[x]1.5;}. Origins stay out, and the map keeps
        // members in key order.
        return fmt::format("{}:{}", Text().size(), Text());
    }
    if (isNumber()) {
        return fmt::format("{};", std::get<double>(m_scalar));
    }
    if (!m_isTable) {
        return m_scalar == Scalar(true) ? "T" : "F";
    }
    std::string print = "{";
    for (const Recipe& item : m_items) {
        print += item.Fingerprint();
    }
    for (const auto& [key, member] : m_members) {
        print += fmt::format("[{}]{}", key, member.Fingerprint());
    }
    return print + "}";
}

void Recipe::Expected(std::string_view what) const
{
    // List items carry the key of the table around them, so the message names that key for them
    // too.
    Fail(fmt::format("'{}' must be {}", m_origin.key, what));
}

void Recipe::FailChoice(const std::vector<std::string_view>& names) const
{
    Expected(fmt::format("one of {}, not '{}'", Engine::Text::Join(names, ", "), Text()));
}

} // namespace Pack
