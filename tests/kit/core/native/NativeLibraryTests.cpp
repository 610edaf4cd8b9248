/*
 * Drives the native layer through real files in a folder of the test's own: file calls, zip
 * extraction, bundles, keyed files and JSON parsing, followed by text conversion, matrices and the
 * crash hook. Results are checked from three sides: return values, what lies on the disk, and the
 * log, whose Take counts the lines holding a text and uses them up. Part of the state belongs to
 * the process, not to a test: the disk space hook, the locale and the crash hook. Tests therefore
 * put the first two back, and set up the crash hook within death tests.
 */
#include "engine/assets/format/BundleFormat.h"
#include "engine/platform/Files.h"
#include "engine/platform/Md5.h"
#include "engine/platform/Zip.h"
#include "kit/base/runtime/text/Format.h"
#include "kit/core/native/DiskSpaceRequireHandler.h"
#include "kit/core/native/NativeAPI.h"
#include "kit/core/native/NativeHelpers.h"
#include "kit/core/native/NativeString.h"
#include "kit/core/native/UnzipHelper.h"
#include "support/kit/KitTest.h"

#include <gmock/gmock.h>

#include <array>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace OrvenKit::NativeCore {
namespace {

class NativeLibrary : public Testing::KitTest {
protected:
    // A callback stays registered past the test that set it, so it is dropped here, where a test
    // that stopped half-way passes too.
    ~NativeLibrary() override { DiskSpaceRequireHandler::ResetRequireDiskSpaceHook(); }

    std::string PathOf(std::string_view name) const { return folder / name; }

    // Entries come from a map, so they enter the archive sorted by name, which the progress order
    // and the refused-name test rely on. They are stored uncompressed, so their text can be found
    // in the raw bytes. A second call in one test overwrites the first archive.
    std::string Archive(const std::map<std::string, std::string>& entries)
    {
        ZipWriter archive;
        for (const auto& [name, text] : entries) {
            archive.Add(name, ToBytes(text), ZipMethod::Store);
        }
        archive.Save(PathOf("a.zip"));
        return PathOf("a.zip");
    }

