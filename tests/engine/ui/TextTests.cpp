#include "InterfaceTest.h"
#include "engine/assets/Bundle.h"
#include "engine/assets/Resources.h"
#include "engine/assets/decoding/AssetStore.h"
#include "engine/assets/format/BundleReader.h"
#include "engine/assets/format/BundleWriter.h"
#include "engine/core/Service.h"
#include "engine/platform/Files.h"
#include "engine/render/textures/SpriteAtlas.h"
#include "engine/ui/text/Font.h"
#include "engine/ui/text/FontFace.h"
#include "engine/ui/text/GlyphAtlas.h"
#include "engine/ui/text/Label.h"
#include "engine/ui/text/RichText.h"
#include "engine/ui/text/TextLayout.h"
#include "support/allocations/Allocations.h"
#include "support/engine/EngineTest.h"
#include "support/engine/TestBundle.h"
#include "support/engine/TestCanvas.h"

#include <algorithm>
#include <array>
#include <istream>
#include <memory>
#include <numeric>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace Engine {
namespace {

using ::testing::ElementsAre;

class Labels : public InterfaceTest {
protected:
    std::vector<std::string> LinesOf(std::string_view text, float width)
    {
        label->SetText(text);
        label->rectTransform()->SetWidth(width);
        const TextLayout& layout = label->layout();
        std::vector<std::string> lines;
        for (const TextLayout::Line& line : layout.lines()) {
            const size_t begin = layout.glyphs()[line.begin].offset;
            const size_t end = line.end < layout.glyphs().size() ? layout.glyphs()[line.end].offset : text.size();
            lines.emplace_back(text.substr(begin, end - begin));
        }
        return lines;
    }

    void SetUp() override { label->SetFontSize(100); }

    Ref<Label> label = Add<Label>({0, 0, 1000, 1000});
};

/// The bytes of a file, counting those that are read.
class CountedBytes final : public std::streambuf {
public:
    explicit CountedBytes(ByteView bytes) : m_bytes(bytes) {}

    size_t read = 0;

protected:
    std::streamsize xsgetn(char* into, std::streamsize count) override
    {
        const size_t length = std::min(static_cast<size_t>(count), m_bytes.size() - m_at);
        std::ranges::copy(m_bytes.subspan(m_at, length), reinterpret_cast<uint8_t*>(into));
        m_at += length;
        read += length;
        return static_cast<std::streamsize>(length);
    }

    int_type underflow() override
    {
        return m_at < m_bytes.size() ? traits_type::to_int_type(static_cast<char>(m_bytes[m_at])) : traits_type::eof();
    }

    int_type uflow() override
    {
        const int_type next = underflow();
        m_at += next != traits_type::eof() ? 1 : 0;
        read += next != traits_type::eof() ? 1 : 0;
        return next;
    }

    pos_type seekoff(off_type offset, std::ios::seekdir from, std::ios::openmode /*which*/) override
    {
        const auto base = static_cast<off_type>(from == std::ios::beg   ? 0
                                                : from == std::ios::cur ? m_at
                                                                        : m_bytes.size());
        if (base + offset < 0 || base + offset > static_cast<off_type>(m_bytes.size())) {
            return pos_type(off_type(-1));
        }
        m_at = static_cast<size_t>(base + offset);
        return pos_type(static_cast<off_type>(m_at));
    }

