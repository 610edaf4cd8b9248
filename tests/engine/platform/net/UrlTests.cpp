/*
 * Checks how addresses are escaped, read back, told to be local, followed into archives and split
 * into the parts a WebSocket needs. Most tests walk a table of cases, and the archive test writes
 * a real package into a temporary folder and reads an entry through its address.
 */
#include "engine/core/Bytes.h"
#include "engine/platform/Files.h"
#include "engine/platform/Zip.h"
#include "engine/platform/net/Url.h"
#include "engine/platform/net/WebSocketLink.h"
#include "support/engine/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

using namespace Engine;

// Escaping works on bytes and writes upper-case digits: the two UTF-8 bytes of "é" become %C3%A9.
// Each case is also read back, so the two functions must stay each other's inverse.
TEST(Url, EscapesAllButTheUnreservedAndReadsEscapesBack)
{
    struct Case {
        std::string_view plain, escaped;
    };
    // An asset's path on the download server, a space, a slash, a non-ASCII byte pair and the four marks left alone.
    for (const Case& c : {Case{"Assets/a b.bundle", "Assets%2Fa%20b.bundle"}, Case{"-._~", "-._~"},
                          Case{"é?&", "%C3%A9%3F%26"}, Case{"Az09", "Az09"}}) {
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(Url::Escape(c.plain), c.escaped);
        EXPECT_EQ(Url::Unescape(c.escaped), c.plain);
    }
}

// A broken escape stays in the text and does not stop the reading: in "%G1%1" the first has a
// wrong digit and the second is cut short, and both come through unchanged.
TEST(Url, ReadsEveryWholeEscapeAndLeavesABrokenOneAsItIs)
{
    struct Case {
        std::string_view escaped, plain;
    };
    // At the start, at the very end, in either case; cut short, or with a digit that is not one.
    for (const Case& c : {Case{"%41b", "Ab"}, Case{"a%41", "aA"}, Case{"%2f%2F", "//"}, Case{"a%4", "a%4"},
                          Case{"%", "%"}, Case{"%G1%1", "%G1%1"}, Case{"100%", "100%"}}) {
        SCOPED_TRACE(c.escaped);
        EXPECT_EQ(Url::Unescape(c.escaped), c.plain);
    }
}

TEST(Url, TellsALocalAddressInAnyCase)
{
    // The scheme decides, whatever its case, and a jar address counts through the file address
    // inside it. A bare path has no scheme and so is not local, although it names a file.
    for (const auto& [url, isLocal] :
         {std::pair{"file:///data/a.txt", true}, std::pair{"FILE:///data/a.txt", true},
          std::pair{"Jar:File:///data/a.zip!/b", true}, std::pair{"http://game.example/a.txt", false},
          std::pair{"/data/a.txt", false}}) {
        EXPECT_EQ(Url::IsLocal(url), isLocal) << url;
    }
}

TEST(Url, AnArchiveMayLieInAFolderWhoseNameHoldsTheEntryMark)
{
    const Testing::TempDir dir;
    std::filesystem::create_directories(dir / "odd!");
    ZipWriter package;
    package.AddText("inner/a.txt", "packed");
    package.Save(dir / "odd!/package.zip");
    // The address holds "!/" twice, after "odd" and after "package.zip". Splitting at the first
    // would take the folder "odd" for the archive. The slash operator binds tighter than the plus,
    // so the path is joined before the prefix is put on.
    const Bytes read = Url::ReadLocal("jar:file://" + dir / "odd!/package.zip!/inner/a.txt");
    EXPECT_EQ(AsText(read), "packed");
}

// The authority keeps the port as it was written, while the host drops it. With no port given, ws
// takes 80 and wss takes 443, and a missing path becomes "/". A port that is not a number gives -1
// and leaves the other parts readable.
TEST(WebSocketAddress, TakesTheHostPortAndPathWithEachSchemesOwnPort)
{
    struct Case {
        std::string text;
        bool isSecure;
        std::string_view authority, host;
        int32_t port;
        std::string_view path;
    };
    for (const Case& c : {Case{"ws://game.example", false, "game.example", "game.example", 80, "/"},
                          Case{"wss://game.example/socket", true, "game.example", "game.example", 443, "/socket"},
                          Case{"ws://127.0.0.1:9001/a/b", false, "127.0.0.1:9001", "127.0.0.1", 9001, "/a/b"},
                          Case{"wss://game.example:8443", true, "game.example:8443", "game.example", 8443, "/"},
                          Case{"ws://game.example:port", false, "game.example:port", "game.example", -1, "/"}}) {
        SCOPED_TRACE(c.text);
        const WebSocketAddress address(c.text);
        EXPECT_EQ(address.isSecure, c.isSecure);
        EXPECT_EQ(address.authority, c.authority);
        EXPECT_EQ(address.host, c.host);
        EXPECT_EQ(address.port, c.port);
        EXPECT_EQ(address.path, c.path);
    }
}
