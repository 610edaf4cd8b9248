#pragma once

#include "engine/core/Bytes.h"
#include "kit/base/Kit.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace OrvenKit {

/// Finds forbidden words with a tree of characters that was prepared ahead of time.
///
/// Words are found from left to right, the longest at each place, and never overlap. Only A to Z match in either case.
/// Characters and their indexes are 16-bit units. Until a tree is loaded, nothing is found.
class BinaryWordFilter {
public:
    static constexpr char16_t MaskChar = u'*';

    /// The file of a tree of these words.
    static Bytes Build(std::span<const std::string> words);

    /// Reads the file at `path` or, when that is missing or empty, `fileName` in the package.
    bool Load(const std::string& path, std::string_view fileName = {});
    /// Refuses a file in which any offset or index points astray. A failed load leaves the filter empty.
    bool LoadBytes(ByteView file);
    int32_t GetNodeCount() const { return static_cast<int32_t>(m_nodes.size()); }

    /// By default it stops at the first word unless the indexes are wanted.
    int32_t CountOfMaskedWords(std::string_view str, std::vector<int32_t>* maskedCharIndices = nullptr,
                               std::optional<bool> earlyBreak = {}) const;
    std::string MaskWords(std::string_view str, bool& exists) const;
    /// Masks the text itself; returns whether it had a word.
    bool MaskWords(std::string& str) const;

private:
    // The file is a header, an array of nodes whose first is the root, and an array of node numbers in which each
    // node's children stand together, sorted by their characters. Offsets count bytes from its start.

    struct Header {
        int32_t fileSize;
        int32_t maxChildCount;
        int32_t nodeCount;
        int32_t nodeOffset;
        int32_t indexCount;
        int32_t indexBufOffset;
    };

    struct Node {
        static constexpr uint16_t kEndingBit = 0x8000;

        bool isEnding() const { return (internalData & kEndingBit) != 0; }
        int32_t childCount() const { return internalData & ~kEndingBit; }

        char16_t value = 0;
        uint16_t internalData = 0;
        int32_t childIndexOffset = 0;
    };

    bool IsSound() const;
    const Node* Search(const Node& node, char16_t target) const;
    /// The length of the longest word that the text begins with, or 0.
    size_t MatchLength(std::u16string_view text) const;

    std::vector<Node> m_nodes{Node{}};
    std::vector<int32_t> m_indexBuffer;
};

} // namespace OrvenKit
