#include "FileTestFixture.h"

#include "files/uCharTable.h"
#include "files/uCharset.h"
#include "files/uFile.h"
#include "support/TestSupport.h"

#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {
using namespace Qt::StringLiterals;

// fromHex skips characters that are not hexadecimal digits, so the tables below can group bytes
// with spaces.
QByteArray Hex(const char* Text) { return QByteArray::fromHex(Text); }

TEST(Utf8Test, DecodeAndEncode)
{
    EXPECT_EQ(DecodeUtf8(Hex("C5A1")), QStringLiteral(u"š"));
    EXPECT_EQ(DecodeUtf8(QByteArray()), QString());
    EXPECT_EQ(DecodeUtf8(Hex("FF")), QString(QChar(0xFFFD)));
    EXPECT_EQ(DecodeUtf8(Hex("6100C5A1")), QStringView(u"a\0š", 3)) << "a zero byte is a character";
    EXPECT_EQ(DecodeUtf8(Hex("EFBBBF61")), QStringLiteral(u"\uFEFFa")) << "a mark inside text is text";
    EXPECT_EQ(EncodeUtf8(QStringLiteral(u"€€")), Hex("E282ACE282AC"));
    EXPECT_EQ(EncodeUtf8(QStringLiteral(u"čřž")).size(), 6);
    EXPECT_EQ(EncodeUtf8(QStringLiteral(u"\U0001F600")), Hex("F09F9880"));
}

TEST(Utf8Test, InvalidSequencesBecomeReplacementCharacters)
{
    struct TCase {
        const char* Bytes;
        QString Text;
        bool Valid;
    };
    const QChar R(0xFFFD);
    // The number of marks depends on where a sequence breaks. In EDA080 the lead ED allows no
    // second byte above 9F, so ED, A0 and 80 give one each, while E282 is a good beginning cut
    // short and gives one for both bytes. The long rows put a zero byte or a two-byte character
    // behind sixteen or more plain letters.
    const TCase Cases[] = {
        {"61E282AC62", QStringLiteral(u"a€b"), true},
        {"E282", R, false},                       // cut short
        {"E28261", QString(R) + u'a', false},     // the maximal part, then the byte that broke it
        {"C0AF", QString(2, R), false},           // overlong
        {"EDA080", QString(3, R), false},         // a surrogate
        {"F4908080", QString(4, R), false},       // above U+10FFFF
        {"80", R, false},
        {"61616161616161616161616161616161616161610062", QString(20, u'a') + QChar(0) + u'b', true},
        {"61616161616161616161616161616161C5A1", QString(16, u'a') + QChar(0x161), true},
    };
    for (const TCase& Case : Cases) {
        QString Text;
        EXPECT_EQ(DecodeUtf8(Hex(Case.Bytes), Text), Case.Valid) << Case.Bytes;
        EXPECT_EQ(Text, Case.Text) << Case.Bytes;
    }
}

TEST(Utf8Test, DecodeIntoAReusedStringKeepsItsMemory)
{
    QString Text;
    DecodeUtf8(QByteArray(1000, 'x'), Text);
    // constData does not detach, so this pointer can tell whether the second, shorter decode wrote
    // into the same buffer.
    const QChar* Memory = Text.constData();
    DecodeUtf8(Hex("C5A1"), Text);
    EXPECT_EQ(Text, QStringLiteral(u"š"));
    EXPECT_EQ(Text.constData(), Memory);
}

