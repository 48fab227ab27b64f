// Wave files written by the tests, read back chunk by chunk; hostile headers;
// the G.711 expansion and the conversions.

#include "sound/uWave.h"

#include "messages/uMsg.h"

#include "support/SoundTestSupport.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>

namespace {
// Written in little-endian order whatever the host's own is, as RIFF demands.
QByteArray Le32(uint32_t Value)
{
    QByteArray Bytes(4, '\0');
    qToLittleEndian(Value, Bytes.data());
    return Bytes;
}

QByteArray Le16(uint16_t Value)
{
    QByteArray Bytes(2, '\0');
    qToLittleEndian(Value, Bytes.data());
    return Bytes;
}

// A chunk with its pad byte; Size, when given, is written in place of the
// body's own.
QByteArray Chunk(const char* Id, const QByteArray& Body, int64_t Size = -1)
{
    // Size is 64 bits wide so that -1 can mean "the body's own" while all 32-bit values,
    // 0xFFFFFFFF included, can still be written as a false size.
    QByteArray Bytes = QByteArray(Id, 4) + Le32(uint32_t(Size < 0 ? Body.size() : Size)) + Body;
    // The pad byte brings the chunk to an even length and is not counted in its size field.
    if (Body.size() % 2)
        Bytes += '\0';
    return Bytes;
}

QByteArray Fmt(uint16_t Tag, uint16_t Channels, uint32_t Rate, uint16_t Bits)
{
    // Whole-number division and 16 bits, so odd formats give odd values: 12 bits mono gives 1, and
    // 65535 channels of 16 bits wrap to 65534.
    const uint16_t Align = uint16_t(Channels * Bits / 8);
    return Chunk("fmt ", Le16(Tag) + Le16(Channels) + Le32(Rate) + Le32(Rate * Align) + Le16(Align) + Le16(Bits));
}

// The size counts the four bytes of "WAVE" and the chunks, not the eight bytes before them.
QByteArray Riff(const QByteArray& Chunks) { return "RIFF" + Le32(uint32_t(4 + Chunks.size())) + "WAVE" + Chunks; }

QStringList Texts(const TMessageAnswers& Answers)
{
    QStringList Result;
    for (const TMessageAnswers::TShown& Shown : Answers.Shown())
        Result += ReplaceParam(Shown.Text, Shown.Params).section(u'\n', 0, 0); // without the file name
    return Result;
}

class WaveFile : public testing::Test {
protected:
    // Writes the bytes and reads them into Wave.
    bool Read(const QByteArray& Bytes)
    {
        // The same file is overwritten on each call, so a test can read several contents into one
        // Wave in turn.
        Folder.Write(QStringLiteral("test.wav"), Bytes);
        return Wave.ReadFromFile(FileName());
    }
    QString FileName() const { return Folder.File(QStringLiteral("test.wav")); }
    QStringList ShownTexts() const { return Texts(Answers); }
    // For tests that put a collector of their own over the fixture's Answers.
    static QStringList ShownTexts(const TMessageAnswers& Answers) { return Texts(Answers); }

    TTestFolder Folder;
    TMessageAnswers Answers;
    TWave Wave;
};
} // namespace

TEST_F(WaveFile, StereoSecondReadsAndWritesBackByteForByte)
{
    // 176400 bytes are 44100 frames of four bytes, one second at this rate. The pattern i × 37
    // makes neighbouring bytes differ, so shifted data would show.
    QByteArray Data(176400, '\0');
    for (int i = 0; i < Data.size(); ++i)
        Data[i] = char(i * 37);
    const QByteArray Bytes = Riff(Fmt(1, 2, 44100, 16) + Chunk("data", Data));
    ASSERT_TRUE(Read(Bytes));
    EXPECT_TRUE(Answers.Shown().empty());
    EXPECT_EQ(Wave.SampleCount(), 44100u);
    EXPECT_EQ(Wave.GetLength(), 1000u);
    // 12 bytes of RIFF header, 24 of the format chunk and 8 of the data chunk's header.
    EXPECT_EQ(Wave.PreDataSize(), 44u);
    // Frame 1 starts at byte 4 and its second channel two bytes later, at 6.
    EXPECT_EQ(Wave.Sample(1, 1), qFromLittleEndian<int16_t>(Data.constData() + 6));

    ASSERT_TRUE(Wave.WriteToFile(Folder.File(QStringLiteral("copy.wav"))));
    EXPECT_EQ(Folder.Read(QStringLiteral("copy.wav")), Bytes);
}