    // Just a path: the folder is not made here, so its presence later tells that an extraction got
    // as far as creating it.
    const std::string out = PathOf("out");
};

using NativeLibraryDeathTest = NativeLibrary;

TEST_F(NativeLibrary, FilesAreReachedByLongNamesInAnyScript)
{
    std::string path = out;
    // A round adds 19 bytes: a slash, four characters of 3 bytes, one of 4 and one of 2. The whole
    // path outgrows the string buffer while a single name stays short enough for the file system.
    while (path.size() <= NativeString::StringByteBufferSize) {
        path += "/补丁文件𝄞é";
    }
    ASSERT_TRUE(IOUtil::MakeDirectories(path));
    // A folder is not a file, and the file deletion must refuse it, or the steps below would lose
    // their ground.
    EXPECT_TRUE(IOUtil::IsDirectory(path) && !NativeAPI::IsFile(path) && !NativeAPI::DeleteFile(path));
    Files::WriteText(path + "/a", "abc");
    ASSERT_TRUE(IOUtil::RenameFile(path + "/a", path + "/b"));
    path += "/b";
    // The explicit length keeps the zero byte inside the string. The path counts up to that byte,
    // so the size is that of "abc".
    EXPECT_EQ(NativeAPI::GetFileSize(path + std::string("\0junk", 5)), 3);
    EXPECT_EQ(NativeAPI::HashFileMD5(path), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_GT(IOUtil::GetLastWriteTime(path), 0);

    Bytes buffer(8);
    int32_t size = 0;
    // Reading from offset 1 of 3 bytes copies "bc" and returns 2, while size still tells the whole
    // file, 3.
    EXPECT_EQ(NativeAPI::ReadFileBytesEx(path, buffer, 1, size), 2);
    EXPECT_EQ(std::pair(size, buffer[1]), std::pair(3, uint8_t{'c'}));
    // An offset past the end is an empty read, not an error; a negative one, below, is refused
    // with -1.
    EXPECT_EQ(NativeAPI::ReadFileBytesEx(path, buffer, 9, size), 0);
    // A value no earlier call could have left, so that the 0 below must come from the refused call
    // itself.
    size = 77;
    EXPECT_EQ(NativeAPI::ReadFileBytesEx(path, buffer, -1, size), -1);
    EXPECT_EQ(size, 0) << "a refused read tells no size";
    // The file clock may count from another epoch than the system clock, hence the conversion.
    // Whole seconds leave nothing to round.
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::from_sys(
                                               std::chrono::sys_seconds(std::chrono::seconds(1000000000))));
    EXPECT_EQ(IOUtil::GetLastWriteTime(path), 1000000000) << "the time it was written, not the time it was touched";

    EXPECT_TRUE(NativeAPI::DeleteFile(path));
    // A missing file has a different answer in each call: -1 for the size and the read, an empty
    // text for the digest.
    EXPECT_EQ(NativeAPI::GetFileSize(path), -1);
    EXPECT_EQ(NativeAPI::HashFileMD5(path), "");
    EXPECT_EQ(IOUtil::ReadFileBytes(path, buffer), -1);
}

TEST_F(NativeLibrary, FreeSpaceIsUnlimitedOnlyBeforeSetup)
{
    // This has to be asked ahead of the first Setup of the test, since afterwards the real figure
    // is given.
    EXPECT_EQ(NativeAPI::GetDiskFreeSpace(), INT64_MAX);
    NativeAPI::Setup();
    NativeAPI::Setup();
    EXPECT_EQ(log.Take("NativeCommon Setup."), 1);
    // A folder that does not exist yet still gets a real figure, so space can be asked for before
    // the target is made.
    for (const std::string& path : {std::string(), PathOf("not/yet/there")}) {
        EXPECT_GT(NativeAPI::GetDiskFreeSpace(path), 0);
        EXPECT_LT(NativeAPI::GetDiskFreeSpace(path), INT64_MAX);
    }
}

// Each wrapper's start-up line is the run's note that the wrapper is there: written by its first set-up, and by no
// later one however often the boot and the bundles set it up again. The library's own hook belongs to the process,
// which sets it up and tells of it once, whichever run came first.
TEST_F(NativeLibrary, EachStartUpLineIsWrittenByTheFirstSetUpOfTheRunAlone)
{
    struct Case {
        std::string_view line;
        void (*setUp)();
    };
    const Case cases[] = {
        {"AssetBundleUtil.Setup, Has C bundle decoder : true", AssetBundleUtil::Setup},
        {"NativeSigHandler Setup.", NativeSigHandler::Setup},
        {"OSMessageBox Setup.", OSMessageBox::Setup},
        {"NativeCommon Setup.", NativeCommon::Setup},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        c.setUp();
        // Taking uses the line up, so the 0 after three more calls counts those calls alone.
        EXPECT_EQ(log.Take(c.line), 1);
        for (int again = 0; again < 3; ++again) {
            c.setUp();
        }
        EXPECT_EQ(log.Take(c.line), 0);
    }
    for (int again = 0; again < 3; ++again) {
        DiskSpaceRequireHandler::Setup();
    }
    // Another test of the same process may have set the hook up already, so both 0 and 1 are right
    // here.
    EXPECT_LE(log.Take("DiskSpaceRequireHandler Setup."), 1);
    EXPECT_LE(log.Take("DiskSpaceRequireHandler Setup OK."), 1);
}

// The hook's set-up lines belong to the process: one that starts afresh has them written by its first set-up alone.
TEST_F(NativeLibraryDeathTest, AFreshProcessTellsOfTheDiskSpaceHookAtItsFirstSetUpAlone)
{
    // In this style the child runs the test program anew instead of going on from a copy of the
    // parent, so it does not inherit a hook that is already set up.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            for (int again = 0; again < 3; ++again) {
                DiskSpaceRequireHandler::Setup();
            }
            std::fprintf(stderr, "told %d and %d\n", log.Take("DiskSpaceRequireHandler Setup."),
                         log.Take("DiskSpaceRequireHandler Setup OK."));
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "told 1 and 1\n");
}