// Each line by itself: a line that is valid UTF-8 is UTF-8, any other line
// windows-1250, whatever the lines around it are.
TEST(AnsiTest, ValidUtf8LinesAreUtf8AndOtherLinesWindows1250)
{
    const QString Long = QString(20, u'x'); // widened sixteen bytes at a time before the bad byte
    struct TCase {
        QByteArray Bytes;
        QString Text;
    };
    // A line that fails as UTF-8 is read again from its start, not from the bad byte: C5 A1 9A
    // gives Ĺˇš, where C5 A1 alone gives š.
    const TCase Cases[] = {
        {Hex("C5A1"), u"š"_s},
        {Hex("9A8A80"), u"šŠ€"_s},
        {Hex("C5A1 0D0A 9A 0D0A C5A1"), u"š\r\nš\r\nš"_s},
        {Hex("9A 0A C5A1 0A 9A"), u"š\nš\nš"_s},
        {Hex("C5A1 0D C5A1 9A 0D C5A1"), u"š\rĹˇš\rš"_s}, // a lone CR ends a line too
        {"a\xC5\xA1" + Long.toLatin1() + "\x9A\n" + Long.toLatin1() + "\xC5\xA1", u"aĹˇ"_s + Long + u"š\n"_s + Long + u"š"_s},
        {Hex("E282"), u"â‚"_s},              // cut short at the end
        {QByteArray("a\0\x9A\nb\0", 6), QStringView(u"a\0š\nb\0", 6).toString()},
        {Hex("81"), QString(QChar(0xFFFD))}, // undefined in windows-1250
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(AnsiToString(Case.Bytes), Case.Text) << Case.Bytes.toHex(' ').constData();
    EXPECT_EQ(StringToAnsi(QStringLiteral(u"š")), Hex("C5A1"));
}

// The reference for the fast decoder: one code point at a time, as plainly
// as it can be written. Each maximal invalid part of a sequence is one U+FFFD.
QString ReferenceUtf8(QByteArrayView S, bool& Valid)
{
    Valid = true;
    QString Text;
    qsizetype i = 0;
    while (i < S.size()) {
        const uint8_t Lead = uint8_t(S[i]);
        if (Lead < 0x80) {
            Text += QChar(Lead);
            ++i;
            continue;
        }
        // Length 0 marks a byte that cannot lead: a stray trail byte, C0 and C1, which could only
        // begin overlong forms, and F5 upwards, which would pass U+10FFFF.
        const int Length = Lead >= 0xC2 && Lead <= 0xDF ? 2 : Lead >= 0xE0 && Lead <= 0xEF ? 3
                         : Lead >= 0xF0 && Lead <= 0xF4                                   ? 4
                                                                                          : 0;
        // Only the second byte can have a narrower range: from A0 after E0 and from 90 after F0 to
        // rule out overlong forms, up to 9F after ED to rule out surrogates, and up to 8F after F4
        // to stay within U+10FFFF.
        const uint8_t Low = Lead == 0xE0 ? 0xA0 : Lead == 0xF0 ? 0x90 : 0x80;
        const uint8_t High = Lead == 0xED ? 0x9F : Lead == 0xF4 ? 0x8F : 0xBF;
        // The mask keeps the payload bits of the lead: with Length 3 it is 0x0F, so E2 gives 2,
        // and the bytes 82 and AC then make 0x82 and 0x20AC.
        char32_t Code = Lead & (0x7F >> Length);
        int Good = 1;
        for (; Good < Length && i + Good < S.size(); ++Good) {
            const uint8_t Byte = uint8_t(S[i + Good]);
            if (Byte < (Good == 1 ? Low : 0x80) || Byte > (Good == 1 ? High : 0xBF))
                break;
            Code = Code << 6 | (Byte & 0x3F);
        }
        if (Length == 0 || Good < Length) {
            Text += QChar(0xFFFD);
            Valid = false;
        } else if (Code < 0x10000)
            Text += QChar(char16_t(Code));
        else {
            Text += QChar(QChar::highSurrogate(Code));
            Text += QChar(QChar::lowSurrogate(Code));
        }
        // Good counts the lead but not the byte that broke the sequence, so that byte is read
        // again as a possible lead: E2 82 61 gives one U+FFFD and then a.
        i += Good;
    }
    return Text;
}

// Line by line: valid UTF-8, else windows-1250 (through the code page
// conversion, which leaves undefined bytes undefined).
QString ReferenceAnsi(QByteArrayView S)
{
    QString Text;
    qsizetype Start = 0;
    // The end of the bytes closes a line too, so i runs one past the last byte, and the size test
    // must stand before S[i]. CR LF closes two lines, the second one empty, which adds no text of
    // its own.
    for (qsizetype i = 0; i <= S.size(); ++i)
        if (i == S.size() || S[i] == '\n' || S[i] == '\r') {
            QByteArray Line = S.sliced(Start, i - Start).toByteArray();
            bool Valid;
            QString Decoded = ReferenceUtf8(Line, Valid);
            if (!Valid) {
                // The line is converted in place and then decoded as UTF-8. The new value of Valid
                // is not looked at: a byte undefined in windows-1250 makes it false again and
                // shows as U+FFFD.
                ConvertCharset(Line, ccWindows1250, ccUtf8);
                Decoded = ReferenceUtf8(Line, Valid);
            }
            Text += Decoded;
            if (i < S.size())
                Text += QChar(S[i]);
            Start = i + 1;
        }
    return Text;
}

// Both decoders against the reference; Reused has held other text before.
void ExpectSameAsReference(QByteArrayView Bytes, QString& Reused)
{
    bool ValidExpected;
    const QString Expected = ReferenceUtf8(Bytes, ValidExpected);
    ASSERT_EQ(DecodeUtf8(Bytes, Reused), ValidExpected) << Bytes.toByteArray().toHex(' ').constData();
    ASSERT_EQ(Reused, Expected) << Bytes.toByteArray().toHex(' ').constData();
    ASSERT_EQ(AnsiToString(Bytes), ReferenceAnsi(Bytes)) << Bytes.toByteArray().toHex(' ').constData();
}

// DecodeLineAndBreak on the line at the start of Bytes, into room for as
// many code units as bytes: the position behind its LF or CR LF and its text
// where it is valid UTF-8, else nothing at all.
void ExpectLineAndBreakAsReference(QByteArrayView Bytes)
{
    qsizetype Break = 0;
    while (Break < Bytes.size() && Bytes[Break] != '\n' && Bytes[Break] != '\r')
        ++Break;
    const qsizetype Rest = Bytes.size() - Break;
    const qsizetype BreakLength = Rest == 0 ? 0 : Bytes[Break] == '\n' ? 1 : Rest > 1 && Bytes[Break + 1] == '\n' ? 2 : 0;
    bool Valid;
    const QString Expected = ReferenceUtf8(Bytes.first(Break), Valid);
    std::vector<char16_t> Room(size_t(Bytes.size()));
    char16_t* Out = Room.data();
    const char* const Next = DecodeLineAndBreak(Bytes.data(), Bytes.data() + Bytes.size(), Out);
    const std::string Shown = Bytes.toByteArray().toHex(' ').toStdString();
    if (!Valid || BreakLength == 0) {
        ASSERT_EQ(Next, nullptr) << Shown;
        ASSERT_EQ(Out, Room.data()) << Shown;
        return;
    }
    ASSERT_EQ(Next, Bytes.data() + Break + BreakLength) << Shown;
    ASSERT_EQ(QStringView(Room.data(), Out - Room.data()), Expected) << Shown;
}

// Random byte strings built of the pieces that matter: runs of ASCII
// longer than a block, every length of valid sequence, sequences cut short,
// stray trail bytes, overlong forms, surrogates, bytes above U+10FFFF, zero
// bytes and line breaks. Some hold mostly two-byte sequences, which are
// decoded sixteen bytes at a time, with a rare odd byte among them.
QByteArray RandomBytes(std::mt19937& Random)
{
    static const char* const Pieces[] = {
        "a", "abcdefghijklmnopqrstu", "\n", "\r", "\r\n", "\xC5\xA1", "\xC5\xA1\xC5\xA1\xC3\xBD", "\xDF\xBF",
        "\xC2\x80", "\xE2\x82\xAC", "\xE0\xA0\x80", "\xED\x9F\xBF", "\xEF\xBF\xBF", "\xF0\x9F\x98\x80",
        "\xF4\x8F\xBF\xBF", "\xC5", "\xE2\x82", "\xF0\x9F\x98", "\x80", "\xBF", "\xC0\xAF", "\xC1\xBF",
        "\xE0\x9F\xBF", "\xED\xA0\x80", "\xF0\x8F\xBF\xBF", "\xF4\x90\x80\x80", "\xF5", "\xFF", "\x9A",
    };
    static const char* const TwoBytePieces[] = {
        "a", "bc", "def ", "\xC5\xA1", "\xC3\xBD", "\xDF\xBF", "\xC2\x80", "\xC5\xA1\xC5\xA1\xC3\xBD", "\n", "\r\n",
    };
    QByteArray Bytes;
    const int Count = int(Random() % 40);
    // Kind 0 draws raw bytes, with one in four forced below 128; kind 1 draws two-byte pieces but
    // takes a general one about once in sixteen; kinds 2 and 3 use only the general pieces.
    const unsigned Kind = Random() % 4;
    for (int i = 0; i < Count; ++i) {
        if (Kind == 0)
            Bytes += char(Random() % 4 == 0 ? Random() % 128 : Random());
        else if (Kind == 1 && Random() % 16 != 0)
            Bytes += TwoBytePieces[Random() % std::size(TwoBytePieces)];
        else
            Bytes += Pieces[Random() % std::size(Pieces)];
    }
    return Bytes;
}

// Each property holds for every way of decoding runs.
class DecoderPropertyTest : public testing::TestWithParam<TRunDecoding> {
protected:
    void SetUp() override
    {
        // SetRunDecoding returns the way now in force, which may differ from the one asked for;
        // skipping then keeps another way from passing under this name.
        if (SetRunDecoding(GetParam()) != GetParam())
            GTEST_SKIP() << "this processor cannot decode runs this way";
    }
    // TearDown also runs after a skip in SetUp, so rdWideRuns is asked for again in either case.
    void TearDown() override { SetRunDecoding(rdWideRuns); }
};

TEST_P(DecoderPropertyTest, RandomBytesDecodeAsTheReference)
{
    std::mt19937 Random(2024);
    // The string begins full of other text, so characters left over from an earlier decode would
    // show from the first case on.
    QString Reused(500, u'z');
    for (int Case = 0; Case < 20000; ++Case) {
        const QByteArray Bytes = RandomBytes(Random);
        ExpectSameAsReference(Bytes, Reused);
        // Every start, so that each byte falls on every place of a block.
        if (Case % 50 == 0)
            for (qsizetype From = 1; From < Bytes.size(); ++From)
                ExpectSameAsReference(QByteArrayView(Bytes).sliced(From), Reused);
    }
}

TEST_P(DecoderPropertyTest, RandomLinesAndBreaksAsTheReference)
{
    std::mt19937 Random(2025);
    for (int Case = 0; Case < 20000; ++Case) {
        const QByteArray Bytes = RandomBytes(Random);
        for (qsizetype From = 0; From < Bytes.size(); From += Case % 50 == 0 ? 1 : Bytes.size())
            ExpectLineAndBreakAsReference(QByteArrayView(Bytes).sliced(From));
    }
}

// A line of every length up to beyond two blocks, whose last character
// (ASCII, two bytes, three bytes, a lead byte cut short) comes right before
// each kind of break, so that the break and the character fall on every
// place of a block, with the end of the data right behind or further on.
TEST_P(DecoderPropertyTest, LinesOfEveryLengthBeforeEachBreak)
{
    const char* const Lasts[] = {"a", "\xC5\xA1", "\xE2\x82\xAC", "\xC5"};
    const char* const Breaks[] = {"\n", "\r\n", "\r", "\rx\n", ""};
    for (qsizetype Length = 0; Length <= 140; ++Length)
        for (const char* Last : Lasts)
            for (const char* Break : Breaks)
                for (const qsizetype After : {0, 70})
                    ExpectLineAndBreakAsReference(QByteArray(Length, 'x') + Last + Break + QByteArray(After, 'y'));
}

TEST_P(DecoderPropertyTest, FuzzCorpusDecodesAsTheReference)
{
    QDirIterator Files(SourcePath(QStringLiteral("fuzz/corpus")), QDir::Files,
                       QDirIterator::Subdirectories);
    QString Reused;
    int Count = 0;
    for (; Files.hasNext(); ++Count) {
        QFile File(Files.next());
        ASSERT_TRUE(File.open(QIODevice::ReadOnly));
        ExpectSameAsReference(File.readAll(), Reused);
    }
    // A missing or empty corpus folder would compare nothing and, without this, pass.
    EXPECT_GT(Count, 20);
}

std::string RunDecodingName(const testing::TestParamInfo<TRunDecoding>& Info)
{
    // Indexed by the parameter's value, so the names must stay in the order of TRunDecoding.
    // GoogleTest wants each name unique and free of spaces and punctuation.
    const char* const Names[RunDecodingCount] = {"AsciiRuns", "TwoByteRuns", "WideRuns"};
    return Names[Info.param];
}

INSTANTIATE_TEST_SUITE_P(RunDecodings, DecoderPropertyTest, testing::Values(rdAsciiRuns, rdTwoByteRuns, rdWideRuns),
                         RunDecodingName);

// A line cut by the edge of the buffer window at each of its bytes reads as
// the reference decodes it whole, in UTF-8 and in ANSI files.
class WindowSplitTest : public FileTestFixture {};

TEST_F(WindowSplitTest, EverySplitOfALineAcrossTheWindowEdge)
{
    // This must equal the size of the buffer window, or the splits would miss its edges while the
    // test still passed.
    constexpr qsizetype Window = 131072;
    const QByteArray Samples[] = {
        "P\xC5\x99\xC3\xADli\xC5\xA1 \xC5\xBElu\xC5\xA5ou\xC4\x8Dk\xC3\xBD k\xC5\xAF\xC5\x88\r",
        "abcdefghijklmnopq\xC5\xA1\xE2\x82\xAC\xF0\x9F\x98\x80z",
        "x\xC5\xA1 \x9A\xE2\x82y\r\xC5",
        QByteArray("a\0\xED\xA0\x80\xF4\x8F\xBF\xBF\xC3", 10),
    };
    QByteArray Data;
    QList<QByteArray> Lines;
    for (const QByteArray& Sample : Samples)
        for (qsizetype Split = 0; Split <= Sample.size(); ++Split) {
            // A padding line that ends Split bytes before the next edge.
            qsizetype Edge = (Data.size() / Window + 1) * Window;
            if (Edge - Split - Data.size() < 1)
                Edge += Window;
            // The padding's own newline takes one byte. With Data empty and Split 3 the padding is
            // 131068 letters, the sample starts at offset 131069, and its first 3 bytes lie before
            // the edge at 131072.
            Lines += QByteArray(Edge - Split - Data.size() - 1, 'p');
            Lines += Sample;
            Data += Lines[Lines.size() - 2] + '\n' + Sample + '\n';
        }
    Folder.Write(QStringLiteral("split.txt"), Data);
    for (const TFileCharset Charset : {fcAnsi, fcUTF8}) {
        TFile File;
        File.DefaultCharset = Charset;
        ASSERT_TRUE(File.Open(Folder.File(QStringLiteral("split.txt")), fmReadOnly));
        QString Line;
        QString All;
        for (const QByteArray& Bytes : Lines) {
            // Readln is expected to drop carriage returns even inside a line, so they are removed
            // before decoding. In the third sample the bytes around the CR thus form one line, and
            // its 9A makes the ANSI reading take all of it as windows-1250.
            const QByteArray WithoutCr = QByteArray(Bytes).replace('\r', QByteArray());
            bool Valid;
            const QString Expected = Charset == fcAnsi ? ReferenceAnsi(WithoutCr) : ReferenceUtf8(WithoutCr, Valid);
            ASSERT_TRUE(File.Readln(Line));
            ASSERT_EQ(Line, Expected) << Bytes.toHex(' ').constData() << " at " << File.FilePos();
            All += Expected;
        }
        EXPECT_TRUE(File.Eof());
        // The same lines appended one after the other onto one text.
        ASSERT_TRUE(File.SeekBegin());
        QString Appended = u"before"_s;
        while (!File.Eof())
            ASSERT_TRUE(File.ReadlnAppend(Appended));
        // EXPECT_TRUE in place of EXPECT_EQ keeps a failure from printing texts of several million
        // characters.
        EXPECT_TRUE(Appended == u"before"_s + All);
        File.Close();
    }
}

TEST(ConvertCharsetTest, Windows1250ToAsciiRow)
{
    // One result for each byte from 80 to FF: 80 becomes 45, the letter E, 82 becomes an
    // apostrophe, and 81, which has no character in windows-1250, stays 81.
    const QByteArray Expected = Hex(
        "4581278322 2E2B2B8825 533C53545A5A"
        "9027272222 2E2D2D9874 733E73747A7A"
        "2020204C6F 417C152063 533C2D2D525A"
        "7E2B206C27 75142E2061 733E4C206C7A"
        "5241414141 4C43434345 4545454949 44"
        "444E4E4F4F 4F4F785255 5555555954 62"
        "7261616161 6C63636365 6565656969 64"
        "646E6E6F6F 6F6F2F7275 7575757974 20");
    QByteArray All(128, 0);
    for (int k = 0; k < 128; ++k)
        All[k] = char(128 + k);
    ConvertCharset(All, ccWindows1250, ccAscii);
    EXPECT_EQ(All.toHex(' '), Expected.toHex(' '));
}

TEST(ConvertCharsetTest, Words)
{
    struct TCase {
        QString Text;
        TCharsetCode Source, Target;
        QByteArray Expected;
    };
    // Příliš žluťoučký kůň in each code page.
    const QByteArray Win = Hex("50F8ED6C699A209E6C759D6F75E86BFD206BF9F2");
    const QByteArray Ibm = Hex("50FDA16C69E720A76C759C6F759F6BEC206B85E5");
    const QByteArray Iso = Hex("50F8ED6C69B920BE6C75BB6F75E86BFD206BF9F2");
    const QByteArray Utf8 = QStringLiteral(u"Příliš žluťoučký kůň").toUtf8();
    const TCase Cases[] = {
        {"1250 to ASCII", ccWindows1250, ccAscii, "Prilis zlutoucky kun"},
        {"852 to ASCII", ccIbm852, ccAscii, "Prilis zlutoucky kun"},
        {"8859-2 to ASCII", ccIso88592, ccAscii, "Prilis zlutoucky kun"},
        {"1250 to 852", ccWindows1250, ccIbm852, Ibm},
        {"1250 to 8859-2", ccWindows1250, ccIso88592, Iso},
        {"852 to 1250", ccIbm852, ccWindows1250, Win},
        {"852 to 8859-2", ccIbm852, ccIso88592, Iso},
        {"8859-2 to 1250", ccIso88592, ccWindows1250, Win},
        {"8859-2 to 852", ccIso88592, ccIbm852, Ibm},
        {"1250 to UTF-8", ccWindows1250, ccUtf8, Utf8},
        {"852 to UTF-8", ccIbm852, ccUtf8, Utf8},
        {"UTF-8 to 852", ccUtf8, ccIbm852, Ibm},
        {"UTF-8 to ASCII", ccUtf8, ccAscii, "Prilis zlutoucky kun"},
    };
    // Indexed by TCharsetCode, so the order must follow its values; no case reads the empty first
    // entry.
    const QByteArray Sources[] = {QByteArray(), Win, Ibm, Iso, Utf8};
    for (const TCase& Case : Cases) {
        QByteArray S = Sources[Case.Source];
        ConvertCharset(S, Case.Source, Case.Target);
        EXPECT_EQ(S.toHex(' '), Case.Expected.toHex(' ')) << qPrintable(Case.Text);
    }
    QByteArray Same = Win;
    ConvertCharset(Same, ccWindows1250, ccWindows1250);
    EXPECT_EQ(Same, Win);
}

// Every character of a code page survives the way through another code page
// that has it, and through UTF-8.
TEST(ConvertCharsetTest, RoundTripsOfEveryByte)
{
    // UTF-8 goes through windows-1250, which holds every character of
    // ISO-8859-2 but not the box drawing of IBM852.
    for (TCharsetCode Source : {ccWindows1250, ccIso88592}) {
        QByteArray All;
        for (int b = 0xA0; b < 256; ++b)
            All += char(b);
        QByteArray ViaUtf8 = All;
        ConvertCharset(ViaUtf8, Source, ccUtf8);
        EXPECT_TRUE(ViaUtf8.isValidUtf8());
        ConvertCharset(ViaUtf8, ccUtf8, Source);
        EXPECT_EQ(ViaUtf8.toHex(' '), All.toHex(' ')) << CharsetNames[Source];
    }
    // Letters that all three code pages hold, mostly at different codes: š goes from 9A to E7, to
    // B9 and back to 9A.
    QByteArray Letters = Hex("8A8C8D8E8F9A9C9D9E9FA3A5B3B9BCBE");
    const QByteArray Original = Letters;
    ConvertCharset(Letters, ccWindows1250, ccIbm852);
    ConvertCharset(Letters, ccIbm852, ccIso88592);
    ConvertCharset(Letters, ccIso88592, ccWindows1250);
    EXPECT_EQ(Letters.toHex(' '), Original.toHex(' '));
}

TEST(ConvertCharsetTest, LookAlikesWhereTheTargetLacksTheCharacter)
{
    // A look-alike is one byte for one byte: the euro sign turns into E and the ellipsis into a
    // single full stop.
    QByteArray Euro = Hex("80 85");
    ConvertCharset(Euro, ccWindows1250, ccIbm852);
    EXPECT_EQ(Euro, "E.");
    QByteArray Box = Hex("B3 C4 C5 CD BA");
    ConvertCharset(Box, ccIbm852, ccWindows1250);
    EXPECT_EQ(Box, "|-+=|");
    // These bytes have no character in windows-1250 and pass through unchanged instead of becoming
    // some substitute.
    QByteArray Undefined = Hex("81 83 88 90 98");
    ConvertCharset(Undefined, ccWindows1250, ccAscii);
    EXPECT_EQ(Undefined, Hex("81 83 88 90 98"));
}

TEST(ConvertCharsetTest, TableRowsOfSameCharsetAreIdentity)
{
    // Rows stand in threes, one group to a code page, and the place within a group counts from 1,
    // hence the minus one: for code 2 the row is 2 * 3 + 2 - 1 = 7. Entry k belongs to byte 128 +
    // k, so an identity row holds just that number.
    for (int Charset = ccWindows1250; Charset <= ccIso88592; ++Charset)
        for (int k = 0; k < ConversionRowLength; ++k)
            ASSERT_EQ(ConversionTable[size_t((Charset * 3 + Charset - 1) * ConversionRowLength + k)], 128 + k)
                << CharsetNames[Charset] << " " << k;
}

TEST(CharTableTest, Kinds)
{
    struct TCase {
        char16_t C;
        TCharType Type;
    };
    // Units above ASCII are illegal, accented letters included, up to FFFF, the largest value that
    // can be looked up.
    const TCase Cases[] = {
        {u'\t', ctBlank}, {u' ', ctBlank}, {u'\n', ctReturn}, {u'\r', ctReturn}, {u'#', ctNumberPrefix},
        {u'$', ctNumberPrefix}, {u'%', ctPercent}, {u'(', ctOpen}, {u')', ctClose}, {u'*', ctMul},
        {u'+', ctPlus}, {u',', ctComma}, {u'-', ctMinus}, {u'.', ctPoint}, {u'/', ctDiv}, {u'0', ctNumber},
        {u'9', ctNumber}, {u';', ctSemicolon}, {u'A', ctLetter}, {u'z', ctLetter}, {u'_', ctLetter},
        {u'^', ctExp}, {u'@', ctIllegal}, {u'[', ctIllegal}, {0, ctIllegal}, {0xA0, ctIllegal},
        {u'á', ctIllegal}, {u'č', ctIllegal}, {0xFFFF, ctIllegal},
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(GetCharType(QChar(Case.C), StandardCharTable), Case.Type) << int(Case.C);
}

} // namespace