TEST_F(WaveFile, FactChunkGivesTheFrameCount)
{
    // The data would hold 2000 frames, but the fact chunk says 1000 and wins, which makes 125 ms
    // at 8000 Hz.
    ASSERT_TRUE(Read(Riff(Fmt(1, 1, 8000, 16) + Chunk("fact", Le32(1000)) + Chunk("data", QByteArray(4000, 1)))));
    EXPECT_EQ(Wave.SampleCount(), 1000u);
    EXPECT_EQ(Wave.GetLength(), 125u);
}

TEST_F(WaveFile, MuLawAndALawExpandToSixteenBitPcm)
{
    QByteArray Codes(8000, '\0');
    for (int i = 0; i < Codes.size(); ++i)
        Codes[i] = char(i % 256);
    ASSERT_TRUE(Read(Riff(Fmt(7, 1, 8000, 8) + Chunk("data", Codes))));
    // Each of the 8000 codes becomes two bytes, and the header stays at 44. The format then
    // describes the expanded samples and not the codes in the file.
    EXPECT_EQ(Wave.Image().size(), 16044);
    EXPECT_EQ(Wave.Format().FormatTag, 1);
    EXPECT_EQ(Wave.Format().BitsPerSample, 16);
    EXPECT_EQ(Wave.Format().BytesPerSecond, 16000u);
    EXPECT_EQ(Wave.Sample(0), -32124);
    EXPECT_EQ(Wave.Sample(255), 0);
    // The codes repeat every 256 samples, so sample 384 holds code 128, the largest positive
    // value.
    EXPECT_EQ(Wave.Sample(256 + 128), 32124);

    // Code 0xD5 is the smallest positive A-law value and 0x55 the smallest negative one. The third
    // code has no partner for the second channel and is dropped.
    ASSERT_TRUE(Read(Riff(Fmt(6, 2, 8000, 8) + Chunk("data", QByteArray("\xD5\x55\x2A", 3)))));
    EXPECT_EQ(Wave.SampleCount(), 1u); // one whole frame of two codes
    EXPECT_EQ(Wave.DataBytes(), 4);
    EXPECT_EQ(Wave.Sample(0, 0), 8);
    EXPECT_EQ(Wave.Sample(0, 1), -8);
}

// The expansion as G.711 defines it: sign, segment and quantisation step,
// decoded to 13 (A-law) or 14 (μ-law) bits and scaled to 16.
TEST(G711, TablesFollowTheStandardForAllCodes)
{
    for (int Code = 0; Code < 256; ++Code) {
        // A-law codes travel with every other bit inverted, and the exclusive or with 0x55 undoes
        // that.
        const int A = Code ^ 0x55;
        const int ASegment = (A >> 4) & 7;
        const int AStep = A & 15;
        // Segment 0 is linear; each later one has an implied leading 32 and doubles the step of
        // the one before. Segment 7, step 15 gives 63 << 6 = 4032, times 8 is 32256.
        const int AMagnitude = ASegment == 0 ? 2 * AStep + 1 : (2 * AStep + 33) << (ASegment - 1);
        EXPECT_EQ(ALawTable[size_t(Code)], (A & 0x80 ? 1 : -1) * AMagnitude * 8) << Code;

        // Mu-law codes are stored with all bits inverted.
        const int U = ~Code & 0xFF;
        const int USegment = (U >> 4) & 7;
        const int UStep = U & 15;
        // The bias of 33 is added before the shift and taken off after it. Code 0 has segment 7
        // and step 15: (63 << 7) - 33 = 8031, times 4 is 32124. Here the set sign bit means
        // negative, the reverse of A-law.
        const int UMagnitude = ((2 * UStep + 33) << USegment) - 33;
        EXPECT_EQ(MuLawTable[size_t(Code)], (U & 0x80 ? -1 : 1) * UMagnitude * 4) << Code;
    }
}

