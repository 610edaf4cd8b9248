#include "dynamo/files/BundleHeader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace Dynamo {
namespace {

std::vector<uint8_t> Bytes(std::string_view tag, std::vector<uint8_t> rest)
{
    std::vector<uint8_t> bytes(tag.begin(), tag.end());
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    return bytes;
}

TEST(BundleHeader, AMaskTakesTheMarkerForTheSignatureAndInvertsTheFourBytesAfterIt)
{
    using namespace std::string_view_literals;
    const std::vector<uint8_t> plain = Bytes("BMBUNDL\0"sv, {0x01, 0x02, 0x03, 0x04, 0x77});
    const std::vector<uint8_t> masked = Bytes("BMMASKD\0"sv, {0xFE, 0xFD, 0xFC, 0xFB, 0x77});
    std::vector<uint8_t> bytes = plain;
    BundleHeader::Mask(bytes);
    EXPECT_EQ(bytes, masked);
    BundleHeader::Restore(bytes);
    EXPECT_EQ(bytes, plain);

    // The byte that ends a tag is not looked at, and is written as a zero.
    bytes = Bytes("BMMASKD?"sv, {0xFE, 0xFD, 0xFC, 0xFB});
    BundleHeader::Restore(bytes);
    EXPECT_EQ(bytes, Bytes("BMBUNDL\0"sv, {0x01, 0x02, 0x03, 0x04}));
}

TEST(BundleHeader, WhatDoesNotBeginWithTheWholeHeaderIsLeftAlone)
{
    using namespace std::string_view_literals;
    for (const std::vector<uint8_t>& file :
         {Bytes("BMBUNDL\0"sv, {0x01, 0x02, 0x03}), Bytes("BMBUNDX\0"sv, {1, 2, 3, 4}),
          Bytes("BMMASKD\0"sv, {1, 2, 3, 4}), std::vector<uint8_t>()}) {
        std::vector<uint8_t> bytes = file;
        BundleHeader::Mask(bytes);
        EXPECT_EQ(bytes, file);
    }
}

} // namespace
} // namespace Dynamo
