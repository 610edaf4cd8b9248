/*
 * Builds, loads and walks a character tree kept as flat arrays, to count or mask words in text.
 * Build writes a header, the nodes and the child numbers; LoadBytes reads them back, and IsSound
 * checks the numbers that Search later uses as indexes unchecked. CountOfMaskedWords asks
 * MatchLength at successive offsets, and MaskWords overwrites the units it reports.
 */
#include "kit/base/data/BinaryWordFilter.h"

#include "engine/core/Text.h"
#include "engine/platform/Files.h"
#include "kit/base/runtime/files/StreamingAssetsLoader.h"

#include <algorithm>
#include <bit>
#include <map>

namespace OrvenKit {

namespace {

static_assert(std::endian::native == std::endian::little, "the file's records are copied as they are");

/// Up to this many children need not be sorted.
constexpr size_t kMostScannedChildren = 8;

char16_t ToLower(char16_t character)
{
    return character >= u'A' && character <= u'Z' ? static_cast<char16_t>(character - u'A' + u'a') : character;
}

// The signs are checked before the size is computed, because a negative count would turn into a
// huge unsigned number. On false, items is untouched.
template <class T>
bool ReadArray(ByteView file, int32_t offset, int32_t count, std::vector<T>& items)
{
    if (offset < 0 || count < 0 || static_cast<size_t>(offset) + sizeof(T) * count > file.size()) {
        return false;
    }
    items.resize(count);
    std::ranges::copy(file.subspan(offset, sizeof(T) * count), reinterpret_cast<uint8_t*>(items.data()));
    return true;
}

template <class T>
void WriteArray(Bytes& file, const std::vector<T>& items)
{
    const auto* begin = reinterpret_cast<const uint8_t*>(items.data());
    file.insert(file.end(), begin, begin + sizeof(T) * items.size());
}

} // namespace

// For "ab" and "ac" the nodes are root 0, a 1, b 2 and c 3, and the child numbers are 1, 2, 3: the
// root takes one from offset 0, node a two from offset 1. With a 24-byte header and 8-byte nodes,
// the child numbers begin at byte 24 + 4 * 8 = 56, and the file has 68 bytes.
Bytes BinaryWordFilter::Build(std::span<const std::string> words)
{
    std::vector<Node> nodes(1);
    std::vector<std::map<char16_t, int32_t>> children(1);
    for (const std::string& word : words) {
        int32_t node = 0;
        for (const char16_t unit : Text::ToUtf16(word)) {
            // The next node number is used only when the character is new here; otherwise emplace
            // keeps the existing child.
            const auto [child, isNew] = children[node].emplace(ToLower(unit), static_cast<int32_t>(nodes.size()));
            node = child->second;
            if (isNew) {
                nodes.push_back({ToLower(unit)});
                children.emplace_back();
            }
        }
        // An empty word marks the root, which MatchLength never tests, so it matches nothing.
        nodes[node].internalData = Node::kEndingBit;
    }

    Header header{};
    std::vector<int32_t> indexes;
    for (size_t i = 0; i < nodes.size(); ++i) {
        // The count shares 16 bits with kEndingBit, so 32767 is the most it can hold; 32768 would
        // read as an ending.
        if (children[i].size() >= Node::kEndingBit) {
            throw std::length_error("Too many words begin alike.");
        }
        nodes[i].internalData |= static_cast<uint16_t>(children[i].size());
        nodes[i].childIndexOffset = static_cast<int32_t>(indexes.size());
        header.maxChildCount = std::max(header.maxChildCount, nodes[i].childCount());
        // The map yields its characters in ascending order, which the binary search in Search
        // depends on.
        for (const auto& [character, child] : children[i]) {
            indexes.push_back(child);
        }
    }
    header.nodeCount = static_cast<int32_t>(nodes.size());
    header.nodeOffset = sizeof(Header);
    header.indexCount = static_cast<int32_t>(indexes.size());
    header.indexBufOffset = header.nodeOffset + header.nodeCount * int32_t{sizeof(Node)};
    header.fileSize = header.indexBufOffset + header.indexCount * int32_t{sizeof(int32_t)};

    Bytes file;
    WriteArray(file, std::vector{header});
    WriteArray(file, nodes);
    WriteArray(file, indexes);
    return file;
}

bool BinaryWordFilter::Load(const std::string& path, std::string_view fileName)
{
    Bytes file = Files::TryRead(path).value_or(Bytes());
    if (file.empty() && !fileName.empty()) {
        file = StreamingAssetsLoader::LoadBytes(fileName, false).value_or(Bytes());
    }
    return LoadBytes(file);
}

bool BinaryWordFilter::LoadBytes(ByteView file)
{
    std::vector<Header> header;
    const bool isLoaded = ReadArray(file, 0, 1, header) &&
                          ReadArray(file, header[0].nodeOffset, header[0].nodeCount, m_nodes) &&
                          ReadArray(file, header[0].indexBufOffset, header[0].indexCount, m_indexBuffer) && IsSound();
    // A later step may fail after m_nodes was already replaced. The reset brings back the lone
    // root that MatchLength starts from.
    if (!isLoaded) {
        *this = {};
    }
    return isLoaded;
}

bool BinaryWordFilter::IsSound() const
{
    const auto hasItsChildren = [this](const Node& node) {
        // Added in 64 bits, since an offset near the int32_t limit would overflow.
        const int64_t end = int64_t{node.childIndexOffset} + node.childCount();
        return node.childCount() == 0 || (node.childIndexOffset >= 0 && end <= std::ssize(m_indexBuffer));
    };
    const auto isNode = [this](int32_t index) { return index >= 0 && index < GetNodeCount(); };
    return !m_nodes.empty() && std::ranges::all_of(m_nodes, hasItsChildren) &&
           std::ranges::all_of(m_indexBuffer, isNode);
}

const BinaryWordFilter::Node* BinaryWordFilter::Search(const Node& node, char16_t target) const
{
    if (node.childCount() == 0) {
        return nullptr;
    }
    const auto children = std::span(m_indexBuffer).subspan(node.childIndexOffset, node.childCount());
    const auto valueOf = [this](int32_t child) { return m_nodes[child].value; };
    const auto found = children.size() <= kMostScannedChildren
                           ? std::ranges::find(children, target, valueOf)
                           : std::ranges::lower_bound(children, target, {}, valueOf);
    // The binary search may stop at a larger character, so the value is compared once more.
    return found != children.end() && valueOf(*found) == target ? &m_nodes[*found] : nullptr;
}

size_t BinaryWordFilter::MatchLength(std::u16string_view text) const
{
    size_t longest = 0;
    const Node* node = &m_nodes.front();
    // An ending does not stop the walk: with "ab" and "abcd", the text "abce" passes the ending at
    // b, fails at e and returns 2. Each step uses up a unit, so the walk ends even if child
    // numbers form a loop.
    for (size_t i = 0; node && i < text.size(); ++i) {
        node = Search(*node, ToLower(text[i]));
        if (node && node->isEnding()) {
            longest = i + 1;
        }
    }
    return longest;
}

int32_t BinaryWordFilter::CountOfMaskedWords(std::string_view str, std::vector<int32_t>* maskedCharIndices,
                                             std::optional<bool> earlyBreak) const
{
    if (maskedCharIndices) {
        maskedCharIndices->clear();
    }
    const bool stopsAtFirst = earlyBreak.value_or(maskedCharIndices == nullptr);
    const std::u16string text = Text::ToUtf16(str);
    int32_t count = 0;
    for (size_t offset = 0; offset < text.size() && !(stopsAtFirst && count > 0);) {
        const size_t length = MatchLength(std::u16string_view(text).substr(offset));
        for (size_t i = 0; maskedCharIndices && i < length; ++i) {
            maskedCharIndices->push_back(static_cast<int32_t>(offset + i));
        }
        count += length > 0 ? 1 : 0;
        // A match skips its whole length, which prevents overlaps; without one the offset still
        // moves by 1, or the loop would never end.
        offset += std::max<size_t>(length, 1);
    }
    return count;
}

std::string BinaryWordFilter::MaskWords(std::string_view str, bool& exists) const
{
    std::string masked(str);
    exists = MaskWords(masked);
    return masked;
}

bool BinaryWordFilter::MaskWords(std::string& str) const
{
    std::vector<int32_t> indexes;
    // Passing the list turns off the early stop, so later words are masked too.
    if (CountOfMaskedWords(str, &indexes) == 0) {
        return false;
    }
    std::u16string text = Text::ToUtf16(str);
    for (const int32_t index : indexes) {
        text[index] = MaskChar;
    }
    str = Text::FromUtf16(text);
    return true;
}

} // namespace OrvenKit
