#pragma once
// TWave: one sound as a complete RIFF/WAVE image in memory, with access to
// its samples, conversions and the wave file reader.

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

using TId = std::array<char, 4>;

// Every field falls on its natural alignment, so the structs match the file
// without packing (the sizes below hold it).
struct TWaveRIFFHeader {
    TId GroupID;
    uint32_t BytesFollowing;
    TId RiffType;
};

struct TWaveChunk {
    TId ChunkId;
    uint32_t ChunkSize;
};

struct TWaveFormatChunk {
    uint16_t FormatTag;
    uint16_t Channels;
    uint32_t SampleRate;
    uint32_t BytesPerSecond;
    uint16_t BytesPerSample;
    uint16_t BitsPerSample;
};

// The header of every image built in memory.
struct TCompleteWave {
    TWaveRIFFHeader Head;
    TWaveChunk FormatChunk;
    TWaveFormatChunk Format;
    TWaveChunk DataChunk;
};

static_assert(sizeof(TWaveRIFFHeader) == 12 && sizeof(TWaveChunk) == 8 && sizeof(TWaveFormatChunk) == 16 &&
              sizeof(TCompleteWave) == 44);

constexpr uint16_t WAVE_FORMAT_PCM = 1;
constexpr uint16_t WAVE_FORMAT_ALAW = 6;
constexpr uint16_t WAVE_FORMAT_MULAW = 7;

// The expansion tables of G.711: each 8-bit code as a 16-bit sample.
extern const std::array<int16_t, 256> ALawTable;
extern const std::array<int16_t, 256> MuLawTable;

// Sends the player thread's reports on every sound to the log.
void InitWave();

class TWave {
public:
    TWave();
    TWave(uint16_t Channels, uint16_t BitsPerSample, uint32_t SampleRate);

    const TWaveFormatChunk& Format() const { return FFormat; }
    uint32_t SampleCount() const { return FSampleCount; }
    // Resizes the data for Value frames under a fresh 44-byte header; new
    // samples are silent.
    void SetSampleCount(uint32_t Value);
    uint32_t PreDataSize() const { return FPreDataSize; }
    int64_t DataBytes() const { return FDataBytes; }
    // The whole image: headers and samples, as the file holds them.
    const QByteArray& Image() const { return FImage; }
    const uint8_t* Data() const;
    uint8_t* Data();

    // Reads the headers only.
    bool WithoutData = false;

    // Loads a wave file; false when it does not open (the wave stays as it
    // was). Problems of the content are reported and reading goes on.
    bool ReadFromFile(const QString& FileName);
    bool WriteToFile(const QString& FileName) const;
    // Plays the image in the background; a sound still playing stops.
    void Play() const;
    // The format is one the program plays: PCM of 8 or 16 bits, one or two
    // channels, at a rate the device converts. The reader reports any other.
    bool Playable() const;
    // Milliseconds.
    uint32_t GetLength() const;

    // Channel Channel of frame Index; unsigned for 8 bits, signed for 16 and
    // 32, 0 for other widths and outside the data.
    int32_t Sample(uint32_t Index, uint16_t Channel) const;
    // Element Index of the data, read the same way.
    int32_t Sample(uint32_t Index) const;
    // Stores a 16-bit sample at byte Position of the data and moves past it.
    void AddSample(uint32_t& Position, int16_t Value);
    // A field of BitLength bits (at most 32) starting at bit BitIndex of the
    // data, lowest bit first; BitIndex moves past it. Bits beyond the data
    // read as 0.
    uint32_t GetSample(uint32_t BitLength, uint64_t& BitIndex) const;

    // Left and Right are volumes where 65536 is full.
    TWave ConvertChannels(uint16_t NewChannels, int32_t Left, int32_t Right) const;
    TWave ConvertBitsPerSample(uint16_t NewBitsPerSample) const;
    void ConvertSampleRate(uint32_t SampleRate);

private:
    void AllocateData(uint32_t Frames);
    void WriteHeader();
    void ExpandCompanded(const std::array<int16_t, 256>& Table);

    TWaveFormatChunk FFormat{};
    uint32_t FSampleCount = 0;
    uint32_t FPreDataSize = 0;
    int64_t FDataBytes = 0;
    QByteArray FImage;

    friend class TWaveReader;
};