TEST_F(WaveFile, FindsChunksAfterPaddingAndWarnsOncePerUnknownId)
{
    const QByteArray Info = "INFO" + Chunk("ISFT", "Tarvin") + Chunk("note", "x");
    // The odd bodies "abc", "x" and "odd" each need their pad byte skipped, or the next id would
    // be read one byte off. "note" lies inside the list, so lists are searched too, and the second
    // "junk" adds no message.
    ASSERT_TRUE(Read(Riff(Chunk("junk", "abc") + Fmt(1, 1, 8000, 8) + Chunk("LIST", Info) + Chunk("junk", "de") +
                          Chunk("ICMT", "odd") + Chunk("data", "\x80\x90\xA0"))));
    EXPECT_EQ(Wave.SampleCount(), 3u);
    // 8-bit samples come back unsigned, as stored.
    EXPECT_EQ(Wave.Sample(2), 0xA0);
    const QString Name = FileName();
    EXPECT_EQ(ShownTexts(), (QStringList{QStringLiteral("Unknown chunk id 'junk' in file '%1'!").arg(Name),
                                         QStringLiteral("Unknown chunk id 'note' in file '%1'!").arg(Name)}));
}

TEST_F(WaveFile, WithoutDataMeasuresButLoadsNoImage)
{
    Wave.WithoutData = true;
    ASSERT_TRUE(Read(Riff(Fmt(1, 2, 22050, 16) + Chunk("data", QByteArray(11024, 0)))));
    // 11024 bytes are 2756 frames, which last 124.99 ms at 22050 Hz, so the length is rounded and
    // not cut off.
    EXPECT_EQ(Wave.GetLength(), 125u);
    EXPECT_TRUE(Wave.Image().isEmpty());
    // Asking for a sample without an image gives 0.
    EXPECT_EQ(Wave.Sample(0), 0);
}

TEST_F(WaveFile, FileThatDoesNotOpenLeavesTheWave)
{
    ASSERT_TRUE(Read(Riff(Fmt(1, 1, 8000, 8) + Chunk("data", "\x81"))));
    // Prepares the answer to the message that the missing file brings up. The wave read before
    // must still be there afterwards.
    Answers.Answer(QStringLiteral("&Ignore"));
    EXPECT_FALSE(Wave.ReadFromFile(Folder.File(QStringLiteral("missing.wav"))));
    EXPECT_EQ(Wave.Sample(0), 0x81);
}

