/*
 * Cuts the text of method and member signatures into type names, a name and argument lists,
 * without resolving any of them. The readers share one technique: a view of the remaining text is
 * shortened from the front as pieces are taken, so the steps depend on their order. Method parsing
 * hands the same remainder, from just behind the name, to the generic and the argument reader,
 * which each search their own copy of the view.
 */
#include "kit/core/services/types/Signatures.h"

#include "engine/core/Text.h"
#include "kit/base/Kit.h"

#include <algorithm>

namespace OrvenKit {
namespace {

constexpr std::string_view kSpace = " \t\n\r";
constexpr std::string_view kNameEnds = " \t\n\r(<";
constexpr size_t kNone = std::string_view::npos;

/// Takes the text up to the first of those characters off the front.
std::string_view TakeUntil(std::string_view& text, std::string_view characters)
{
    const std::string_view taken = text.substr(0, text.find_first_of(characters));
    text.remove_prefix(taken.size());
    return taken;
}

/// They do not nest: the first ">" ends them.
std::vector<std::string> ReadGenericArguments(std::string_view rest)
{
    // Stopping at "(" too keeps a "<" inside the parameters from counting: "Add(List<int> y)" has
    // no generic arguments.
    TakeUntil(rest, "<(");
    if (!rest.starts_with('<')) {
        return {};
    }
    rest.remove_prefix(1);
    std::vector<std::string> items = Text::Split(Signatures::WithoutSpace(TakeUntil(rest, ">(")), ',');
    // Without a closing ">" the last piece is dropped, so "F<A,B(" yields only A.
    if (!rest.starts_with('>')) {
        items.pop_back();
    }
    std::erase(items, "");
    return items;
}

std::vector<std::string> ReadArguments(std::string_view rest)
{
    const size_t open = rest.find('(');
    // When there is no "(", this search starts at the end and finds nothing, so the one test below
    // covers both brackets.
    const size_t close = rest.find(')', open);
    if (close == kNone) {
        return {};
    }
    std::vector<std::string> types;
    for (std::string_view item : Signatures::SplitArguments(rest.substr(open + 1, close - open - 1), '<', '>')) {
        item = Text::Trim(item);
        if (!item.empty()) {
            // Cutting at the first space drops the parameter's name: "List<int> y" leaves
            // "List<int>".
            types.emplace_back(TakeUntil(item, kSpace));
        }
    }
    return types;
}

} // namespace

std::optional<MethodSignature> MethodSignature::Parse(std::string_view signature)
{
    if (Text::IsBlank(signature)) {
        return std::nullopt;
    }
    MethodSignature parsed;
    std::string_view rest = Text::Trim(signature, kSpace);
    // A space inside the parentheses does not end a return type.
    if (rest.find_first_of(kSpace) < rest.find('(')) {
        parsed.returnType = TakeUntil(rest, kSpace);
        rest = Text::TrimStart(rest, kSpace);
    }
    parsed.methodName = TakeUntil(rest, kNameEnds);
    parsed.genericArguments = ReadGenericArguments(rest);
    parsed.arguments = ReadArguments(rest);
    return parsed;
}

std::optional<MemberSignature> MemberSignature::Parse(std::string_view signature)
{
    std::string_view rest = Text::Trim(signature);
    const std::string_view typeName = TakeUntil(rest, kSpace);
    if (rest.empty()) {
        return std::nullopt;
    }
    return MemberSignature{std::string(typeName), std::string(Text::TrimStart(rest, kSpace))};
}

std::string Signatures::WithoutSpace(std::string_view text)
{
    std::string compact(text);
    std::erase_if(compact, [](char c) { return kSpace.find(c) != kNone; });
    return compact;
}

// The pieces are views into `list`, whose text must outlive them. "Dictionary<string,int>,bool"
// gives two pieces, since the first comma is met at depth 1. An empty piece between two commas is
// kept, but one after a last comma is not.
std::vector<std::string_view> Signatures::SplitArguments(std::string_view list, char open, char close)
{
    std::vector<std::string_view> items;
    size_t begin = 0;
    int32_t depth = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        depth += (list[i] == open ? 1 : 0) - (list[i] == close ? 1 : 0);
        if (list[i] == ',' && depth == 0) {
            items.push_back(list.substr(begin, i - begin));
            begin = i + 1;
        }
    }
    if (begin < list.size()) {
        items.push_back(list.substr(begin));
    }
    return items;
}

} // namespace OrvenKit