TEST_F(NativeLibrary, UnzipTakesTheChosenFolders)
{
    // Two of the five are wanted: a.txt with 2 bytes and list.json with 3, hence 2 files and 5
    // bytes. x.ab falls to the pattern and bin/b to the excluded folder. assets2/c shows that a
    // source is matched as a whole folder name, not as the beginning of one.
    const std::string zip = Archive({{"assets/a.txt", "12"},
                                     {"assets/AssetBundles/x.ab", "no"},
                                     {"assets/AssetBundles/list.json", "345"},
                                     {"assets/bin/b", "no"},
                                     {"assets2/c", "no"}});
    std::string progress;
    UnzipHelper::UnzipArgs args{
        .srcDirs = {"assets", ""},
        .excludeDirs = {"assets/AssetBundles/*.ab", "assets/bin"},
        .onBegin = [] { throw std::runtime_error("broken callback"); },
        .onProgress = [&](const std::string& path,
                          int32_t size) { progress += path.substr(out.size()) + std::to_string(size); },
        .useSubUnzipPath = true,
        .scanOnly = true};
    // A scan counts what would be written but writes nothing, so not even the target folder may
    // appear.
    UnzipHelper::UnzipResult result = UnzipHelper::Unzip(zip, out, args);
    EXPECT_EQ(std::tuple(result.error, result.fileCount, result.totalBytes, result.totalWroteBytes),
              std::tuple(0, 2, 5, 0));
    EXPECT_FALSE(IOUtil::IsDirectory(out));

    args.scanOnly = false;
    EXPECT_EQ(UnzipHelper::Unzip(zip, out, args, true).totalWroteBytes, 5);
    // The number is the running total, not the file's size: 3 after list.json, then 3 + 2 = 5. The
    // capital A sorts ahead of the small a, so list.json comes first. The scan added nothing,
    // although it shared the same callback and text.
    EXPECT_EQ(progress, "/AssetBundles/list.json3/a.txt5");
    EXPECT_EQ(Files::ReadText(out + "/a.txt"), "12");
    // Once for the scan and once for the extraction: an exception from the callback is logged, and
    // the work goes on.
    EXPECT_EQ(log.Take("broken callback"), 2);

    const UnzipHelper::ZipHandle handle = UnzipHelper::ZipOpen(zip);
    EXPECT_EQ(UnzipHelper::ZipFileSize(handle, "missing"), -1);
    // Asking for one entry by name passes over the exclusions above. It returns the bytes written,
    // and the file lands directly in the target without its folders.
    EXPECT_EQ(UnzipHelper::UnzipFile(handle, "assets/AssetBundles/x.ab", out, true), 2);
    EXPECT_TRUE(IOUtil::IsFile(out + "/x.ab"));
}

TEST_F(NativeLibrary, UnzipTakesAFolderEndingInASlashOrEverythingAndPassesOverFolderEntries)
{
    const std::string zip = Archive({{"data/", ""}, {"data/a", "12"}, {"more/b", "345"}});
    struct Case {
        std::vector<std::string> sources;
        int32_t files, bytes;
    };
    // The entry data/ is a folder and counts as no file, so the first case finds data/a alone, 2
    // bytes. An empty list of sources takes everything: 2 + 3 = 5 bytes in two files.
    for (const Case& c : {Case{{"data/"}, 1, 2}, Case{{""}, 2, 5}, Case{{}, 2, 5}}) {
        // Emptiness is asked first, because front() of an empty vector is undefined.
        SCOPED_TRACE(c.sources.empty() ? "none" : c.sources.front());
        const UnzipHelper::UnzipArgs args{.srcDirs = c.sources, .useSubUnzipPath = true, .scanOnly = true};
        const UnzipHelper::UnzipResult result = UnzipHelper::Unzip(zip, out, args);
        EXPECT_EQ(std::tuple(result.error, result.fileCount, result.totalBytes), std::tuple(0, c.files, c.bytes));
    }
}