// No size field is trusted, and a wave that cannot be played says so when it
// is read: each case gets its message, and nothing is read outside the file.
TEST_F(WaveFile, HostileHeaders)
{
    const QByteArray Fmt8 = Fmt(1, 1, 8000, 8);
    // The bare 16 bytes of the format without id and size, to be wrapped again in chunks whose
    // size is wrong.
    const QByteArray Format16 = Fmt(1, 2, 8000, 16).mid(8);
    struct TCase {
        const char* Name;
        QByteArray Bytes;
        QStringList Messages;
        uint32_t Frames;
        int64_t DataBytes;
        bool Playable;
    };
    const QString Truncated = QStringLiteral("File truncated.");
    const auto Channels = [](int Count, int Bits) {
        return QStringLiteral("Invalid wave format. '%1' channels of '%2' bits.").arg(Count).arg(Bits);
    };
    const auto Tag = [](int Tag) { return QStringLiteral("Invalid wave format. Chunk format tag is '%1'.").arg(Tag); };
    const auto Size = [](uint32_t Size) { return QStringLiteral("Invalid wave format. Chunk size is '%1'.").arg(Size); };
    const auto Rate = [](uint32_t Rate) { return QStringLiteral("Invalid wave format. Sample rate is '%1' Hz.").arg(Rate); };
    // Frames are the data's bits divided by channels times bits: three bytes at 12 bits give 2,
    // two bytes at 4 bits mono give 4. Zero channels or bits give 0 frames. A fact count is cut to
    // what the data holds, so 0xFFFFFFFF becomes 2 for eight bytes of 16-bit stereo.
    const TCase Cases[] = {
        {"short file", "RIFF\x04", {Truncated}, 0, 0, false},
        {"not RIFF", "RIFX" + Riff(Fmt8).mid(4), {QStringLiteral("File is not wave.")}, 0, 0, true},
        {"bytes following", Riff(Fmt8 + Chunk("data", "\x01\x02")) + "??",
         {QStringLiteral("Wave bytes following repaired.")}, 2, 2, true},
        {"data beyond the file", Riff(Fmt8 + Chunk("data", "\x01\x02\x03", 0xFFFFFFF0)),
         {Truncated}, 4, 4, true}, // the pad byte is all there is
        {"fmt beyond the file", Riff(QByteArray("fmt \x10\0\0\0\x01\0", 10)),
         {Truncated}, 0, 0, false},
        {"fmt size beyond the file", Riff(Chunk("fmt ", Format16, 0xFFFFFFFF) + Chunk("data", "1234")),
         {Size(0xFFFFFFFF)}, 1, 4, true},
        {"fmt size beyond its list", Riff(Chunk("LIST", "INFO" + Chunk("fmt ", Format16, 40)) + Chunk("data", "1234")),
         {Size(40)}, 1, 4, true},
        {"fmt shorter than the format", Riff(Chunk("fmt ", Format16.left(8)) + Chunk("data", "1234")),
         {Size(8)}, 0, 4, false},
        {"fmt after the data", Riff(Chunk("data", "1234") + Fmt(1, 2, 8000, 16)), {}, 1, 4, true},
        {"zero channels", Riff(Fmt(1, 0, 8000, 8) + Chunk("data", "\x01\x02")), {Channels(0, 8)}, 0, 2, false},
        {"65535 channels", Riff(Fmt(1, 65535, 8000, 16) + Chunk("data", "1234")), {Channels(65535, 16)}, 0, 4, false},
        {"three channels", Riff(Fmt(1, 3, 8000, 16) + Chunk("data", "123456")), {Channels(3, 16)}, 1, 6, false},
        {"zero bits", Riff(Fmt(1, 2, 8000, 0) + Chunk("data", "\x01\x02")), {Channels(2, 0)}, 0, 2, false},
        {"12 bits", Riff(Fmt(1, 1, 8000, 12) + Chunk("data", "123")), {Channels(1, 12)}, 2, 3, false},
        {"24 bits", Riff(Fmt(1, 1, 8000, 24) + Chunk("data", "123456")), {Channels(1, 24)}, 2, 6, false},
        {"A-law of 16 bits", Riff(Fmt(6, 1, 8000, 16) + Chunk("data", "1234")), {Channels(1, 16)}, 2, 4, false},
        {"no format", Riff(Chunk("data", "1234")), {Channels(0, 0)}, 0, 4, false},
        {"rate 0xFFFFFFFF", Riff(Fmt(1, 1, 0xFFFFFFFF, 8) + Chunk("data", "12")), {Rate(0xFFFFFFFF)}, 2, 2, false},
        {"rate 0", Riff(Fmt(1, 1, 0, 8) + Chunk("data", "12")), {Rate(0)}, 2, 2, false},
        {"fact beyond the data", Riff(Fmt(1, 2, 8000, 16) + Chunk("fact", Le32(0xFFFFFFFF)) + Chunk("data", "12345678")),
         {}, 2, 8, true},
        {"fact without data", Riff(Fmt8 + Chunk("fact", Le32(1000))), {}, 0, 0, true},
        {"fact after the data", Riff(Fmt8 + Chunk("data", "\x01\x02") + Chunk("fact", Le32(1000))), {}, 2, 2, true},
        {"format tag", Riff(Fmt(85, 1, 8000, 8) + Chunk("data", "\x01")), {Tag(85)}, 1, 1, false},
        {"Microsoft ADPCM", Riff(Fmt(2, 1, 8000, 4) + Chunk("data", "12")), {Tag(2)}, 4, 2, false},
        {"IMA ADPCM", Riff(Fmt(17, 2, 8000, 4) + Chunk("data", "12")), {Tag(17)}, 2, 2, false},
        {"list beyond its parent", Riff(Chunk("LIST", "INFO" + Chunk("ISFT", "x"), 0x7FFFFFFF)), {}, 0, 0, false},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // A collector and a wave for each case, so that no message or format is left from the one
        // before.
        TMessageAnswers CaseAnswers;
        TWave Hostile;
        Folder.Write(QStringLiteral("hostile.wav"), Case.Bytes);
        // Even a damaged file counts as read; the messages, the frame count and Playable tell what
        // is wrong with it.
        EXPECT_TRUE(Hostile.ReadFromFile(Folder.File(QStringLiteral("hostile.wav"))));
        EXPECT_EQ(Texts(CaseAnswers), Case.Messages);
        EXPECT_EQ(Hostile.SampleCount(), Case.Frames);
        EXPECT_EQ(Hostile.DataBytes(), Case.DataBytes);
        // Playable matters only when there are frames. With none, both sides are false whatever
        // the table says, as in "not RIFF".
        EXPECT_EQ(Hostile.Playable() && Hostile.SampleCount() > 0, Case.Playable && Case.Frames > 0);
        // The header and the data together must fit in the bytes actually written, however large
        // the sizes in the header are.
        EXPECT_LE(int64_t(Hostile.PreDataSize()) + Hostile.DataBytes(), Case.Bytes.size());
        // In 8 and 16 bits a sample takes at least one byte, so this index lies past the end and
        // must give 0.
        EXPECT_EQ(Hostile.Sample(uint32_t(Hostile.DataBytes())), 0);
    }
}

