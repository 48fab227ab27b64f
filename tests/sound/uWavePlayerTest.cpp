// The wave device over ALSA's file plugin: what it mixes is what the device
// received, frame by frame.

#include "sound/uWavePlayer.h"

#include "support/AlsaCapture.h"
#include "support/SoundTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {
class WavePlayer : public testing::Test {
protected:
    // The capture is one instance shared by all tests, so what an earlier test played is dropped
    // first.
    void SetUp() override { Capture.Reset(); }

    // Plays until the mixing list is empty, then closes the device.
    void PlayOut(TWaveOut& Out)
    {
        // Waves are added before this call, since the wait ends as soon as nothing is mixing. A
        // device that does not open ends only this helper, and the caller goes on to its own
        // checks.
        ASSERT_TRUE(Out.OpenDevice());
        EXPECT_TRUE(RunUntil([&] { return !Out.Mixing(); }));
        Out.CloseDevice();
    }

    const TAlsaCapture& Capture = TAlsaCapture::Instance();
};

// Fails the second write with an underrun, as a device does that was not fed
// in time.
class TUnderrunPcm : public TAlsaPcm {
public:
    long WriteFrames(const void* Data, unsigned long Frames) override
    {
        // Counts from 1 and fails the second call without passing its data on, so the caller has
        // to write that buffer again. ALSA reports an underrun as -EPIPE.
        if (++Writes == 2)
            return -EPIPE;
        return TAlsaPcm::WriteFrames(Data, Frames);
    }
    int Writes = 0;
};

std::vector<int16_t> Ramp(int Count, int16_t Step)
{
    std::vector<int16_t> Samples;
    for (int i = 0; i < Count; ++i)
        Samples.push_back(int16_t(i * Step));
    return Samples;
}
} // namespace

TEST_F(WavePlayer, MixesTwoWavesIntoTheirScaledSum)
{
    const TWave Mono = Wave16(1, std::vector<int16_t>(3000, 1000));
    std::vector<int16_t> StereoSamples;
    for (int i = 0; i < 1000; ++i)
        StereoSamples.insert(StereoSamples.end(), {-400, 800});
    const TWave Stereo = Wave16(2, StereoSamples);
    // The player clears these flags when it is done with a wave. The waves and flags are declared
    // before Out, so they outlive the pointers it holds.
    std::atomic<bool> MonoUsed = true;
    std::atomic<bool> StereoUsed = true;

    TWaveOut Out;
    // The numbers are left, right and overall volume, with 1024 as full. The mono 1000 thus gives
    // 1000 and 500; the stereo pair -400 and 800 at half overall volume gives -200 and 400.
    Out.AddToMix(&Mono, 1024, 512, 1024, &MonoUsed);
    Out.AddToMix(&Stereo, 1024, 1024, 512, &StereoUsed);
    Out.AddToMix(&Mono, 0, 0, 0); // already playing: no second entry
    PlayOut(Out);

    EXPECT_FALSE(MonoUsed);
    EXPECT_FALSE(StereoUsed);
    const std::vector<int16_t> Played = Capture.PlayedSamples();
    // Whole buffers, all eight of them queued at the start.
    ASSERT_GE(Played.size(), size_t(2 * 3000));
    // Only whole buffers are written, two samples a frame, so silence follows the longer wave up
    // to the end of a buffer.
    EXPECT_EQ(Played.size() % (2 * Out.BufferFrames()), 0u);
    for (size_t Frame = 0; Frame < Played.size() / 2; ++Frame) {
        const int16_t Left = Frame < 1000 ? 1000 - 200 : Frame < 3000 ? 1000 : 0;
        const int16_t Right = Frame < 1000 ? 500 + 400 : Frame < 3000 ? 500 : 0;
        ASSERT_EQ(Played[2 * Frame], Left) << Frame;
        ASSERT_EQ(Played[2 * Frame + 1], Right) << Frame;
    }
}