TEST_F(NativeLibrary, AFailedExtractionSaysSoAndLeavesNoFile)
{
    // A step to the parent, a full path, and a path that goes in before it climbs out. Taken from
    // the target, the three lead to the same place beside it, so one check after the loop covers
    // them.
    for (const std::string& name : {std::string("../escaped"), PathOf("escaped"), std::string("a/../../escaped")}) {
        // The exclamation mark sorts ahead of the dot, the slash and the letters, so a good entry
        // is met first. That the target is still absent after the loop shows that one bad name
        // refuses the archive before anything is written.
        const std::string zip = Archive({{"!good", "1"}, {name, "2"}});
        EXPECT_NE(UnzipHelper::Unzip(zip, out).error, 0) << name;
        EXPECT_EQ(UnzipHelper::UnzipFile(UnzipHelper::ZipOpen(zip), name, out, false), -1);
    }
    EXPECT_FALSE(IOUtil::IsFile(PathOf("escaped")) || IOUtil::IsDirectory(out));

    std::string damaged = Files::ReadText(Archive({{"a", "payload"}}));
    // One changed letter leaves the archive's structure whole, but the content no longer agrees
    // with the checksum stored for it.
    damaged[damaged.find("payload")] = 'P';
    EXPECT_NE(UnzipHelper::Unzip(folder.Write("damaged.zip", damaged), out).error, 0);
    // The target does exist this time, so its being empty shows that the file begun there was
    // removed.
    EXPECT_TRUE(std::filesystem::is_empty(out));
    EXPECT_NE(UnzipHelper::Unzip(PathOf("missing.zip"), out).error, 0);
    // Three archives with bad names, the damaged one and the missing one make 5: trying a bad name
    // both ways adds one line, not two.
    EXPECT_EQ(log.Take("failed: errno = "), 5);
}

TEST_F(NativeLibrary, TheTagsCallbackMayRefuseSpace)
{
    using namespace DiskSpaceRequireHandler;
    constexpr int32_t kUsage = 12;
    const UnzipHelper::ZipHandle zip = UnzipHelper::ZipOpen(Archive({{"big", "12345"}, {"small", "1"}}));
    // A success returns the number of bytes written, 5 or 1 here, so a result above zero means
    // that the file was taken.
    const auto fits = [&](std::string_view name, int32_t usage) {
        return UnzipHelper::UnzipFile(zip, name, out, false, usage) > 0;
    };
    // A negative answer refuses: 3 - 5 = -2 turns "big" away, and 3 - 1 = 2 lets "small" through.
    const Callback onlySmall = [](int32_t size, void*) { return 3 - size; };
    const Callback broken = [](int32_t, void*) -> int32_t { throw std::runtime_error("broken"); };

    RegisterRequireDiskSpaceHook(kUsage, broken);
    // A callback that throws counts as a refusal, and its exception ends in the log instead of
    // reaching the caller.
    EXPECT_FALSE(fits("small", kUsage));
    EXPECT_EQ(log.Take("broken"), 1);
    RegisterRequireDiskSpaceHook(kUsage, onlySmall);
    // The tag holds one callback, and the second registration has replaced this one. Unregistering
    // it must leave the current one in place, as the refusal below shows.
    UnregisterRequireDiskSpaceHook(kUsage, broken);
    EXPECT_FALSE(fits("big", kUsage));
    // Read straight after the refusal, since a later call may change the error number.
    EXPECT_EQ(DLLAPI::crt_errno(), ENOSPC);
    EXPECT_EQ(DLLAPI::crt_strerror(), "No space left on device");
    // The callback is asked for its own tag alone, so "big" passes under the tags 0 and 13.
    EXPECT_TRUE(fits("small", kUsage) && fits("big", 0) && fits("big", kUsage + 1));
    UnregisterRequireDiskSpaceHook(kUsage, onlySmall);
    EXPECT_TRUE(fits("big", kUsage));
}