// "Repaired" is said only of an image in memory, which then holds its own
// sizes: written back, it is a whole wave.
TEST_F(WaveFile, RepairedSizesAreTheImagesOwn)
{
    QByteArray Long = Riff(Fmt(1, 1, 8000, 8) + Chunk("data", "\x01\x02"));
    const QByteArray Whole = Long;
    // Offset 4 holds the RIFF size, which now promises far more than the file has.
    qToLittleEndian<uint32_t>(1000, Long.data() + 4);
    const QByteArray Truncated = Riff(Fmt(1, 1, 8000, 8) + Chunk("data", "\x01\x02\x03", 0xFFFFFFF0));
    QByteArray TruncatedWhole = Truncated;
    // Offset 40 is the data size. Three bytes and the pad byte are in the file, so the wave is
    // expected to be written back with 4.
    qToLittleEndian<uint32_t>(4, TruncatedWhole.data() + 40);

    const QString Repaired = QStringLiteral("Wave bytes following repaired.");
    const QString Short = QStringLiteral("File truncated.");
    struct TCase {
        QByteArray Bytes, Written;
        QStringList HeadersOnly, Loaded;
    };
    // With headers only, the wrong RIFF size brings no message, as there is no image to repair.
    // The cut-off data is reported in both modes.
    const TCase Cases[] = {{Long, Whole, {}, {Repaired}}, {Truncated, TruncatedWhole, {Short}, {Short}}};
    for (const TCase& Case : Cases) {
        {
            // Lives only in this block, so the messages of the second read go to a new collector.
            TMessageAnswers Headers;
            Wave.WithoutData = true;
            ASSERT_TRUE(Read(Case.Bytes));
            EXPECT_EQ(ShownTexts(Headers), Case.HeadersOnly);
        }
        TMessageAnswers Loaded;
        Wave.WithoutData = false;
        ASSERT_TRUE(Read(Case.Bytes));
        EXPECT_EQ(ShownTexts(Loaded), Case.Loaded);
        ASSERT_TRUE(Wave.WriteToFile(Folder.File(QStringLiteral("copy.wav"))));
        EXPECT_EQ(Folder.Read(QStringLiteral("copy.wav")), Case.Written);
    }
}