TEST_F(WavePlayer, EightBitMonoOutputAveragesTheChannels)
{
    const TWave Stereo = Wave16(2, {256, 1024, -2048, 0});
    TWaveOut Out;
    Out.BitsPerSample = 8;
    Out.Channels = 1;
    Out.AddToMix(&Stereo, 1024, 1024, 1024);
    PlayOut(Out);
    const QByteArray Played = Capture.Played();
    ASSERT_GE(Played.size(), 3);
    // The average of 256 and 1024 is 640, whose high byte 2 is added to 128, the middle of
    // unsigned 8-bit sound. The second frame averages to -1024 and gives 124; after the last frame
    // comes silence, 128.
    EXPECT_EQ(uint8_t(Played[0]), 128 + 640 / 256);
    EXPECT_EQ(uint8_t(Played[1]), 128 - 1024 / 256);
    EXPECT_EQ(uint8_t(Played[2]), 128);
}

TEST_F(WavePlayer, RecoversFromAnUnderrunWithoutLosingABuffer)
{
    const TWave Wave = Wave16(1, Ramp(4000, 7));
    auto Pcm = std::make_unique<TUnderrunPcm>();
    // Out takes ownership of the device, so the plain pointer is fetched before the move and is
    // valid only while Out lives.
    TUnderrunPcm* Device = Pcm.get();
    TWaveOut Out(std::move(Pcm));
    Out.AddToMix(&Wave, 1024, 1024, 1024);
    {
        TMessageAnswers Answers;
        PlayOut(Out);
        EXPECT_TRUE(Answers.Shown().empty());
    }
    // More than two writes show that playing went on after the failed one.
    EXPECT_GT(Device->Writes, 2);
    EXPECT_EQ(Out.LastResult(), 0);
    const std::vector<int16_t> Played = Capture.PlayedSamples();
    ASSERT_GE(Played.size(), size_t(2 * 4000));
    // The ramp gives neighbouring frames different values, so a buffer lost or played twice would
    // shift it and fail. The largest value, 3999 × 7 = 27993, still fits 16 bits.
    for (int Frame = 0; Frame < 4000; ++Frame)
        ASSERT_EQ(Played[size_t(2 * Frame)], int16_t(Frame * 7)) << Frame;
}

TEST_F(WavePlayer, ReportsADeviceThatDoesNotOpen)
{
    TMessageAnswers Answers;
    TWaveOut Out;
    // Three channels are refused with -EINVAL, which also supplies the text in the message.
    Out.Channels = 3;
    EXPECT_FALSE(Out.OpenDevice());
    EXPECT_FALSE(Out.Opened());
    EXPECT_EQ(Out.LastResult(), -EINVAL);

    Capture.SetMissingDevice(true);
    TWaveIn In;
    EXPECT_FALSE(In.OpenDevice());
    Capture.SetMissingDevice(false);

    ASSERT_EQ(Answers.Shown().size(), 2u);
    EXPECT_EQ(Answers.Shown()[0].Text, QStringLiteral("WaveOut: WaveOpen (Invalid argument)"));
    EXPECT_TRUE(Answers.Shown()[1].Text.startsWith(QStringLiteral("WaveIn: WaveOpen (")));
    // The reason varies with the system, so the test asks only that the brackets are not empty.
    EXPECT_NE(Answers.Shown()[1].Text, QStringLiteral("WaveIn: WaveOpen ()"));
}

TEST_F(WavePlayer, RecordsBufferAfterBuffer)
{
    TWaveIn In;
    In.Channels = 1;
    std::atomic<int> Buffers = 0;
    std::atomic<uint32_t> Bytes = 0;
    In.DataHandler = [&](const uint8_t*, uint32_t Size) {
        // Bytes is stored before Buffers is raised, so whoever sees the third buffer also sees a
        // size. Both are atomic because the handler may run on another thread than the wait.
        Bytes = Size;
        ++Buffers;
    };
    ASSERT_TRUE(In.OpenDevice());
    EXPECT_TRUE(RunUntil([&] { return Buffers >= 3; }));
    In.CloseDevice();
    EXPECT_FALSE(In.Opened());
    EXPECT_EQ(In.BufferFrames(), 551u); // 22050 × 200 / 8000, rounded
    // Each mono frame takes two bytes, so a buffer holds 1102.
    EXPECT_EQ(Bytes, 2 * 551u);
}