TEST_F(NativeLibrary, AWholeBundleIsUsedInPlace)
{
    const std::string header = std::string(AsText(BundleFormat::kSignature)) + std::string(11, '\0') + '\x16';
    // The whole content can be used where it lies. One byte less, other bytes at the end of the
    // header, or a header cut short make it invalid, while a text without the signature gets a
    // result of its own.
    for (const auto& [content, expected] :
         {std::pair{header + "ab", DLLAPI::kBundleUsableInPlace},
          {header + "a", DLLAPI::kBundleInvalid},
          {header.substr(0, 16) + std::string("\0\0\1\0ab", 6), DLLAPI::kBundleInvalid},
          {header.substr(0, 12), DLLAPI::kBundleInvalid},
          {"something else", AssetBundleUtil::ABDEC_INVALID_C_FUNCTION}}) {
        int32_t size = 0;
        AssetBundleUtil::ABInfo info;
        EXPECT_EQ(AssetBundleUtil::Decompress(folder.Write("x.ab", content), out, size, 0, nullptr, info), expected);
        // The size of the input is told in each case, refused ones included.
        EXPECT_EQ(size, std::ssize(content));
    }
    int32_t size = 0;
    EXPECT_EQ(DLLAPI::AB_GetHeadOffset(PathOf("missing.ab").c_str(), size), DLLAPI::kBundleInputError);
}

TEST_F(NativeLibrary, AKeyedFileOpensWithItsKeyOnly)
{
    // These 33 bytes reach into a third block of sixteen, so a pad wrongly used again from the
    // first block would show.
    const std::string content = "a text of more than sixteen bytes";
    ASSERT_EQ(DLLAPI::BinFile_Create(folder.Write("in", content).c_str(), folder.Write("icon", "ICON").c_str(),
                                     out.c_str(), "right"),
              0);
    // The icon stands at the front unchanged, and the keyed content follows it.
    EXPECT_TRUE(Files::ReadText(out).starts_with("ICON"));
    EXPECT_EQ(Files::ReadText(out).find("sixteen"), std::string::npos);
    EXPECT_EQ(BinaryLoader::BinFile_Load(out, "right"), ToBytes(content));
    // Both a wrong key and a file that holds no keyed content load nothing.
    EXPECT_FALSE(BinaryLoader::BinFile_Load(out, "wrong") || BinaryLoader::BinFile_Load(PathOf("icon"), "right"));
    // The key that was tried must not be written to the log.
    EXPECT_FALSE(log.Contains("wrong"));

    // Each sixteen bytes are turned over with a pad of their own: the digest of their offset and the key.
    const std::string file = Files::ReadText(out);
    const Md5::Digest pad = Md5::Of(AsBytes(std::string_view("16:right")));
    // The 4 skips the icon's letters, so this is the first byte of the second block. Turning over
    // is an exclusive or, so the same pad works in both directions.
    EXPECT_EQ(static_cast<uint8_t>(file.at(4 + 16)), static_cast<uint8_t>(content[16] ^ pad[0]));
}

// Writes the events down as one line of text: a letter for the kind, the value, and a space. The
// case of the letter tells 32-bit whole numbers (i, u) from 64-bit ones (I, U), so the trace shows
// which type the parser chose.
struct JsonTrace final : IJsonHandler {
    bool Note(char kind, FormatArg value = "")
    {
        text += kind + StringUtils::ToString(value) + " ";
        // Returning false tells the parser to stop. A key or string that ends in "stop" does so,
        // which lets a test choose the place from within its JSON.
        return !text.ends_with("stop ");
    }

    bool OnNull() override { return Note('n'); }
    bool OnBoolean(bool b) override { return Note('b', b); }
    bool OnInt(int32_t i) override { return Note('i', i); }
    bool OnUInt(uint32_t u) override { return Note('u', u); }
    bool OnInt64(int64_t i) override { return Note('I', i); }
    bool OnUInt64(uint64_t u) override { return Note('U', u); }
    bool OnDouble(double d) override { return Note('d', d); }
    bool OnString(std::string_view str) override { return Note('s', str); }
    bool OnStartObject() override { return Note('{'); }
    bool OnKey(std::string_view str) override { return Note('k', str); }
    bool OnEndObject(int32_t memberCount) override { return Note('}', memberCount); }
    bool OnStartArray() override { return Note('['); }
    bool OnEndArray(int32_t elementCount) override { return Note(']', elementCount); }

    std::string text;
};