TEST_F(WaveFile, HeadersOnlyAreNotWrittenAsAWave)
{
    Wave.WithoutData = true;
    ASSERT_TRUE(Read(Riff(Fmt(1, 1, 8000, 8) + Chunk("data", QByteArray(16000, 'x')))));
    // Without samples there is nothing to put behind the header, so the write fails, says why and
    // creates no file.
    EXPECT_FALSE(Wave.WriteToFile(Folder.File(QStringLiteral("copy.wav"))));
    EXPECT_EQ(ShownTexts(), QStringList(QStringLiteral("Wave samples not loaded.")));
    EXPECT_FALSE(QFile::exists(Folder.File(QStringLiteral("copy.wav"))));
}

TEST_F(WaveFile, ChunkIdsAreShownPrintable)
{
    // Chunk copies exactly four bytes of the id, so the zero byte in the first one does not end
    // it. Bytes that cannot be printed appear as \x and two hex digits.
    ASSERT_TRUE(Read(Riff(Fmt(1, 1, 8000, 8) + Chunk("d\0t\x7F", "x") + Chunk("\xE9\n\tz", "x") + Chunk("data", "\x01"))));
    EXPECT_EQ(ShownTexts(), (QStringList{QStringLiteral("Unknown chunk id 'd\\x00t\\x7F' in file '%1'!").arg(FileName()),
                                         QStringLiteral("Unknown chunk id '\\xE9\\x0A\\x09z' in file '%1'!").arg(FileName())}));
}

TEST(WaveConversion, ConvertChannelsScalesTowardsZero)
{
    TWave Mono8(1, 8, 8000);
    Mono8.SetSampleCount(3);
    Mono8.Data()[0] = 0;
    Mono8.Data()[1] = 200;
    Mono8.Data()[2] = 129;
    // 65536 is full volume and 0 is silence, which in unsigned 8-bit sound is the value 128 and
    // not 0.
    const TWave Stereo8 = Mono8.ConvertChannels(2, 65536, 0);
    ASSERT_EQ(Stereo8.SampleCount(), 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Stereo8.Sample(i, 0), Mono8.Sample(i));
        EXPECT_EQ(Stereo8.Sample(i, 1), 128);
    }

    const TWave Stereo = Wave16(2, {1001, -1001, 32767, -32768});
    struct TCase {
        uint16_t Channels;
        int32_t Left, Right;
        std::vector<int32_t> Samples;
    };
    // Half volume cuts 500.5 to 500 and -500.5 to -500. A negative volume turns the sign over. For
    // mono the scaled channels are added and halved, so a left channel of 1001 alone gives 500.
    const TCase Cases[] = {
        {2, 32768, 32768, {500, -500, 16383, -16384}},
        {2, 65536, -65536, {1001, 1001, 32767, 32767}}, // -(-32768) kept in range
        {1, 65536, 65536, {0, 0}},                       // (32767 - 32768) / 2 towards zero
        {1, 65536, 0, {500, 16383}},
    };
    for (const TCase& Case : Cases) {
        const TWave Converted = Stereo.ConvertChannels(Case.Channels, Case.Left, Case.Right);
        std::vector<int32_t> Samples;
        // With one argument Sample counts through the channels in turn, so this reads the frames
        // interleaved.
        for (uint32_t i = 0; i < Converted.SampleCount() * Case.Channels; ++i)
            Samples.push_back(Converted.Sample(i));
        EXPECT_EQ(Samples, Case.Samples) << Case.Channels << " " << Case.Left << " " << Case.Right;
    }
    // Widths and channel counts it does not convert give silence.
    const TWave Three = TWave(3, 16, 8000).ConvertChannels(2, 65536, 65536);
    EXPECT_EQ(Three.DataBytes(), 0);
    TWave Wide(2, 24, 8000);
    Wide.SetSampleCount(1);
    // One frame of two 24-bit channels is six bytes, filled with a value that is not silence, so
    // that zeros in the result come from the conversion.
    std::memset(Wide.Data(), 0x55, 6);
    const TWave WideMono = Wide.ConvertChannels(1, 65536, 65536);
    EXPECT_EQ(WideMono.Image().mid(44), QByteArray(3, '\0'));
}

