// Wave files: whatever the headers claim, the image holds no more than the
// file (or its A-law or μ-law codes expanded) and carries its own sizes,
// every frame counted lies inside the data, reading the headers only
// allocates nothing and such a wave is never written, a wave with frames to
// play has been reported unless it is playable, and the samples and
// conversions stay inside.
#include "FuzzSupport.h"
#include "sound/uWave.h"

#include <QtEndian>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    InitFuzzing(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    static const QString FileName = FuzzTempFile(QStringLiteral("fuzz.wav"));
    FuzzWriteFile(FileName, FuzzBytes(Data, Size));

    TWave Headers;
    Headers.WithoutData = true;
    FUZZ_CHECK(Headers.ReadFromFile(FileName));
    FUZZ_CHECK(Headers.Image().isEmpty());
    FUZZ_CHECK(Headers.SampleCount() * uint64_t(Headers.Format().Channels) * Headers.Format().BitsPerSample <=
               uint64_t(Headers.DataBytes()) * 8);
    FUZZ_CHECK(Headers.DataBytes() <= int64_t(Size));
    static const QString CopyName = FuzzTempFile(QStringLiteral("copy.wav"));
    FUZZ_CHECK(Headers.DataBytes() == 0 || !Headers.WriteToFile(CopyName));

    TWave Wave;
    const int MessagesBefore = FuzzMessageCount();
    FUZZ_CHECK(Wave.ReadFromFile(FileName));
    const TWaveFormatChunk& Format = Wave.Format();
    FUZZ_CHECK(Wave.Playable() || Wave.SampleCount() == 0 || FuzzMessageCount() > MessagesBefore);
    if (!Wave.Image().isEmpty()) {
        FUZZ_CHECK(int64_t(Wave.PreDataSize()) + Wave.DataBytes() == Wave.Image().size());
        const auto Field = [&](qsizetype Offset) { return qFromLittleEndian<uint32_t>(Wave.Image().constData() + Offset); };
        FUZZ_CHECK(Field(4) == uint32_t(std::min<int64_t>(Wave.Image().size() - 8, UINT32_MAX)));
        FUZZ_CHECK(Field(qsizetype(Wave.PreDataSize()) - 4) == uint32_t(Wave.DataBytes()));
        // No more than the file, or A-law or μ-law codes expanded to twice
        // their bytes under a header of our own.
        FUZZ_CHECK(Wave.Image().size() <= qsizetype(Size) ||
                   (Wave.PreDataSize() == 44 && Wave.DataBytes() <= 2 * int64_t(Size)));
    }
    FUZZ_CHECK(Wave.SampleCount() * uint64_t(Format.Channels) * Format.BitsPerSample <= uint64_t(Wave.DataBytes()) * 8);

    // The last element and the first one past the data.
    const uint32_t Elements = uint32_t(Wave.SampleCount() * uint64_t(Format.Channels));
    if (Elements > 0)
        (void)Wave.Sample(Elements - 1);
    FUZZ_CHECK(Wave.Sample(uint32_t(std::min<int64_t>(Wave.DataBytes(), UINT32_MAX))) == 0);
    uint64_t Bit = 0;
    (void)Wave.GetSample(32, Bit);

    if (Wave.DataBytes() <= (1 << 20)) {
        const TWave Stereo = Wave.ConvertChannels(2, 40000, -70000);
        FUZZ_CHECK(Stereo.SampleCount() == Wave.SampleCount());
        FUZZ_CHECK(Stereo.Image().size() == qsizetype(44 + Stereo.DataBytes()));
        const TWave Bytes = Wave.ConvertBitsPerSample(8);
        FUZZ_CHECK(Bytes.SampleCount() == Wave.SampleCount());
    }
    return 0;
}
