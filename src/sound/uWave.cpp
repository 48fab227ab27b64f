/*
 * Reads wave files into memory, converts their samples and hands them to the background player.
 * TWaveReader walks the chunks, notes format, frame count and data, and at the end expands A-law
 * and μ-law to 16-bit PCM or corrects the image's size fields. A TWave holds one image: header
 * bytes up to FPreDataSize, then FDataBytes of samples, so playing and writing need no further
 * assembly. The conversions to other channels or bits build a new TWave with a plain header and
 * leave the source alone. FFormat, FSampleCount, FDataBytes and the image describe the same
 * samples and must change together.
 */
#include "sound/uWave.h"

#include "files/uFile.h"
#include "files/uFiles.h"
#include "files/uLog.h"
#include "messages/uMsg.h"
#include "platform/uAsyncSound.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <limits>
#include <set>
#include <vector>

namespace {
// Expands one A-law code to 16 bits. The exclusive or undoes the bit inversion of the stored code;
// then bit 7 is the sign, set for positive, three bits select the segment and four the step within
// it. Code 0xD5 becomes 0x80, segment 0, value 8; code 0xAA becomes 0xFF, segment 7, (240 + 264)
// << 6 = 32256.
constexpr int16_t ALawCode(uint8_t Code)
{
    const int A = Code ^ 0x55;
    const int Segment = (A & 0x70) >> 4;
    int Value = (A & 0x0F) << 4;
    if (Segment == 0)
        Value += 8;
    else
        Value = (Value + 0x108) << (Segment - 1);
    return int16_t((A & 0x80) ? Value : -Value);
}

// Expands one μ-law code. All bits are stored inverted, and the bias 0x84 added before the shift
// is taken off again after it. Code 0xFF gives 132 - 132 = 0; code 0x00 gives 132 - (252 << 7) =
// -32124.
constexpr int16_t MuLawCode(uint8_t Code)
{
    const int U = ~Code & 0xFF;
    const int Value = (((U & 0x0F) << 3) + 0x84) << ((U & 0x70) >> 4);
    return int16_t((U & 0x80) ? 0x84 - Value : Value - 0x84);
}

template <int16_t (*Expand)(uint8_t)>
constexpr std::array<int16_t, 256> ExpansionTable()
{
    std::array<int16_t, 256> Table{};
    for (int Code = 0; Code < 256; ++Code)
        Table[size_t(Code)] = Expand(uint8_t(Code));
    return Table;
}

// Takes exactly four characters plus the closing NUL, so a shorter id needs its blank, as in "fmt
// ".
constexpr TId Id(const char (&Text)[5]) { return {Text[0], Text[1], Text[2], Text[3]}; }

// A chunk id as a message shows it: bytes that are not printable ASCII as
// "\xNN", so that no control character or NUL reaches the text.
QString IdText(const TId& Id)
{
    QString Text;
    for (const char Char : Id) {
        const auto Byte = uint8_t(Char);
        if (Byte >= 0x20 && Byte < 0x7F)
            Text += QLatin1Char(Char);
        else
            Text += QStringLiteral("\\x") + QString::number(Byte, 16).toUpper().rightJustified(2, u'0');
    }
    return Text;
}

// Bytes of one element of the data, 0 for widths that are not whole bytes.
uint32_t ElementBytes(uint16_t BitsPerSample) { return BitsPerSample % 8 == 0 ? BitsPerSample / 8u : 0u; }

// 8-bit samples are unsigned with their middle at 128; wider ones are signed around 0.
uint8_t SilenceByte(uint16_t BitsPerSample) { return BitsPerSample == 8 ? 128 : 0; }

// (Volume × Sample) div 65536 towards zero, kept in the sample's range.
template <class T>
T Scale(int64_t Volume, int32_t Sample, int32_t Bias)
{
    // Bias is the sample's middle, so the volume scales the distance from silence. An 8-bit sample
    // 200 at volume 32768 gives 72 / 2 + 128 = 164.
    const int64_t Value = (Volume * (Sample - Bias)) / 65536 + Bias;
    return T(std::clamp<int64_t>(Value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

template <class T>
T Average(int64_t Left, int32_t LeftSample, int64_t Right, int32_t RightSample, int32_t Bias)
{
    // Both sides are weighted first and then halved, so two full volumes cannot double the level:
    // 100 and 50 at 65536 with bias 0 give 75.
    const int64_t Sum = (Left * (LeftSample - Bias)) / 65536 + (Right * (RightSample - Bias)) / 65536;
    return T(std::clamp<int64_t>(Sum / 2 + Bias, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

// One frame loop per combination, so that the compiler can vectorise each.
template <class T>
bool ConvertFrames(const T* Source, uint16_t From, T* Target, uint16_t To, uint32_t Frames, int32_t Left,
                   int32_t Right, int32_t Bias)
{
    // A mono to mono copy ignores the volumes. For other channel counts nothing is written and
    // false tells the caller to fill the target itself.
    if (From == 1 && To == 1)
        std::memcpy(Target, Source, size_t(Frames) * sizeof(T));
    else if (From == 1 && To == 2)
        for (uint32_t i = 0; i < Frames; ++i) {
            Target[2 * i] = Scale<T>(Left, Source[i], Bias);
            Target[2 * i + 1] = Scale<T>(Right, Source[i], Bias);
        }
    else if (From == 2 && To == 1)
        for (uint32_t i = 0; i < Frames; ++i)
            Target[i] = Average<T>(Left, Source[2 * i], Right, Source[2 * i + 1], Bias);
    else if (From == 2 && To == 2)
        for (uint32_t i = 0; i < Frames; ++i) {
            Target[2 * i] = Scale<T>(Left, Source[2 * i], Bias);
            Target[2 * i + 1] = Scale<T>(Right, Source[2 * i + 1], Bias);
        }
    else
        return false;
    return true;
}

// The player thread reports every sound; a missing sound card or a busy
// device is logged once, not at every click, until a sound plays again.
void ReportSoundOutput(const QString& Failure)
{
    // Atomic, because the report comes from the player's thread; exchange lets only the first
    // failure of a series through to the log.
    static std::atomic<bool> Failing = false;
    if (Failure.isEmpty())
        Failing = false;
    else if (!Failing.exchange(true))
        MainLogAdd(QStringLiteral("Sound output failed: ") + Failure, mlWarning);
}
} // namespace

// Until this has run, ReportSoundOutput is not installed and logs nothing.
void InitWave() { SetAsyncSoundReport(ReportSoundOutput); }

const std::array<int16_t, 256> ALawTable = ExpansionTable<ALawCode>();
const std::array<int16_t, 256> MuLawTable = ExpansionTable<MuLawCode>();

// Reads a wave file chunk by chunk into a TWave. No size field is trusted:
// every read stays inside the file, and the image never holds more than the
// file does. The format is judged once every chunk is read: it may follow
// the data.
class TWaveReader {
public:
    TWaveReader(TWave& Wave, const QString& FileName) : FWave(Wave), FFileName(FileName) {}

    // True means that the file was opened, not that it can be played: a wrong header or a
    // truncated file is reported, and the wave keeps what could be read. Playable judges the
    // result.
    bool Read()
    {
        if (!FFile.Open(FFileName, fmReadOnly, FILE_FLAG_SEQUENTIAL_SCAN | FILE_FLAG_NO_BOM))
            return false;
        // Nothing of an earlier file stays behind.
        FWave.FFormat = {};
        FWave.FSampleCount = 0;
        FWave.FPreDataSize = 0;
        FWave.FDataBytes = 0;
        FWave.FImage.clear();
        FSize = FFile.FileSize();
        TWaveRIFFHeader Header;
        if (ReadAt(0, &Header, sizeof(Header))) {
            if (Header.GroupID != Id("RIFF") || Header.RiffType != Id("WAVE"))
                IOErrorMessage(FFileName, QStringLiteral("File is not wave."));
            ReadChunks(sizeof(Header));
            // A RIFF size counts the bytes after its own field: a file of 1044 bytes should state
            // 1036.
            FinishData(FSize != int64_t(Header.BytesFollowing) + 8);
        }
        FFile.Close();
        return true;
    }

private:
    struct TScope {
        int64_t End;    // of the enclosing list
        int64_t Resume; // after this list
    };

    // False, after saying so once, when the file ends first.
    bool ReadAt(int64_t Pos, void* Buffer, uint32_t Count)
    {
        if (Pos + Count > FSize) {
            Truncated();
            return false;
        }
        return FFile.Seek(Pos) && FFile.BlockRead(Buffer, Count);
    }

    void Truncated()
    {
        if (!FTruncatedShown)
            IOErrorMessage(FFileName, QStringLiteral("File truncated."));
        FTruncatedShown = true;
    }

    void ReadChunks(int64_t Pos)
    {
        // Lists nest without recursion, so that no file can exhaust the stack.
        std::vector<TScope> Lists;
        int64_t End = FSize;
        for (;;) {
            // Fewer than 8 bytes cannot hold another chunk header. Inside a list the walk then
            // resumes after that list; at the top level it ends, and stray bytes at the end raise
            // no message.
            if (Pos + int64_t(sizeof(TWaveChunk)) > End) {
                if (Lists.empty())
                    return;
                Pos = Lists.back().Resume;
                End = Lists.back().End;
                Lists.pop_back();
                continue;
            }
            TWaveChunk Chunk;
            if (!ReadAt(Pos, &Chunk, sizeof(Chunk)))
                return;
            const int64_t P = Pos + int64_t(sizeof(Chunk));
            // Chunks start at even offsets: 5 bytes at P = 20 put the next chunk at 26, not 25.
            int64_t Next = P + int64_t(Chunk.ChunkSize) + (Chunk.ChunkSize & 1);
            if (Chunk.ChunkId == Id("LIST")) {
                // The list's contents become the range to walk, cut to the enclosing range, and P
                // + 4 skips the list's type. A list of 26 bytes with P = 44 is walked from 48 to
                // 70 and left at 70. Resume never lies before End, so the walk cannot go round in
                // circles.
                Lists.push_back({End, Next});
                End = std::min(End, P + int64_t(Chunk.ChunkSize));
                Pos = P + 4;
                continue;
            }
            if (!ReadChunk(Chunk, P, End, Next))
                return;
            Pos = Next;
        }
    }

    // Next may move when the chunk's size cannot be right.
    bool ReadChunk(const TWaveChunk& Chunk, int64_t P, int64_t End, int64_t& Next)
    {
        static const TId Skipped[] = {Id("ICRD"), Id("IENG"), Id("ISBJ"), Id("ICOP"),
                                      Id("DISP"), Id("ISFT"), Id("ICMT")};
        if (Chunk.ChunkId == Id("fmt ")) {
            return ReadFormat(Chunk.ChunkSize, P, End, Next);
        } else if (Chunk.ChunkId == Id("fact")) {
            return ReadAt(P, &FWave.FSampleCount, sizeof(FWave.FSampleCount));
        } else if (Chunk.ChunkId == Id("data")) {
            ReadData(Chunk.ChunkSize, P);
        } else if (std::find(std::begin(Skipped), std::end(Skipped), Chunk.ChunkId) == std::end(Skipped)) {
            // insert reports whether the id is new, so a file with many chunks of one unknown kind
            // warns once.
            if (FWarned.insert(Chunk.ChunkId).second)
                Warning(QStringLiteral("Unknown chunk id %1 in file %2!"), {IdText(Chunk.ChunkId), FFileName});
        }
        return true;
    }

    bool ReadFormat(uint32_t ChunkSize, int64_t P, int64_t End, int64_t& Next)
    {
        constexpr int64_t FormatBytes = sizeof(TWaveFormatChunk);
        // A later format chunk replaces an earlier one, so its verdict starts afresh.
        FFormatReported = false;
        // Too short to hold the format: what it holds cannot be played.
        if (ChunkSize < FormatBytes) {
            ChunkSizeInvalid(ChunkSize);
            FWave.FFormat = {};
            FFormatReported = true;
            return true;
        }
        if (!ReadAt(P, &FWave.FFormat, sizeof(FWave.FFormat)))
            return false;
        // A size beyond the file or the list would hide the chunks after
        // the format: they are looked for right after it.
        if (P + int64_t(ChunkSize) > End) {
            ChunkSizeInvalid(ChunkSize);
            // With P = 20 the search goes on at 36, right after the 16 bytes of the format.
            Next = P + FormatBytes;
        }
        const uint16_t Tag = FWave.FFormat.FormatTag;
        // Reported but kept: the chunks after it are still read, and Playable refuses the tag
        // later.
        if (Tag != WAVE_FORMAT_PCM && Tag != WAVE_FORMAT_ALAW && Tag != WAVE_FORMAT_MULAW) {
            ErrorMsg(QStringLiteral("Invalid wave format. Chunk format tag is %1."), {QString::number(Tag)});
            FFormatReported = true;
        }
        return true;
    }

    static void ChunkSizeInvalid(uint32_t ChunkSize)
    {
        ErrorMsg(QStringLiteral("Invalid wave format. Chunk size is %1."), {QString::number(ChunkSize)});
    }

    void ReadData(uint32_t ChunkSize, int64_t P)
    {
        int64_t DataBytes = ChunkSize;
        // In a file of 100 bytes with data from 44 on, a stated size of 1000 becomes 56.
        if (DataBytes > FSize - P) {
            Truncated();
            DataBytes = FSize - P;
        }
        FDataFound = true;
        FWave.FDataBytes = DataBytes;
        if (!FWave.WithoutData)
            LoadData(P);
    }

    void LoadData(int64_t P)
    {
        // The image starts at the beginning of the file, so it includes every chunk before the
        // samples, and it ends with the data. It is read in pieces because ReadAt takes a 32-bit
        // count. FImage and FPreDataSize are set only after the last piece arrived, so a failed
        // read leaves no half-filled image.
        QByteArray Image(qsizetype(P + FWave.FDataBytes), Qt::Uninitialized);
        constexpr int64_t Piece = 1 << 30;
        for (int64_t Done = 0; Done < Image.size(); Done += Piece)
            if (!ReadAt(Done, Image.data() + Done, uint32_t(std::min<int64_t>(Piece, Image.size() - Done))))
                return;
        FWave.FImage = std::move(Image);
        FWave.FPreDataSize = uint32_t(P);
    }

    uint64_t FramesInData() const
    {
        // Counted in bits: 1000 bytes of 16-bit stereo are 8000 / 32 = 250 frames. A format
        // without channels or bits gives 0 instead of a division by zero.
        const uint64_t FrameBits = uint64_t(FWave.FFormat.BitsPerSample) * FWave.FFormat.Channels;
        return FrameBits == 0 ? 0 : std::min<uint64_t>(uint64_t(FWave.FDataBytes) * 8 / FrameBits, UINT32_MAX);
    }

    // Once the format is known: the frames, the check of the format, the
    // expansion of A-law and μ-law codes, and the image's own sizes.
    void FinishData(bool BytesFollowingWrong)
    {
        if (FDataFound)
            CheckFormat();
        // A "fact" chunk counts no more frames than the data holds.
        const uint64_t Frames = FramesInData();
        // With 250 frames of data, a "fact" of 300 gives 250, one of 200 stays, and a missing or
        // zero one gives 250. Loops that run to FSampleCount rely on this limit.
        FWave.FSampleCount = uint32_t(FWave.FSampleCount == 0 ? Frames : std::min<uint64_t>(FWave.FSampleCount, Frames));
        if (FWave.FImage.isEmpty())
            return;
        const TWaveFormatChunk& Format = FWave.FFormat;
        // Runs after the frame count is settled, because ExpandCompanded uses it. The expansion
        // writes a new header, so only the other formats need RepairSizes.
        if (Format.FormatTag == WAVE_FORMAT_ALAW && Format.BitsPerSample == 8)
            FWave.ExpandCompanded(ALawTable);
        else if (Format.FormatTag == WAVE_FORMAT_MULAW && Format.BitsPerSample == 8)
            FWave.ExpandCompanded(MuLawTable);
        else
            RepairSizes();
        // Only an image in memory is repaired; the file stays as it is.
        if (BytesFollowingWrong)
            IOErrorMessage(FFileName, QStringLiteral("Wave bytes following repaired."));
    }

    void CheckFormat() const
    {
        if (FFormatReported)
            return;
        const TWaveFormatChunk& Format = FWave.FFormat;
        const bool Companded = Format.FormatTag == WAVE_FORMAT_ALAW || Format.FormatTag == WAVE_FORMAT_MULAW;
        const bool BitsPlayable = Format.BitsPerSample == 8 || (!Companded && Format.BitsPerSample == 16);
        if (Format.Channels < 1 || Format.Channels > 2 || !BitsPlayable)
            ErrorMsg(QStringLiteral("Invalid wave format. %1 channels of %2 bits."),
                     {QString::number(Format.Channels), QString::number(Format.BitsPerSample)});
        else if (Format.SampleRate < PcmMinSampleRate || Format.SampleRate > PcmMaxSampleRate)
            ErrorMsg(QStringLiteral("Invalid wave format. Sample rate is %1 Hz."), {QString::number(Format.SampleRate)});
    }

    // The RIFF size and the data chunk's size of the image, as it holds them,
    // so that the image written back is a whole wave.
    void RepairSizes()
    {
        // The data chunk's size is the last four bytes before the samples. For an image of 1044
        // bytes with samples from 44 on, 1036 goes to the RIFF header and 1000 to offset 40.
        const auto Store = [this](qsizetype Offset, int64_t Value) {
            const uint32_t Size = uint32_t(std::min<int64_t>(Value, UINT32_MAX));
            std::memcpy(FWave.FImage.data() + Offset, &Size, sizeof(Size));
        };
        Store(offsetof(TWaveRIFFHeader, BytesFollowing), FWave.FImage.size() - 8);
        Store(qsizetype(FWave.FPreDataSize) - 4, FWave.FDataBytes);
    }

    TWave& FWave;
    const QString FFileName;
    TFile FFile;
    int64_t FSize = 0;
    bool FTruncatedShown = false;
    bool FDataFound = false;
    // The last format chunk was reported already: it gets no second message.
    bool FFormatReported = false;
    std::set<TId> FWarned;
};

TWave::TWave() = default;

// Describes an empty PCM wave; the samples come with AllocateData or SetSampleCount.
// BytesPerSample covers a whole frame: 16-bit stereo at 44100 Hz has 4 bytes per frame and 176400
// per second.
TWave::TWave(uint16_t Channels, uint16_t BitsPerSample, uint32_t SampleRate)
{
    FFormat.FormatTag = WAVE_FORMAT_PCM;
    FFormat.Channels = Channels;
    FFormat.SampleRate = SampleRate;
    FFormat.BitsPerSample = BitsPerSample;
    FFormat.BytesPerSecond = uint32_t((uint64_t(Channels) * BitsPerSample * SampleRate + 7) / 8);
    FFormat.BytesPerSample = uint16_t((Channels * BitsPerSample + 7) / 8);
}

const uint8_t* TWave::Data() const
{
    return FImage.isEmpty() ? nullptr : reinterpret_cast<const uint8_t*>(FImage.constData()) + FPreDataSize;
}

// QByteArray::data() detaches a shared buffer, so writing here does not change another copy of the
// image. It may also move the buffer, so a pointer taken earlier can be stale.
uint8_t* TWave::Data() { return FImage.isEmpty() ? nullptr : reinterpret_cast<uint8_t*>(FImage.data()) + FPreDataSize; }

// The samples are left uninitialised: each caller must fill all FDataBytes. Channels and bits must
// be set before, as the size comes from them; 1000 frames of 16-bit mono take 2000 bytes after the
// header.
void TWave::AllocateData(uint32_t Frames)
{
    FSampleCount = Frames;
    FDataBytes = int64_t((uint64_t(FFormat.BitsPerSample) * FFormat.Channels * Frames + 7) / 8);
    FImage = QByteArray(qsizetype(sizeof(TCompleteWave) + FDataBytes), Qt::Uninitialized);
    FPreDataSize = sizeof(TCompleteWave);
    WriteHeader();
}

void TWave::WriteHeader()
{
    // 36 is what follows the RIFF size field besides the samples: 4 bytes of type, 8 + 16 of
    // format chunk and 8 of data chunk header.
    const TCompleteWave Header{{Id("RIFF"), uint32_t(FDataBytes + 36), Id("WAVE")},
                               {Id("fmt "), sizeof(TWaveFormatChunk)},
                               FFormat,
                               {Id("data"), uint32_t(FDataBytes)}};
    std::memcpy(FImage.data(), &Header, sizeof(Header));
}

// Cuts the end or adds silence. From 100 to 150 frames of 16-bit mono, 200 bytes are kept and 100
// cleared. Old shares the previous buffer and keeps it alive while AllocateData replaces the
// image. A wave without an image becomes all silence.
void TWave::SetSampleCount(uint32_t Value)
{
    if (Value == FSampleCount)
        return;
    const QByteArray Old = FImage;
    const int64_t OldBytes = Old.isEmpty() ? 0 : FDataBytes;
    const uint32_t OldPreData = FPreDataSize;
    AllocateData(Value);
    const int64_t Kept = std::min(OldBytes, FDataBytes);
    std::memcpy(Data(), Old.constData() + OldPreData, size_t(Kept));
    std::memset(Data() + Kept, SilenceByte(FFormat.BitsPerSample), size_t(FDataBytes - Kept));
}

// Each 8-bit code becomes one 16-bit sample, so 500 codes give 1000 bytes. Source keeps the old
// buffer alive, and Code is computed before FPreDataSize and the image are replaced. Chunks that
// stood before the data are gone afterwards.
void TWave::ExpandCompanded(const std::array<int16_t, 256>& Table)
{
    const int64_t Codes = std::min<int64_t>(int64_t(FSampleCount) * FFormat.Channels, FDataBytes);
    const QByteArray Source = FImage;
    const uint8_t* Code = reinterpret_cast<const uint8_t*>(Source.constData()) + FPreDataSize;
    FFormat.FormatTag = WAVE_FORMAT_PCM;
    FFormat.BitsPerSample = 16;
    FFormat.BytesPerSample = 2;
    FFormat.BytesPerSecond = 2 * FFormat.SampleRate;
    FDataBytes = 2 * Codes;
    FImage = QByteArray(qsizetype(sizeof(TCompleteWave) + FDataBytes), Qt::Uninitialized);
    FPreDataSize = sizeof(TCompleteWave);
    WriteHeader();
    int16_t* Target = reinterpret_cast<int16_t*>(Data());
    for (int64_t i = 0; i < Codes; ++i)
        Target[i] = Table[Code[i]];
}

bool TWave::ReadFromFile(const QString& FileName) { return TWaveReader(*this, FileName).Read(); }

bool TWave::WriteToFile(const QString& FileName) const
{
    // A wave read without its data holds only the sizes of the samples.
    if (FImage.size() < int64_t(FPreDataSize) + FDataBytes) {
        IOErrorMessage(FileName, QStringLiteral("Wave samples not loaded."));
        return false;
    }
    // Stops at the end of the data, where the sizes in the header also end.
    return WriteBufferToFile(FileName, FImage.constData(), int64_t(FPreDataSize) + FDataBytes);
}

void TWave::Play() const
{
    // A wave that cannot be played still ends the sound now running.
    if (FImage.isEmpty() || FDataBytes == 0 || !Playable()) {
        StopAsync();
        return;
    }
    PlayAsync(FImage, FPreDataSize, qsizetype(FDataBytes),
              {FFormat.Channels, FFormat.SampleRate, FFormat.BitsPerSample, 0, 0});
}

bool TWave::Playable() const
{
    return FFormat.FormatTag == WAVE_FORMAT_PCM && (FFormat.Channels == 1 || FFormat.Channels == 2) &&
           (FFormat.BitsPerSample == 8 || FFormat.BitsPerSample == 16) && FFormat.SampleRate >= PcmMinSampleRate &&
           FFormat.SampleRate <= PcmMaxSampleRate;
}

uint32_t TWave::GetLength() const
{
    if (FFormat.SampleRate == 0)
        return 0;
    return uint32_t((uint64_t(FSampleCount) * 1000 + FFormat.SampleRate / 2) / FFormat.SampleRate);
}

int32_t TWave::Sample(uint32_t Index, uint16_t Channel) const
{
    // Channels are interleaved: frame 3, channel 1 of a stereo wave is element 7. A product beyond
    // 32 bits is capped instead of wrapping round to a wrong element.
    return Sample(uint32_t(std::min<uint64_t>(uint64_t(Index) * FFormat.Channels + Channel, UINT32_MAX)));
}

int32_t TWave::Sample(uint32_t Index) const
{
    const uint32_t Bytes = ElementBytes(FFormat.BitsPerSample);
    const uint8_t* Element = Data();
    // Positions past the data read as 0. The values are raw: 8-bit ones run from 0 to 255 with
    // silence at 128, the others are signed. The copies through memcpy are needed because the
    // samples may start at an unaligned address.
    if (!Element || (uint64_t(Index) + 1) * Bytes > uint64_t(FDataBytes))
        return 0;
    Element += uint64_t(Index) * Bytes;
    switch (FFormat.BitsPerSample) {
    case 8: return *Element;
    case 16: {
        int16_t Value;
        std::memcpy(&Value, Element, sizeof(Value));
        return Value;
    }
    case 32: {
        int32_t Value;
        std::memcpy(&Value, Element, sizeof(Value));
        return Value;
    }
    default: return 0;
    }
}

// Position is a byte offset, not a sample number, and moves on by 2. When the data is full the
// value is dropped and Position stays, so a caller can see that nothing was stored.
void TWave::AddSample(uint32_t& Position, int16_t Value)
{
    if (uint64_t(Position) + sizeof(Value) > uint64_t(FDataBytes) || FImage.isEmpty())
        return;
    std::memcpy(Data() + Position, &Value, sizeof(Value));
    Position += sizeof(Value);
}

// Reads up to 32 bits, lowest bit of each byte first: from the bytes 0x34 0x12, 16 bits at index 0
// give 0x1234 and 4 bits at index 4 give 3. Bits past the data count as 0, but BitIndex still
// moves on, so a loop that waits for it ends.
uint32_t TWave::GetSample(uint32_t BitLength, uint64_t& BitIndex) const
{
    BitLength = std::min<uint32_t>(BitLength, 32);
    const uint8_t* Bytes = Data();
    uint32_t Value = 0;
    for (uint32_t Bit = 0; Bit < BitLength; ++Bit, ++BitIndex)
        if (Bytes && BitIndex / 8 < uint64_t(FDataBytes) && (Bytes[BitIndex / 8] >> (BitIndex % 8)) & 1)
            Value |= 1u << Bit;
    return Value;
}

// Left and Right are volumes up to 65536 as StereoVolumes makes them. The result has the same
// number of frames; without samples, or for widths and channel counts that ConvertFrames does not
// handle, it is silence.
TWave TWave::ConvertChannels(uint16_t NewChannels, int32_t Left, int32_t Right) const
{
    TWave Result(NewChannels, FFormat.BitsPerSample, FFormat.SampleRate);
    Result.AllocateData(FSampleCount);
    bool Converted = false;
    if (Data() && FFormat.BitsPerSample == 8)
        Converted = ConvertFrames(Data(), FFormat.Channels, Result.Data(), NewChannels, FSampleCount, Left, Right, 128);
    else if (Data() && FFormat.BitsPerSample == 16)
        Converted = ConvertFrames(reinterpret_cast<const int16_t*>(Data()), FFormat.Channels,
                                  reinterpret_cast<int16_t*>(Result.Data()), NewChannels, FSampleCount, Left, Right, 0);
    if (!Converted)
        std::memset(Result.Data(), SilenceByte(FFormat.BitsPerSample), size_t(Result.FDataBytes));
    return Result;
}

TWave TWave::ConvertBitsPerSample(uint16_t NewBitsPerSample) const
{
    TWave Result(FFormat.Channels, NewBitsPerSample, FFormat.SampleRate);
    Result.AllocateData(FSampleCount);
    const uint8_t* Source = Data();
    uint8_t* Target = Result.Data();
    const uint64_t Elements = uint64_t(FSampleCount) * FFormat.Channels;
    const uint16_t From = FFormat.BitsPerSample;
    if (Source && From == NewBitsPerSample && (From == 8 || From == 16))
        std::memcpy(Target, Source, size_t(Result.FDataBytes));
    else if (Source && From == 8 && NewBitsPerSample == 16)
        for (uint64_t i = 0; i < Elements; ++i) {
            // 200 becomes 72 * 256 = 18432, and the way back below gives 200 again.
            const int16_t Value = int16_t((Source[i] - 128) * 256);
            std::memcpy(Target + 2 * i, &Value, sizeof(Value));
        }
    else if (Source && From == 16 && NewBitsPerSample == 8)
        for (uint64_t i = 0; i < Elements; ++i) {
            int16_t Value;
            std::memcpy(&Value, Source + 2 * i, sizeof(Value));
            // The shift keeps the high byte and rounds down, so -1 becomes 127 and 0 becomes 128.
            Target[i] = uint8_t((Value >> 8) + 128);
        }
    else
        std::memset(Target, SilenceByte(NewBitsPerSample), size_t(Result.FDataBytes));
    return Result;
}

// Changes only the stated rate, not the samples, so pitch and length change: 1000 frames last 125
// ms at 8000 Hz and 63 ms, rounded, at 16000 Hz.
void TWave::ConvertSampleRate(uint32_t SampleRate)
{
    FFormat.SampleRate = SampleRate;
    FFormat.BytesPerSecond = SampleRate * FFormat.BytesPerSample;
}