TEST(WaveConversion, FormatSampleCountAndBits)
{
    TWave Wave(2, 16, 44100);
    EXPECT_EQ(Wave.Format().BytesPerSecond, 176400u);
    EXPECT_EQ(Wave.Format().BytesPerSample, 4);
    Wave = Wave16(1, {-32768, 256, 32767});
    Wave.SetSampleCount(4); // kept, and a silent new frame
    EXPECT_EQ(Wave.Image().size(), 44 + 8);
    // Offset 40 is the data size in the header, which has to follow the new sample count.
    EXPECT_EQ(qFromLittleEndian<uint32_t>(Wave.Image().constData() + 40), 8u);
    EXPECT_EQ(Wave.Sample(3), 0);
    const TWave Bytes = Wave.ConvertBitsPerSample(8);
    // The high byte of each sample plus 128: -32768 gives 0, 256 gives 0x81, 32767 gives 0xFF and
    // the silent frame 0x80.
    EXPECT_EQ(Bytes.Image().mid(44), QByteArray("\x00\x81\xFF\x80", 4));
    const TWave Back = Bytes.ConvertBitsPerSample(16);
    EXPECT_EQ(Back.Sample(0), -32768);
    EXPECT_EQ(Back.Sample(1), 256);
    // The low byte was lost on the way to 8 bits, so 32767 comes back as (255 - 128) × 256 =
    // 32512.
    EXPECT_EQ(Back.Sample(2), 32512);

    Wave.ConvertSampleRate(8000);
    EXPECT_EQ(Wave.Format().BytesPerSecond, 16000u);
    uint64_t Bit = 16;
    // Bit 16 is the start of the second sample, 256, stored as 00 01. Its lower 12 bits are 0x100,
    // and Bit moves on by the 12 bits read.
    EXPECT_EQ(Wave.GetSample(12, Bit), 0x100u);
    EXPECT_EQ(Bit, 28u);
    // The data ends at bit 64, so only four of the eight bits asked for are left.
    Bit = 8 * 8 - 4;
    EXPECT_EQ(Wave.GetSample(8, Bit), 0u); // beyond the data
}

TEST_F(WaveFile, ShippedClicksReadCleanly)
{
    const QString Sounds = SourcePath(QStringLiteral("assets/Sounds/"));
    for (const auto& [Name, Length] : {std::pair{"BDown.wav", 30u}, std::pair{"BUp.wav", 20u}}) {
        TWave Click;
        ASSERT_TRUE(Click.ReadFromFile(Sounds + QLatin1String(Name))) << Name;
        EXPECT_EQ(Click.GetLength(), Length) << Name;
        EXPECT_EQ(Click.Format().Channels, 1);
    }
    // Checked after both files, since the fixture's collector gathers the messages of each read.
    EXPECT_TRUE(Answers.Shown().empty());
}