TEST_F(NativeLibrary, JsonEventsFollowTheMaskAndTheHandler)
{
    using enum JsonHandlerCallbackMask;
    const auto trace = [this](std::string_view json, JsonHandlerCallbackMask mask) {
        JsonTrace handler;
        const bool isWhole = JSONHelper::OrvenKit_JSONParseFromFile(folder.Write("a.json", json), handler, mask);
        return handler.text + (isWhole ? "ok" : "failed");
    };
    const std::string_view json = R"({"a": [null, true, -1, -100000, 3000000000, -5000000000, 5000000000, 0.5, "é"]})";
    // The number's size and sign choose the event: 3000000000 is too big for a signed 32-bit
    // number but fits an unsigned one, and -5000000000 needs 64 bits. The closing events carry
    // counts, 9 elements and 1 member.
    EXPECT_EQ(trace(json, All), "{ ka [ n bTrue i-1 i-100000 u3000000000 I-5000000000 U5000000000 d0.5 sé ]9 }1 ok");
    // The mask silences events without changing the parsing: the count is still 9, though no
    // element was told.
    EXPECT_EQ(trace(json, OnKey | OnEndArray), "ka ]9 ok");
    // The handler refuses the key, so the value 1 is not told, and the parse counts as failed
    // although the text is well formed.
    EXPECT_EQ(trace(R"({"stop": 1})", All), "{ kstop failed");
    EXPECT_EQ(trace("{", None), "failed");
    // Told as met: a key given twice comes twice, a whole number past the signed range stays whole, and a malformed
    // text is told up to its fault.
    EXPECT_EQ(trace(R"({"a": 1, "a": [18446744073709551615, 18446744073709551616]})", All),
              "{ ka i1 ka [ U18446744073709551615 d1.84467440737096E+19 ]2 }2 ok");
    // -2147483649 is one below the signed 32-bit range, so it comes as a 64-bit number.
    EXPECT_EQ(trace(R"([{"b": -2147483649}, 2,)", All), "[ { kb I-2147483649 }1 i2 failed");
}

TEST(NativeRuntime, TextsAreConvertedInTheChosenLocale)
{
    EXPECT_EQ(NativeCommon::crt_setlocale(DLLAPI::CRT::CType, "no such locale"), "");
    ASSERT_EQ(NativeCommon::crt_setlocale(DLLAPI::CRT::CType, "C.UTF-8"), "C.UTF-8");
    std::array<char, 16> bytes{};
    // Three UTF-16 units become 6 bytes: 2 for the first character, and 4 for the second, which is
    // a surrogate pair.
    EXPECT_EQ(DLLAPI::crt_wcstombs(bytes, u"é𝄞"), 6);
    std::array<char, 6> tight{};
    EXPECT_EQ(DLLAPI::crt_wcstombs(tight, u"é𝄞"), 6) << "a buffer without room for the end is filled";
    EXPECT_EQ(std::string(tight.begin(), tight.end()), "é𝄞");
    EXPECT_EQ(DLLAPI::crt_wctomb(bytes, u'补'), 3);
    // The longest character's length depends on the character locale in force, so it is read after
    // that locale is set.
    std::vector<char> exact(MB_CUR_MAX);
    EXPECT_EQ(DLLAPI::crt_wctomb(exact, u'补'), 3) << "a buffer of the longest character is enough";
    ASSERT_EQ(NativeCommon::crt_setlocale(DLLAPI::CRT::Numeric, "C.UTF-8"), "C.UTF-8");
    EXPECT_EQ(std::string(std::setlocale(LC_NUMERIC, nullptr)), "C.UTF-8");
    // Setting one category must leave the others as they were.
    EXPECT_EQ(std::string(std::setlocale(LC_MONETARY, nullptr)), "C");
    // The locale is the process's, so it is put back for the tests that follow.
    NativeCommon::crt_setlocale(DLLAPI::CRT::Numeric, "C");
    NativeCommon::crt_setlocale(DLLAPI::CRT::CType, "C");
    EXPECT_EQ(NativeCommon::crt_setlocale(DLLAPI::CRT::CType, std::nullopt), "C");
}