    pos_type seekpos(pos_type position, std::ios::openmode which) override
    {
        return seekoff(off_type(position), std::ios::beg, which);
    }

private:
    ByteView m_bytes;
    size_t m_at = 0;
};

TEST(RichText, ReadsNestedTagsAndKeepsWhatIsNoTag)
{
    const RichText text =
        RichText::Parse("a<color=#f00>b<size=50%><color=blue>c</color>d</size></color>e", {.size = 40});
    ASSERT_EQ(text.characters.size(), 5);
    const std::optional<Color> colors[] = {std::nullopt, Color::Red(), Color::Blue(), Color::Red(), std::nullopt};
    const float sizes[] = {40, 40, 20, 20, 40};
    for (size_t index = 0; index < 5; ++index) {
        EXPECT_EQ(text.characters[index].style.color, colors[index]);
        EXPECT_EQ(text.characters[index].style.size, sizes[index]);
    }
    for (const std::string_view plain : {"1 < 2 > 0", "<color=#zz>x", "x</size>", "<size=-1>", "<b", "<>"}) {
        EXPECT_EQ(RichText::Strip(plain), plain);
    }
    EXPECT_EQ(RichText::Strip(std::string_view("<<b>Wait</b>\0\0", 14)), "<Wait");
}

TEST(RichText, ShowsAnEscapedTextAsItWasTyped)
{
    for (const std::string_view typed :
         {"<b>Moss</b>", "<color=red>Rose", "a<lt>b", "<<sprite name=\"x\">>", "<", "勇者"}) {
        const std::string markup = "<color=#0f0>" + RichText::Escape(typed) + "</color>";
        EXPECT_EQ(RichText::Strip(markup), typed);
        for (const RichText::Character& character : RichText::Parse(markup, {.size = 40}).characters) {
            EXPECT_EQ(character.style.color, Color::Green());
            EXPECT_FALSE(character.style.bold);
            EXPECT_EQ(character.sprite, -1);
        }
    }
}

TEST_F(Labels, WrapsEachScriptWhereItsReadersExpect)
{
    EXPECT_THAT(LinesOf("one two three\nfour", 450), ElementsAre("one two ", "three\n", "four"));
    EXPECT_THAT(LinesOf("0000000", 240), ElementsAre("0000", "000"));
    // An ideograph is one em wide, and a full stop takes its neighbour along to the next line.
    EXPECT_THAT(LinesOf("勇者出发。打怪", 400), ElementsAre("勇者出", "发。打怪"));
    // A word joiner keeps a count in brackets with the ideograph before it, as a no-break space does a word.
    EXPECT_THAT(LinesOf("勇者出发\u2060（1）", 500), ElementsAre("勇者出", "发\u2060（1）"));
    EXPECT_THAT(LinesOf("ภาษาไทยง่าย", 300), ElementsAre("ภาษา", "ไทย", "ง่าย"));
    // A hyphen before a digit is a minus, which holds to its number.
    EXPECT_THAT(LinesOf("Attack -5%", 450), ElementsAre("Attack ", "-5%"));
}

TEST_F(Labels, ALineMayBreakBesideAnIdeographOrAFullWidthFormWhateverIsOnItsOtherSide)
{
    // Eight digits fill a line of 480, and an ideograph or a full-width letter is one em of 100 wide.
    for (const std::string_view first : {"勇", "Ａ", "ｶ"}) {
        SCOPED_TRACE(first);
        EXPECT_THAT(LinesOf(std::string(first) + "00000000", 480), ElementsAre(std::string(first), "00000000"));
    }
}

TEST_F(Labels, EachLineIsAsWideAsItsLettersAndAsHighAsItsOwnTextWithTheSpacingBetweenLines)
{
    // The space that a line wraps at hangs past its end, so that a centred line is centred on its letters.
    ASSERT_THAT(LinesOf("one two three", 530), ElementsAre("one two ", "three"));
    const float wrapped = label->layout().lines().front().box.width;
    label->SetText("one two");
    EXPECT_FLOAT_EQ(wrapped, label->preferredWidth());

    label->SetText("一二三\n<size=50>四五</size>");
    EXPECT_FLOAT_EQ(label->preferredHeight(), 130 + 65);
    label->SetLineSpacing(2);
    EXPECT_FLOAT_EQ(label->preferredHeight(), 130 * 2 + 65);
}

TEST_F(Labels, AShrunkTextKeepsTheLinesThatFitWithinItsMarginAndNeverFewerThanOne)
{
    label->SetOverflow(TextOverflow::Shrink);
    // Two lines of 130 stand in 240 once their ink's margin below is left out.
    label->rectTransform()->SetSize({300, 240});
    label->SetText("一二三四五六");
    EXPECT_EQ(label->layout().lines().size(), 2);
    EXPECT_FALSE(label->layout().ellipsis());
    EXPECT_EQ(label->layout().scale(), 1) << "at their full size";

    label->rectTransform()->SetSize({300, 20});
    label->SetText("一二三四五六七八九十");
    EXPECT_EQ(label->layout().lines().size(), 1);
    EXPECT_TRUE(label->layout().ellipsis());
}

TEST_F(Labels, TakesEachCharacterFromAFontThatHasIt)
{
    label->SetText("A中น้ำ");
    std::set<const FontFace*> faces;
    for (const TextLayout::Glyph& glyph : label->layout().glyphs()) {
        EXPECT_NE(glyph.id, 0);
        faces.insert(glyph.face);
    }
    EXPECT_EQ(faces.size(), 3);
    EXPECT_THROW(Font::FromBytes(AsBytes("not a font")), std::runtime_error);
}

/// A font from a bundle reads its file when a text first needs one of its characters, not as it loads: the default
/// font's fallbacks are most of the fonts' bytes, and a text in Latin letters needs none of them. One whose bundle
/// closes before that, or whose built-in resources are replaced, takes its file along.
TEST_F(Labels, AFontFromABundleReadsItsFileOnlyWhenATextNeedsIt)
{
    const std::filesystem::path fonts = "/usr/share/fonts/truetype/noto";
    enum class Before { Nothing, BundleCloses, BuiltInReplaced };
    // Its file within its entry's frame, and kept apart in blocks.
    for (const auto& [before, isInBlocks] : {std::pair{Before::Nothing, false},
                                             {Before::BundleCloses, false},
                                             {Before::BuiltInReplaced, false},
                                             {Before::Nothing, true},
                                             {Before::BundleCloses, true},
                                             {Before::BuiltInReplaced, true}}) {
        SCOPED_TRACE(fmt::format("{} {}", static_cast<int>(before), isInBlocks));
        const BundleFormat::StoredAsset thaiFile{
            {.type = "Font", .payload = Files::Read(fonts / "NotoSansThai-Bold.ttf"), .isInBlocks = isInBlocks}};
        // The built-in one at a path of its own, so that it does not take up the font that the closed bundle left.
        const Testing::TestBundle file = Testing::TestBundle(isInBlocks ? "blocks" : "fonts").Add("Thai.ttf", thaiFile);
        const Testing::TestBundle builtIn =
            Testing::TestBundle("built-in")
                .Add(isInBlocks ? "Assets/Resources/Fonts/ThaiInBlocks.ttf" : "Assets/Resources/Fonts/Thai.ttf",
                     thaiFile);
        Ref<Bundle> bundle;
        Ref<Font> thai;
        if (before == Before::BuiltInReplaced) {
            builtIn.UseAsBuiltIn();
            thai = Resources::Load<Font>(isInBlocks ? "Fonts/ThaiInBlocks" : "Fonts/Thai");
        } else {
            bundle = file.Open();
            thai = bundle->Load<Font>("Thai.ttf");
        }
        ASSERT_TRUE(thai);
        const Ref<Font> latin = Font::FromBytes(Files::Read(fonts / "NotoSans-Bold.ttf"));
        latin->SetFallbacks({thai});
        label->SetFont(latin);
        label->SetText("Kills +10");
        const FontFace& thaiFace = *Font::FacesOf(thai).front();
        EXPECT_FALSE(thaiFace.isRead()) << "Latin letters and digits";
        if (before == Before::BundleCloses) {
            bundle->Unload(false);
        } else if (before == Before::BuiltInReplaced) {
            Testing::TestBundle("other").UseAsBuiltIn();
        }

        label->SetText("A ภาษา");
        const std::vector<TextLayout::Glyph>& glyphs = label->layout().glyphs();
        EXPECT_TRUE(thaiFace.isRead());
        ASSERT_EQ(glyphs.size(), 6);
        EXPECT_EQ(glyphs.front().face, Font::FacesOf(latin).front().get());
        for (const TextLayout::Glyph& glyph : std::span(glyphs).subspan(2)) {
            EXPECT_EQ(glyph.face, &thaiFace);
            EXPECT_NE(glyph.id, 0);
        }
    }
    // A file that begins as a font and is none is told of when it is read, and supplies nothing.
    const Bytes hollow = {'O', 'T', 'T', 'O', 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const Ref<Font> damaged = Font::FromBytesWhenNeeded(hollow, [&] { return hollow; });
    EXPECT_FALSE(Font::FacesOf(damaged).front()->HasGlyph(U'A'));
    EXPECT_EQ(log.Take("no scalable font"), 1);
    // Plainly no font, such as a text or a collection whose face leads back to the collection, fails as it loads.
    const Bytes looped = {'t', 't', 'c', 'f', 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0};
    for (const Bytes& bytes : {ToBytes("not a font"), looped}) {
        EXPECT_THROW(Font::FromBytesWhenNeeded(bytes, [] { return Bytes(); }), std::runtime_error);
    }
}

/// A font whose bundle keeps its file in blocks reads no more of the file than the blocks of the tables and glyphs that
/// its texts use, and draws them as the whole file does.
TEST_F(Labels, AFontInBlocksReadsOnlyThePartsOfItsFileThatItsTextsUse)
{
    const Bytes latin = Files::Read("/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf");
    BundleWriter writer("fonts", 4096);
    writer.Add("Latin.ttf", {{.type = "Engine.Font", .payload = latin, .isInBlocks = true}});
    const Bytes file = writer.Finish();
    CountedBytes counted(file);
    const auto store =
        std::make_shared<AssetStore>(std::make_unique<BundleReader>(std::make_unique<std::istream>(&counted), 0));
    const std::vector<Ref<Object>> loaded = store->Load("Latin.ttf", TypeOf<Font>());
    ASSERT_EQ(loaded.size(), 1);
    const size_t readAsItLoaded = counted.read;
    EXPECT_LT(readAsItLoaded, 3 * 4096) << "the directory, the entry and the header's block";

    const Ref<Font> font = loaded[0].As<Font>();
    const Ref<Font> whole = Font::FromBytes(latin);
    const FontFace& face = *Font::FacesOf(font).front();
    const FontFace& wholeFace = *Font::FacesOf(whole).front();
    for (const std::string_view text : {"Kills +10", "Wave 3, the boss!"}) {
        std::vector<ShapedGlyph> shaped;
        std::vector<ShapedGlyph> shapedWhole;
        const std::u32string characters = Text::Decode(text);
        face.Shape(characters, 0, characters.size(), shaped);
        wholeFace.Shape(characters, 0, characters.size(), shapedWhole);
        ASSERT_EQ(shaped.size(), shapedWhole.size());
        for (size_t index = 0; index < shaped.size(); ++index) {
            EXPECT_NE(shaped[index].id, 0);
            EXPECT_EQ(shaped[index].id, shapedWhole[index].id);
            EXPECT_EQ(shaped[index].advance, shapedWhole[index].advance);
            const GlyphLook look{.id = shaped[index].id, .pixelSize = 40, .outlineQuarters = 4};
            EXPECT_EQ(face.Rasterize(look).coverage, wholeFace.Rasterize(look).coverage);
        }
    }
    EXPECT_GT(counted.read, readAsItLoaded);
    EXPECT_LT(counted.read, file.size() / 2) << "of " << file.size() << " bytes";
    EXPECT_EQ(log.errors().size(), 0);
}

/// `width` bytes of `number`, the highest first; a field wider than the number is zeros before it.
void AppendBigEndian(Bytes& bytes, uint64_t number, size_t width)
{
    for (size_t shift = 8 * width; shift > 0; shift -= 8) {
        bytes.push_back(shift > 64 ? 0 : static_cast<uint8_t>(number >> (shift - 8)));
    }
}

/// A list of the compact font table: its count, the places of its items one byte each, then the items.
Bytes CompactList(std::initializer_list<Bytes> items)
{
    Bytes list;
    AppendBigEndian(list, items.size(), 2);
    list.push_back(1);
    size_t place = 1;
    list.push_back(static_cast<uint8_t>(place));
    for (const Bytes& item : items) {
        place += item.size();
        list.push_back(static_cast<uint8_t>(place));
    }
    for (const Bytes& item : items) {
        list.insert(list.end(), item.begin(), item.end());
    }
    return list;
}

/// A glyph program that draws a square 500 units wide.
const Bytes kSquare = {239, 239, 21, 248, 136, 139, 139, 248, 136, 252, 136, 139, 5, 14};

/// A font of outlines in a compact font table keyed by character ids, as the ideographic fonts are, with an empty glyph
/// and a square: one font dictionary, and `squaresDictionary` the one that the square says it is drawn with. The
/// tables lie in the order of their directory, or with the compact table, which ends in its list of font dictionaries,
/// at the file's end.
Bytes CharacterKeyedFont(uint8_t squaresDictionary, const Bytes& square = kSquare, bool isCompactLast = false)
{
    const auto operand = [](Bytes& dictionary, uint32_t number) {
        dictionary.push_back(29);
        AppendBigEndian(dictionary, number, 4);
    };
    const auto topDictionary = [&](uint32_t programs, uint32_t dictionaries, uint32_t dictionaryOfEach) {
        Bytes top;
        // The registry and ordering name the first string of the font's own, and the supplement 0.
        for (const uint32_t number : {391U, 391U, 0U}) {
            operand(top, number);
        }
        top.insert(top.end(), {12, 30});
        operand(top, programs);
        top.push_back(17);
        operand(top, dictionaries);
        top.insert(top.end(), {12, 36});
        operand(top, dictionaryOfEach);
        top.insert(top.end(), {12, 37});
        return top;
    };
    const Bytes header = {1, 0, 4, 1};
    const Bytes names = CompactList({{'A'}});
    const Bytes strings = CompactList({{'A'}});
    const Bytes sharedRoutines = {0, 0};
    const Bytes programs = CompactList({{14}, square});
    const Bytes dictionaryOfEach = {0, 0, squaresDictionary};
    const size_t programsAt = header.size() + CompactList({topDictionary(0, 0, 0)}).size() + names.size() +
                              strings.size() + sharedRoutines.size();
    const size_t dictionaryOfEachAt = programsAt + programs.size();
    const size_t dictionariesAt = dictionaryOfEachAt + dictionaryOfEach.size();
    Bytes compact = header;
    for (const Bytes& part :
         {names,
          CompactList({topDictionary(static_cast<uint32_t>(programsAt), static_cast<uint32_t>(dictionariesAt),
                                     static_cast<uint32_t>(dictionaryOfEachAt))}),
          strings, sharedRoutines, programs, dictionaryOfEach, CompactList({{}})}) {
        compact.insert(compact.end(), part.begin(), part.end());
    }

    // Numbers of the sizes given, one after another.
    using Fields = std::initializer_list<std::pair<uint64_t, size_t>>;
    const auto fields = [](Fields numbers) {
        Bytes bytes;
        for (const auto& [number, width] : numbers) {
            AppendBigEndian(bytes, number, width);
        }
        return bytes;
    };
    // 1000 units to the em, the square within the bounds, two glyphs of one width.
    const Bytes head =
        fields({{0x10000, 4}, {0, 8}, {0x5F0F3CF5, 4}, {0, 2}, {1000, 2}, {0, 20}, {1000, 2}, {1000, 2}, {0, 10}});
    const Bytes horizontalHeader =
        fields({{0x10000, 4}, {800, 2}, {0x10000 - 200, 2}, {0, 2}, {1000, 2}, {0, 22}, {1, 2}});
    const Bytes metrics = fields({{1000, 2}, {0, 2}});
    const Bytes glyphCount = fields({{0x5000, 4}, {2, 2}});

    const std::array<std::pair<std::string_view, const Bytes*>, 5> tables = {
        {{"CFF ", &compact}, {"head", &head}, {"hhea", &horizontalHeader}, {"hmtx", &metrics}, {"maxp", &glyphCount}}};
    std::array<size_t, tables.size()> order{};
    std::iota(order.begin(), order.end(), 0);
    if (isCompactLast) {
        std::ranges::rotate(order, order.begin() + 1);
    }
    Bytes font;
    AppendBigEndian(font, 0x4F54544F, 4);
    AppendBigEndian(font, tables.size(), 2);
    AppendBigEndian(font, 0, 6);
    std::array<size_t, tables.size()> places{};
    size_t place = font.size() + 16 * tables.size();
    for (const size_t index : order) {
        places.at(index) = place;
        place += tables.at(index).second->size();
    }
    for (size_t index = 0; index < tables.size(); ++index) {
        const auto& [tag, bytes] = tables.at(index);
        font.insert(font.end(), tag.begin(), tag.end());
        AppendBigEndian(font, 0, 4);
        AppendBigEndian(font, places.at(index), 4);
        AppendBigEndian(font, bytes->size(), 4);
    }
    for (const size_t index : order) {
        const Bytes& bytes = *tables.at(index).second;
        font.insert(font.end(), bytes.begin(), bytes.end());
    }
    return font;
}

/// A glyph that names a font dictionary past the font's last is not drawn. The font library, reading a file a piece
/// at a time, keeps what it read of such a glyph each time that it is drawn, until the face ends.
TEST(FontFaces, LeaveNothingOfADamagedGlyphBehind)
{
    constexpr int kDraws = 3;
    for (const bool isInPieces : {false, true}) {
        for (const uint8_t squaresDictionary : {0, 1}) {
            SCOPED_TRACE(fmt::format("{} {}", isInPieces ? "in pieces" : "whole", squaresDictionary));
            const Bytes file = CharacterKeyedFont(squaresDictionary);
            const uint64_t leftBefore = FontFace::BytesLeftByTheLibrary();
            {
                const std::unique_ptr<FontFace> face =
                    isInPieces ? FontFace::OpenWhenNeeded(std::make_shared<ByteViewSource>(file), 0)
                               : FontFace::Open(file, 0);
                ASSERT_TRUE(face);
                for (int draw = 0; draw < kDraws; ++draw) {
                    const GlyphBitmap square = face->Rasterize({.id = 1, .pixelSize = 50});
                    EXPECT_EQ(square.coverage.size(), squaresDictionary == 0 ? 25 * 25 : 0);
                }
            }
            const bool leaves = isInPieces && squaresDictionary == 1;
            EXPECT_EQ(FontFace::BytesLeftByTheLibrary() - leftBefore, leaves ? kDraws * kSquare.size() : 0)
                << "the font library held a glyph's program";
        }
    }
}

/// A glyph far larger than its em, as a damaged outline may be, is drawn as nothing rather than into as much memory as
/// its box takes.
TEST(FontFaces, DrawNothingOfAGlyphOfManyEms)
{
    // A box from the origin, `width` units wide and `height` high.
    const auto box = [](int16_t width, int16_t height) {
        const auto high = [](int16_t number) { return static_cast<uint8_t>(static_cast<uint16_t>(number) >> 8); };
        const auto low = [](int16_t number) { return static_cast<uint8_t>(number); };
        return Bytes{139,          139,         21, 28,           high(width), low(width), 139, 139, 28,
                     high(height), low(height), 28, high(-width), low(-width), 139,        5,   14};
    };
    struct Case {
        int16_t width;
        int16_t height;
        size_t drawn;
    };
    for (const Case& test : {Case{10000, 10000, 500 * 500}, Case{30000, 30000, 0}, Case{1000, 30000, 0}}) {
        SCOPED_TRACE(fmt::format("{} by {}", test.width, test.height));
        const Bytes file = CharacterKeyedFont(0, box(test.width, test.height));
        const std::unique_ptr<FontFace> face = FontFace::Open(file, 0);
        ASSERT_TRUE(face);
        EXPECT_EQ(face->Rasterize({.id = 1, .pixelSize = 50}).coverage.size(), test.drawn);
    }
}

/// The font library skips the list of font dictionaries as it opens a face, and where that list ends the file, it
/// seeks to the file's very end, which is a place in the file like any other.
TEST(FontFaces, OpenAFaceWhoseLastTableEndsTheFile)
{
    const Bytes file = CharacterKeyedFont(0, kSquare, true);
    for (const bool isInPieces : {false, true}) {
        SCOPED_TRACE(isInPieces ? "in pieces" : "whole");
        const std::unique_ptr<FontFace> face =
            isInPieces ? FontFace::OpenWhenNeeded(std::make_shared<ByteViewSource>(file), 0) : FontFace::Open(file, 0);
        ASSERT_TRUE(face);
        EXPECT_EQ(face->Rasterize({.id = 1, .pixelSize = 50}).coverage.size(), 25 * 25);
    }
}

/// A face opens only where its file holds one: in a collection, only a face of its list, and a directory that lies
/// within the file.
TEST(FontFaces, OpenOnlyAFaceThatTheirFileHolds)
{
    const Bytes plain = CharacterKeyedFont(0);
    Bytes noTables = {'O', 'T', 'T', 'O'};
    AppendBigEndian(noTables, 0, 8);
    // A collection of one face, whose directory lies at 24, with the same number after its list.
    Bytes collection = {'t', 't', 'c', 'f'};
    AppendBigEndian(collection, 0x10000, 4);
    AppendBigEndian(collection, 1, 4);
    AppendBigEndian(collection, 24, 4);
    AppendBigEndian(collection, 24, 4);
    AppendBigEndian(collection, 0, 4);
    collection.insert(collection.end(), {'O', 'T', 'T', 'O'});
    AppendBigEndian(collection, 1, 2);
    AppendBigEndian(collection, 0, 6);
    collection.insert(collection.end(), {'h', 'e', 'a', 'd'});
    AppendBigEndian(collection, 0, 12);
    // One whose face's directory begins too near the file's end to be whole.
    Bytes cut = {'t', 't', 'c', 'f'};
    AppendBigEndian(cut, 0x10000, 4);
    AppendBigEndian(cut, 1, 4);
    AppendBigEndian(cut, 10, 4);
    struct Case {
        std::string_view file;
        const Bytes& bytes;
        int32_t faceIndex;
        bool opens;
    };
    for (const Case& test :
         {Case{"a plain font's face", plain, 0, true}, Case{"a face past a plain font's", plain, 1, false},
          Case{"a directory of no tables", noTables, 0, false}, Case{"a collection's face", collection, 0, true},
          Case{"a face past a collection's list", collection, 1, false},
          Case{"a directory cut short", cut, 0, false}}) {
        EXPECT_EQ(FontFace::OpenWhenNeeded(std::make_shared<ByteViewSource>(test.bytes), test.faceIndex) != nullptr,
                  test.opens)
            << test.file;
    }
}

/// A mark sits on its letter, higher over a capital than over a small one.
TEST(FontFaces, PlaceAMarkByBothOfItsOffsets)
{
    const Bytes latin = Files::Read("/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf");
    const std::unique_ptr<FontFace> face = FontFace::Open(latin, 0);
    ASSERT_TRUE(face);
    const auto markOver = [&](char32_t letter) {
        const std::u32string text = {letter, U'\u0301'};
        std::vector<ShapedGlyph> glyphs;
        face->Shape(text, 0, text.size(), glyphs);
        EXPECT_EQ(glyphs.size(), 2);
        return glyphs.size() == 2 ? glyphs[1] : ShapedGlyph{};
    };
    const ShapedGlyph overCapital = markOver(U'X');
    const ShapedGlyph overSmall = markOver(U'x');
    EXPECT_GT(overCapital.offsetY - overSmall.offsetY, 0.1f) << "a capital stands about a sixth of an em higher";
}

/// The bytes of a font of which only the first `readable` can be read.
class FailingFile final : public ByteSource {
public:
    FailingFile(ByteView bytes, size_t readable) : m_bytes(bytes), m_readable(readable) {}

    size_t size() const override { return m_bytes.size(); }
    ByteView Read(size_t offset, size_t size) override
    {
        if (offset + size > m_readable) {
            throw std::runtime_error("the disk has gone");
        }
        return m_bytes.subspan(offset, size);
    }

private:
    ByteView m_bytes;
    size_t m_readable;
};

TEST_F(Labels, AFontWhoseFileCannotBeReadSaysSoOnceAndCallsItNoFontOnlyWhenItWasRead)
{
    const Bytes latin = Files::Read("/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf");
    const std::unique_ptr<FontFace> face = FontFace::OpenWhenNeeded(std::make_shared<FailingFile>(latin, 4096), 0);
    ASSERT_TRUE(face);
    EXPECT_FALSE(face->HasGlyph(U'A'));
    EXPECT_TRUE(face->Rasterize({.id = 1, .pixelSize = 40}).coverage.empty());
    EXPECT_EQ(log.Take("Cannot read a font's file"), 1);

    // Bytes that could not be read were told of where they were read.
    const Ref<Font> unread = Font::FromBytesWhenNeeded(std::span(latin).first(4096), [] { return Bytes(); });
    EXPECT_FALSE(Font::FacesOf(unread).front()->HasGlyph(U'A'));
    EXPECT_EQ(log.errors().size(), 0);
}

TEST_F(Labels, AFontWhoseTableRunsPastItsFileKeepsWhatIsThere)
{
    Bytes latin = Files::Read("/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf");
    const auto readAt = [&](size_t at) {
        return uint32_t{latin[at]} << 24 | uint32_t{latin[at + 1]} << 16 | uint32_t{latin[at + 2]} << 8 | latin[at + 3];
    };
    const size_t tables = readAt(4) >> 16;
    for (size_t record = 12; record < 12 + 16 * tables; record += 16) {
        if (readAt(record) == 0x636D6170) { // "cmap"
            const uint32_t length = static_cast<uint32_t>(latin.size()) - readAt(record + 8) + 100;
            for (size_t i = 0; i < 4; ++i) {
                latin[record + 12 + i] = static_cast<uint8_t>(length >> (24 - 8 * i));
            }
        }
    }
    const std::unique_ptr<FontFace> face = FontFace::OpenWhenNeeded(std::make_shared<ByteViewSource>(latin), 0);
    ASSERT_TRUE(face);
    EXPECT_TRUE(face->HasGlyph(U'A'));
}

TEST_F(Labels, GrowsAnOutlinedGlyphEvenlyOnEverySide)
{
    // A curve, straight stems, sharp points and an ideograph of many strokes, plain and bold.
    for (const std::string_view text : {"o", "H", "A", "W", "龍"}) {
        for (const bool bold : {false, true}) {
            SCOPED_TRACE(std::string(text) + (bold ? " bold" : ""));
            label->SetText(text);
            const TextLayout::Glyph& shaped = label->layout().glyphs().at(0);
            constexpr uint8_t kQuarters = 8;
            const GlyphLook look{.id = shaped.id, .pixelSize = 40, .bold = bold};
            const GlyphBitmap plain = shaped.face->Rasterize(look);
            GlyphLook grownLook = look;
            grownLook.outlineQuarters = kQuarters;
            const GlyphBitmap grown = shaped.face->Rasterize(grownLook);
            ASSERT_FALSE(plain.coverage.empty());
            GlyphLook quarterLook = look;
            quarterLook.outlineQuarters = 1;
            const GlyphBitmap quarter = shaped.face->Rasterize(quarterLook);
            const auto ink = [](const GlyphBitmap& bitmap) {
                return std::accumulate(bitmap.coverage.begin(), bitmap.coverage.end(), 0);
            };
            EXPECT_GT(ink(quarter), ink(plain)) << "a quarter of a pixel";

            // Two pixels on each side, give or take one for the pixel grid; sharp corners may reach a little further.
            const int32_t left = plain.left - grown.left;
            const int32_t right = grown.left + grown.width - (plain.left + plain.width);
            const int32_t top = grown.top - plain.top;
            const int32_t bottom = (plain.top - plain.height) - (grown.top - grown.height);
            for (const int32_t side : {left, right, top, bottom}) {
                EXPECT_GE(side, 1);
                EXPECT_LE(side, 4);
            }
            EXPECT_LE(std::abs(left - right), 1 + (text == "A" || text == "W"));
            EXPECT_LE(std::abs(top - bottom), 1 + (text == "A" || text == "W"));

            // The outline lies under the whole of the glyph's ink.
            for (int32_t y = 0; y < plain.height; ++y) {
                for (int32_t x = 0; x < plain.width; ++x) {
                    const int32_t grownX = x + plain.left - grown.left;
                    const int32_t grownY = y + grown.top - plain.top;
                    if (plain.coverage[y * plain.width + x] == 255) {
                        ASSERT_EQ(grown.coverage.at(grownY * grown.width + grownX), 255) << x << ", " << y;
                    }
                }
            }
        }
    }
}

TEST_F(Labels, MeasuresShrinksAndTruncates)
{
    label->SetText("一二三<size=50>四五</size>六");
    EXPECT_FLOAT_EQ(label->preferredWidth(), 500);
    label->rectTransform()->SetSize({300, 140});
    EXPECT_FLOAT_EQ(label->preferredHeight(), 260);

    label->SetOverflow(TextOverflow::Truncate);
    EXPECT_EQ(label->UpdateMesh(1).quads().size(), 3);

    label->SetOverflow(TextOverflow::Shrink);
    const QuadMesh& mesh = label->UpdateMesh(1);
    EXPECT_EQ(mesh.quads().size(), 6);
    EXPECT_LE(mesh.Bounds().width, 302);
    EXPECT_LE(mesh.Bounds().height, 142);
}

TEST_F(Labels, EndsATruncatedTextInAnEllipsisWithinItsBox)
{
    label->SetOverflow(TextOverflow::Truncate);
    // At 450 the ellipsis takes the room of the last letters; at 530 the space before it would leave it room too.
    for (const float width : {450, 530}) {
        SCOPED_TRACE(width);
        label->rectTransform()->SetSize({width, 140});
        label->SetText("one two three four");
        const TextLayout& layout = label->layout();
        ASSERT_EQ(layout.lines().size(), 1);
        ASSERT_TRUE(layout.ellipsis());
        const TextLayout::Glyph& ellipsis = *layout.ellipsis();
        EXPECT_NE(ellipsis.id, 0);
        // It follows the last letter kept, with no space between them, and ends within the box.
        const TextLayout::Line& line = layout.lines().back();
        const TextLayout::Glyph& last = layout.glyphs()[line.end - 1];
        EXPECT_FALSE(last.isSpace);
        EXPECT_NEAR(ellipsis.pen.x, last.pen.x + last.advance, 0.01F);
        EXPECT_LE(ellipsis.pen.x + ellipsis.advance, label->rectTransform()->rect().xMax() + 0.01F);
        size_t letters = 0;
        for (size_t index = line.begin; index < line.end; ++index) {
            letters += layout.glyphs()[index].isSpace ? 0 : 1;
        }
        EXPECT_EQ(label->UpdateMesh(1).quads().size(), letters + 1);
    }

    label->rectTransform()->SetSize({450, 1000});
    EXPECT_FALSE(label->layout().ellipsis());
    label->SetOverflow(TextOverflow::Visible);
    label->rectTransform()->SetSize({450, 140});
    EXPECT_FALSE(label->layout().ellipsis());
}

TEST_F(Labels, CutsWithAnEllipsisWhatFitsNeitherAtHalfItsSizeNorOnOneLine)
{
    // Forty characters of 100 each: at half their size six fit on a line of 300, and two lines in a height of 140.
    const std::string text = "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十";
    struct Case {
        TextOverflow overflow;
        bool wrap;
    };
    for (const Case c :
         {Case{TextOverflow::Shrink, true}, Case{TextOverflow::Shrink, false}, Case{TextOverflow::Truncate, false}}) {
        SCOPED_TRACE(fmt::format("{} {}", EnumName(c.overflow), c.wrap ? "wrapped" : "on one line"));
        label->SetOverflow(c.overflow);
        label->SetWrap(c.wrap);
        label->rectTransform()->SetSize({300, 140});
        label->SetText(text);
        EXPECT_TRUE(label->layout().ellipsis());
        const QuadMesh& mesh = label->UpdateMesh(1);
        EXPECT_GT(mesh.quads().size(), 1);
        EXPECT_LE(mesh.Bounds().width, 302);
        EXPECT_LE(mesh.Bounds().height, 142);
        // An empty text has nothing to cut, even in a box of less than no width.
        label->SetText("");
        label->rectTransform()->SetSize({-10, 140});
        EXPECT_FALSE(label->layout().ellipsis());
    }
}

TEST_F(Labels, DrawsSpritesInTheLine)
{
    const auto digit = Create<Sprite>(Texture::FromBitmap(Bitmap(20, 40)));
    digit->SetName("7");
    // A frame of no height, as a sheet cut wrong gives, has no width in the line either.
    const auto flat = Create<Sprite>(Texture::FromBitmap(Bitmap(20, 40)), Rect(0, 0, 20, 0));
    flat->SetName("flat");
    label->SetSprites(Create<SpriteAtlas>(std::vector{digit, flat}));
    label->SetText(R"(<sprite name="7"><size=40%><sprite name="7"></size><sprite name="missing"><sprite name="flat">)");
    EXPECT_FLOAT_EQ(label->preferredWidth(), 70);
    EXPECT_EQ(label->UpdateMesh(1).quads().size(), 2);
}

TEST_F(Labels, AShadowIsOfTheOutlinedLetterASpriteIsDrawnOnceAndAColouredWordFadesWithTheLabel)
{
    const auto digit = Create<Sprite>(Texture::FromBitmap(Bitmap(20, 40)));
    digit->SetName("7");
    label->SetSprites(Create<SpriteAtlas>(std::vector{digit}));
    Author(label, {{"shadowColor", Value::List{0, 0, 0, 1}}, {"shadowOffset", Value::List{2, -2}}});
    label->SetOutline(Color::Blue(), 2);
    label->SetColor(Color::White().WithAlpha(0.5f));
    label->SetText(R"(<color=#f00>A</color><sprite name="7">)");
    const QuadMesh& mesh = label->UpdateMesh(1);

    // The letter's shadow, outline and face, and the sprite once, on the face.
    ASSERT_EQ(mesh.quads().size(), 4);
    const auto size = [&](size_t quad) { return mesh.quads()[quad][2].position - mesh.quads()[quad][0].position; };
    EXPECT_EQ(size(0), size(1));
    EXPECT_EQ(std::ranges::count(mesh.runs(), digit->texture(), &QuadMesh::Run::texture), 1);
    EXPECT_EQ(mesh.quads()[2][0].color, Color32(255, 0, 0, 128));
    EXPECT_EQ(mesh.quads()[3][0].color, Color32(255, 255, 255, 128));
}

TEST_F(Labels, AnItalicLetterLeansFromItsOwnBaseline)
{
    // A line at the top of a tall box, whose baseline lies far from the label's origin.
    const auto corner = [&](std::string_view text) {
        label->SetText(text);
        return label->UpdateMesh(1).quads().back()[0].position;
    };
    const Vector3 upright = corner("A");
    const Vector3 leaning = corner("<i>A</i>");
    EXPECT_EQ(leaning.y, upright.y);
    EXPECT_NEAR(leaning.x, upright.x, 5) << "its foot stays about where it stood";
}

TEST_F(Labels, ALetterShownSmallerThanAPixelIsDrawnOfOne)
{
    label->SetFontSize(0.2f);
    label->SetText("A");
    EXPECT_EQ(label->UpdateMesh(1).quads().size(), 1);
}

TEST_F(Labels, ShapesOnlyWhenTheTextChanges)
{
    label->SetText("Gold");
    Draw();
    const uint64_t shaped = Label::shapingCount();
    label->SetText("Gold");
    label->SetAlpha(0.5f);
    label->rectTransform()->SetWidth(500);
    Draw();
    EXPECT_EQ(Label::shapingCount(), shaped);
}

TEST_F(Labels, GetsItsGlyphsBackAfterTheAtlasHasOverflowed)
{
    label->SetText("Gold");
    const Ref<Texture> first = label->UpdateMesh(1).runs().front().texture;
    const auto large = Add<Label>({0, 0, 1000, 1000});
    large->SetText("龍龜鷹鶴麟鳳虎豹");
    for (float size = 230; size < 256; ++size) {
        large->SetFontSize(size);
        large->UpdateMesh(1);
    }
    RunFrames();
    EXPECT_FALSE(first);
    EXPECT_TRUE(label->UpdateMesh(1).runs().front().texture);
}

class TextAllocations : public testing::Test {
protected:
    void SetUp() override { Testing::SkipWhereTheHeapIsNotCounted(); }
};

/// A label whose text changes during the battle, as the score's and the clock's do, is shaped again into what its
/// text and its layout keep: nothing is taken from the heap while the text is no longer than it has been, and a text
/// longer than any before takes each list's room at once.
TEST_F(TextAllocations, ATextShapedAgainIntoWhatItKeepsTakesNothingFromTheHeap)
{
    RichText text;
    TextLayout layout;
    const TextLayout::Faces faces;
    const auto shape = [&](std::string_view source) {
        RichText::Parse(source, {.size = 20}, true, text);
        layout.Shape(text, faces, 20);
        layout.Measure(200);
        layout.Arrange(Rect({0, 0}, {200, 40}), {.wrap = true});
    };
    // The first text takes each list's room at once: the parsed characters' and the layout's (its codes, their
    // faces, the shaped glyphs, the glyphs, the line breaks and the lines), where they grew by steps (26 here).
    constexpr uint64_t kListsOfAShaping = 10;
    const uint64_t first = Testing::AllocationCount();
    shape("Score 123456 of 999999");
    EXPECT_LE(Testing::AllocationCount() - first, kListsOfAShaping) << "the first text";
    const uint64_t before = Testing::AllocationCount();
    for (const std::string_view score : {"Score 123457 of 999999", "Score 99", "Kills +10"}) {
        shape(score);
    }
    EXPECT_EQ(Testing::AllocationCount() - before, 0u);
    EXPECT_EQ(layout.glyphs().size(), 9u) << "the last text shaped";
}

class FirstGlyphs : public Testing::EngineTest, public Testing::TestCanvas {
protected:
    void SetUp() override { Testing::SkipWhereTheHeapIsNotCounted(); }
};

/// A label's text drawn for the first time draws its glyphs into the atlas that every label shares: a new glyph takes
/// nothing from the heap, its entry found a place in the atlas's table, with room for more glyphs than a battle
/// draws, where each entry was a node of its own (about 150 over a whole stage at 300 monsters), and its drawing and
/// its copy with a margin were each made anew before that (three allocations a glyph).
TEST_F(FirstGlyphs, ANewGlyphTakesNothingFromTheHeap)
{
    const TextLayout::Faces faces = Font::FacesOf(Font::Default());
    ASSERT_FALSE(faces.empty());
    const FontFace& face = *faces.front();
    std::vector<ShapedGlyph> digits;
    face.Shape(U"0123456789", 0, 10, digits);
    ASSERT_EQ(digits.size(), 10u);
    GlyphAtlas& atlas = Service<GlyphAtlas>();
    // The first makes the page and the shelf of their size.
    constexpr uint16_t kPixels = 37;
    ASSERT_TRUE(atlas.Find(face, {.id = digits[0].id, .pixelSize = kPixels}).texture);
    std::vector<Rect> places;
    places.reserve(digits.size());
    const uint64_t before = Testing::AllocationCount();
    for (size_t i = 1; i < digits.size(); ++i) {
        const GlyphAtlas::Entry& entry = atlas.Find(face, {.id = digits[i].id, .pixelSize = kPixels});
        EXPECT_TRUE(entry.texture) << i;
        places.push_back(entry.uv);
    }
    EXPECT_EQ(Testing::AllocationCount() - before, 0u);
    // Each is found again where it was drawn, apart from the others, and at another size is another glyph.
    for (size_t i = 1; i < digits.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(atlas.Find(face, {.id = digits[i].id, .pixelSize = kPixels}).uv, places[i - 1]);
        EXPECT_EQ(std::ranges::count(places, places[i - 1]), 1);
        EXPECT_NE(atlas.Find(face, {.id = digits[i].id, .pixelSize = kPixels + 1}).uv, places[i - 1]);
    }
}

/// A label whose text grows past any that it has shown, as a count's does when it gains a digit or a card's when a
/// longer description comes, takes its mesh's room at once: a quad for each glyph of each coat (its face and its
/// outline), where its lists grew by steps as the glyphs came, three to six times for these.
TEST_F(FirstGlyphs, ALabelsMeshTakesTheRoomOfALongerTextAtOnce)
{
    struct Case {
        std::string_view longer;
    };
    for (const Case& c : {Case{"Kills +10"}, Case{"Score 1234567 of 9999999"},
                          Case{"Deals 120% damage to every monster within reach, twice a second, for 4 s"}}) {
        SCOPED_TRACE(c.longer);
        // Its glyphs are in the atlas already, with their outlines, drawn by another label.
        const auto outlined = [&] {
            const Ref<Label> label = Add<Label>({0, 0, 900, 400});
            label->SetOutline(Color::Black(), 2);
            return label;
        };
        const Ref<Label> drawnBefore = outlined();
        drawnBefore->SetText(c.longer);
        drawnBefore->UpdateMesh(1);
        const Ref<Label> label = outlined();
        label->SetText("1");
        label->UpdateMesh(1);
        label->SetText(c.longer);
        label->layout();
        const uint64_t before = Testing::AllocationCount();
        const QuadMesh& mesh = label->UpdateMesh(1);
        EXPECT_LE(Testing::AllocationCount() - before, 2u) << "its quads' list and its runs'";
        EXPECT_GE(mesh.quads().size(), 2 * (c.longer.size() - std::ranges::count(c.longer, ' ')))
            << "a quad for each glyph of each coat";
    }
}

TEST_F(Labels, AGlyphIsDrawnOverItsBitmapWithAPixelOfMarginOnEverySide)
{
    const Ref<Font> font = Font::FromBytes(Files::Read("/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf"));
    const FontFace& face = *Font::FacesOf(font).front();
    std::vector<ShapedGlyph> shaped;
    face.Shape(U"A", 0, 1, shaped);
    ASSERT_EQ(shaped.size(), 1U);
    const GlyphLook look{.id = shaped[0].id, .pixelSize = 40};
    const GlyphBitmap bitmap = face.Rasterize(look);
    GlyphAtlas atlas;
    const GlyphAtlas::Entry& entry = atlas.Find(face, look);
    // From the pen, up is positive: the bitmap's top row lies `top` above the line.
    EXPECT_EQ(entry.place.min(), Vector2(Vector2Int(bitmap.left - 1, bitmap.top - bitmap.height - 1)));
    EXPECT_EQ(entry.place.size(), Vector2(Vector2Int(bitmap.width + 2, bitmap.height + 2)));
}

TEST_F(Labels, FontsWhoseFallbacksLeadBackToThemListEachFaceOnce)
{
    const std::filesystem::path fonts = "/usr/share/fonts/truetype/noto";
    const Ref<Font> latin = Font::FromBytes(Files::Read(fonts / "NotoSans-Bold.ttf"));
    const Ref<Font> thai = Font::FromBytes(Files::Read(fonts / "NotoSansThai-Bold.ttf"));
    latin->SetFallbacks({thai, latin});
    thai->SetFallbacks({latin});

    const TextLayout::Faces faces = Font::FacesOf(latin);
    ASSERT_GE(faces.size(), 2U);
    EXPECT_EQ(faces[1], Font::FacesOf(thai).front());
    EXPECT_EQ(std::set(faces.begin(), faces.end()).size(), faces.size());
    label->SetFont(latin);
    label->SetText("A ภาษา");
    EXPECT_EQ(label->layout().glyphs().size(), 6U);
}

} // namespace
} // namespace Engine