TEST(NativeRuntime, MatricesInvertMultiplyAndMovePoints)
{
    // Scales by 2, 4 and 8, then moves by 1, 2 and 3: every value is exact in binary.
    const Matrix4x4 matrix = Matrix4x4::TRS({1, 2, 3}, {}, {2, 4, 8});
    Matrix4x4 inverse;
    DLLAPI::OrvenKit_Math_Mat4_Inverse(inverse, matrix);
    Matrix4x4 product;
    DLLAPI::OrvenKit_Math_Mat4_Mul(product, matrix, inverse);
    EXPECT_EQ(product, Matrix4x4::Identity());
    // Backwards: (3 - 1) / 2, (6 - 2) / 4 and (11 - 3) / 8 are 1 each.
    EXPECT_EQ(inverse.MultiplyPoint({3, 6, 11}), (Vector3{1, 1, 1}));

    const std::array<Vector3, 3> points{Vector3{1, 1, 1}, Vector3{0.5f, 0.25f, 0.125f}, Vector3{9, 9, 9}};
    // There is room for two, so the third point is not written past the end. Half of 2, a quarter
    // of 4 and an eighth of 8 are 1 each, which moves to 2, 3, 4.
    std::array<Vector3, 2> moved{};
    DLLAPI::OrvenKit_Math_Mat4_Mul_P3Array(moved, matrix, points);
    EXPECT_EQ(moved, (std::array{Vector3{3, 6, 11}, Vector3{2, 3, 4}}));
    std::array<Vector3, 3> roomier{};
    DLLAPI::OrvenKit_Math_Mat4_Mul_P3Array(roomier, matrix, std::span(points).first(2));
    EXPECT_EQ(roomier, (std::array{Vector3{3, 6, 11}, Vector3{2, 3, 4}, Vector3{}})) << "no more than it was given";

    // The left one applies last: scaled by 2, then moved by 1.
    Matrix4x4 composed;
    DLLAPI::OrvenKit_Math_Mat4_Mul(composed, Matrix4x4::TRS({1, 0, 0}, {}, {1, 1, 1}),
                                   Matrix4x4::TRS({}, {}, {2, 2, 2}));
    // 1 is scaled to 2, and x then moves to 3. The other order would give 4 for x.
    EXPECT_EQ(composed.MultiplyPoint({1, 1, 1}), (Vector3{3, 2, 2}));
}

/// Sets a hook that writes "heard", makes the guarded sections' calls ('b' begins one, 'e' ends one), passes a
/// debugger's break, and crashes, saying so first.
void CrashAfterSections(std::string_view calls)
{
    DLLAPI::SigHandle_Setup([](int32_t) { return std::fputs("heard", stderr); });
    for (const char call : calls) {
        if (call == 'b') {
            DLLAPI::SigHandle_BeginPCall();
        } else {
            DLLAPI::SigHandle_EndPCall();
        }
    }
    DLLAPI::OrvenKit_DebugBreak();
    // Standing after the break, this also proves that the break let the program go on. The
    // standard error stream is unbuffered, so the text gets out before the crash.
    std::fputs("crashing", stderr);
    DLLAPI::OrvenKit_CrashMe();
}

TEST(NativeRuntimeDeathTest, TheHookHearsOfAFaultInAGuardedSection)
{
    // A stray end before the section leaves it guarded all the same.
    for (const std::string_view calls : {"b", "eb"}) {
        // If the stray end counted down to -1, the begin after it would reach just 0 and the
        // section would be unguarded.
        SCOPED_TRACE(calls);
        EXPECT_DEATH(CrashAfterSections(calls), "heard");
    }
}

TEST(NativeRuntimeDeathTest, TheHookHearsNothingOfAFaultOutsideAGuardedSection)
{
    // Neither before a section begins nor after it has ended.
    for (const std::string_view calls : {"", "be"}) {
        SCOPED_TRACE(calls);
        // "crashing" proves that the process came as far as the intended crash, so that an earlier
        // death does not pass for silence.
        EXPECT_DEATH(CrashAfterSections(calls),
                     testing::AllOf(testing::HasSubstr("crashing"), testing::Not(testing::HasSubstr("heard"))));
    }
}

} // namespace
} // namespace OrvenKit::NativeCore
