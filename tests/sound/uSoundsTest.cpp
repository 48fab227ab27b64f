// Sound events played through ALSA's file plugin, their settings, and the
// desktop's system sounds.

#include "sound/uSounds.h"

#include "config/uDIniFile.h"
#include "files/uFiles.h"
#include "files/uLog.h"
#include "messages/uMsg.h"
#include "platform/uAsyncSound.h"

#include "support/AlsaCapture.h"
#include "support/SoundTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>

namespace {
// Plays short waves through a captured ALSA device and compares the samples that arrive with those
// expected. The fixture registers one event as entry 0, and most tests play it through PlayEvent,
// which waits for the background playing to end before it reads the capture. The first play with
// sounds switched on also reads the settings, and FreeSounds writes changes back, so MainIni must
// exist until then. The samples here include both ends of the 16-bit range.
const std::vector<int16_t> Click = {1000, -2000, 3001, -32768, 32767};

class SoundEvents : public testing::Test {
protected:
    SoundEvents()
    {
        Capture.Reset();
        Wave16(1, Click).WriteToFile(ClickFile());
        // Without the events registered at start, the test's own come first.
        FreeSounds();
        AddSounds({QStringLiteral("Click")}, 0);
        // A full path, so these tests do not depend on the work folder.
        SoundList[0].FileName = ClickFile();
    }
    ~SoundEvents() override
    {
        // Comes first, as it may still write to MainIni, which is deleted below.
        FreeSounds();
        SoundsEnabled = true;
        SoundListChanged = false;
        delete MainIni;
        MainIni = nullptr;
    }

    QString ClickFile() const { return Folder.File(QStringLiteral("Click.wav")); }
    // Call it at most once in a test: the pointer is overwritten without freeing the old object.
    // Settings can be replaced later through LoadFromText.
    void UseIni(const QString& Text)
    {
        MainIni = new TDIniFile(Folder.File(QStringLiteral("Tarvin.ini")));
        MainIni->LoadFromText(Text);
    }
    // X out of Width is the position on the screen that sets the balance. The result holds
    // interleaved stereo samples, left before right.
    std::vector<int16_t> PlayEvent(int32_t X, int32_t Width)
    {
        PlaySoundEvent(0, X, Width);
        WaitAsyncIdle();
        return Capture.PlayedSamples();
    }

    // The main log, in a folder of the test's own until StopLog gives its text.
    void StartLog()
    {
        MainLogFileName = Folder.File(QStringLiteral("Tarvin.log"));
        CreateMainLog(QStringLiteral("Tarvin"), QStringLiteral("1.0"));
    }
    QString StopLog()
    {
        FreeMainLog();
        return QString::fromUtf8(Folder.Read(QStringLiteral("Tarvin.log")));
    }

    TTestFolder Folder;
    TFolderAt KeptLogName{MainLogFileName};
    const TAlsaCapture& Capture = TAlsaCapture::Instance();
};

// The stereo samples expected for Click, where 65536 is full volume. The division cuts towards
// zero: at half volume, 32768, the sample 3001 becomes 1500 and -2000 becomes -1000.
std::vector<int16_t> Scaled(int32_t Left, int32_t Right)
{
    std::vector<int16_t> Stereo;
    for (int16_t Sample : Click)
        Stereo.insert(Stereo.end(), {int16_t(int64_t(Sample) * Left / 65536), int16_t(int64_t(Sample) * Right / 65536)});
    return Stereo;
}
} // namespace

TEST_F(SoundEvents, PositionOnTheScreenSetsTheChannels)
{
    struct TCase {
        int32_t X;
        std::vector<int16_t> Expected;
    };
    const TCase Cases[] = {
        {0, Scaled(65536, 0)},
        {1000, Scaled(0, 65536)},
        {500, Scaled(32768, 32768)},
    };
    for (const TCase& Case : Cases) {
        Capture.Reset();
        EXPECT_EQ(PlayEvent(Case.X, 1000), Case.Expected) << Case.X;
    }
}

TEST(StereoVolumes, SplitTheFullVolume)
{
    struct TCase {
        int32_t X, Width, Left, Right;
    };
    // The right share is 65536 * X / Width and the left one is the rest: 480 of 1920 gives 16384
    // and 49152. Positions outside the width count as its nearer edge.
    const TCase Cases[] = {
        {0, 1920, 65536, 0}, {1920, 1920, 0, 65536}, {480, 1920, 49152, 16384},
        {-50, 100, 65536, 0}, {150, 100, 0, 65536}, {10, 0, 32768, 32768}, // no width: the middle
    };
    for (const TCase& Case : Cases) {
        // No volume is ever -1, so a value that was not set would be noticed.
        int32_t Left = -1, Right = -1;
        StereoVolumes(Case.X, Case.Width, Left, Right);
        EXPECT_EQ(Left, Case.Left) << Case.X << "/" << Case.Width;
        EXPECT_EQ(Right, Case.Right) << Case.X << "/" << Case.Width;
    }
}

TEST_F(SoundEvents, SwitchedOffNothingPlaysAndNothingIsRegistered)
{
    UseIni(QString());
    // With the switch off, a play ends before the settings are read, so nothing gets registered.
    SoundsEnabled = false;
    EXPECT_TRUE(PlayEvent(0, 100).empty());
    EXPECT_FALSE(SoundOptionsRegistered());

    // Settings that switch the sounds off stop the very first play.
    SoundsEnabled = true;
    MainIni->LoadFromText(QStringLiteral("[Sounds]\nEnabled=0\n"));
    // Here the play does read the settings, finds Enabled=0 and stops, which leaves the options
    // registered but the capture empty.
    EXPECT_TRUE(PlayEvent(0, 100).empty());
    EXPECT_TRUE(SoundOptionsRegistered());
}

TEST_F(SoundEvents, FirstPlayReadsTheSettingsAndChangesAreWrittenBack)
{
    // These follow Click as entries 1 to 3. Added with 1 they start disabled, and BDown gets a
    // default file made from its name while Warning has none.
    AddSounds({QStringLiteral("BDown"), QStringLiteral("BUp"), QStringLiteral("Warning")}, 1);
    EXPECT_FALSE(SoundList[1].Enabled);
    EXPECT_EQ(SoundList[1].FileName, QStringLiteral("Sounds/BDown.wav"));
    EXPECT_EQ(SoundList[3].DefaultFileName, QString());

    UseIni(QStringLiteral("[Sounds]\nMusic=0\nClick Enabled=0\n"));
    EXPECT_TRUE(PlayEvent(0, 100).empty()); // disabled by the settings
    EXPECT_TRUE(SoundOptionsRegistered());
    EXPECT_FALSE(MusicEnabled);
    EXPECT_FALSE(SoundList[0].Enabled);

    const QString Section = QStringLiteral("Sounds");
    RWOptions(true); // nothing changed: no per-event keys
    EXPECT_FALSE(MainIni->ValueExists(Section, QStringLiteral("BDown")));
    SoundList[1].Enabled = true;
    // Has to be set by hand after a direct change to SoundList; without it FreeSounds would write
    // no keys for the events.
    SoundListChanged = true;
    FreeSounds();
    EXPECT_FALSE(SoundOptionsRegistered());
    EXPECT_EQ(MainIni->ReadString(Section, QStringLiteral("BDown"), QString()), QStringLiteral("Sounds/BDown.wav"));
    EXPECT_TRUE(MainIni->ReadBool(Section, QStringLiteral("BDown Enabled"), false));
    EXPECT_EQ(MainIni->ReadString(Section, QStringLiteral("BUp"), QString()), QStringLiteral("Sounds/BUp.wav"));
    // BUp was never changed, yet its keys are written as well. The default of true shows that the
    // false was really stored.
    EXPECT_FALSE(MainIni->ReadBool(Section, QStringLiteral("BUp Enabled"), true));
    EXPECT_FALSE(MainIni->ReadBool(Section, QStringLiteral("Music"), true));
}

TEST_F(SoundEvents, WithoutASoundCardOneLogEntry)
{
    StartLog();
    Capture.SetMissingDevice(true);
    for (int i = 0; i < 3; ++i)
        PlayEvent(i, 2);
    Capture.SetMissingDevice(false);
    const QString Log = StopLog();
    EXPECT_EQ(Log.count(QStringLiteral("Sound output failed: ")), 1) << Log.toStdString();
}

// Formats the events cannot play are said when the file is read, and are
// not played as silence.
TEST_F(SoundEvents, UnplayableWaveIsReportedOnceAndNotPlayed)
{
    for (const auto& [Channels, Bits] : {std::pair<uint16_t, uint16_t>{3, 16}, std::pair<uint16_t, uint16_t>{1, 24}}) {
        TWave Wave(Channels, Bits, 22050);
        Wave.SetSampleCount(1000);
        ASSERT_TRUE(Wave.WriteToFile(ClickFile()));
        SoundList[0].Wave.reset();
        Capture.Reset();
        TMessageAnswers Answers;
        EXPECT_TRUE(PlayEvent(0, 100).empty());
        EXPECT_TRUE(PlayEvent(0, 100).empty());
        ASSERT_EQ(Answers.Shown().size(), 1u) << Channels;
        EXPECT_EQ(ReplaceParam(Answers.Shown()[0].Text, Answers.Shown()[0].Params),
                  QStringLiteral("Invalid wave format. '%1' channels of '%2' bits.").arg(Channels).arg(Bits));
    }
}

TEST_F(SoundEvents, FileLengthsAndPlayingFiles)
{
    EXPECT_EQ(WaveFileLength(Folder.File(QStringLiteral("missing.wav"))), 0u);
    // 22050 interleaved samples in two channels make 11025 per channel, which at 22050 a second
    // last 500 ms.
    Wave16(2, std::vector<int16_t>(2 * 11025, 7)).WriteToFile(Folder.File(QStringLiteral("Half.wav")));
    EXPECT_EQ(WaveFileLength(Folder.File(QStringLiteral("Half.wav"))), 500u);

    PlaySoundFile(ClickFile());
    WaitAsyncIdle();
    // A file played directly keeps its single channel and full volume, unlike an event, which is
    // spread over two.
    EXPECT_EQ(Capture.PlayedSamples(), Click);
}

// Runs Call on a thread of its own while the device blocks; true when it
// ended before the device was let go (the deadline only keeps a failing
// test from hanging).
bool EndsWhileTheDeviceBlocks(const TAlsaCapture& Capture, const std::function<void()>& Call)
{
    auto Called = std::async(std::launch::async, Call);
    const bool Ended = Called.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    Capture.SetBlockingDevice(false);
    Called.wait();
    return Ended;
}

// A device whose open does not return (a sound card another program holds, a
// plugin that waits) holds neither the window's thread nor the end of the
// run, which logs it once.
TEST_F(SoundEvents, ADeviceWhoseOpenBlocksHoldsNoCallerAndNotTheEnd)
{
    StartLog();
    Capture.SetBlockingDevice(true);
    EXPECT_TRUE(EndsWhileTheDeviceBlocks(Capture, [] { PreviewSound(QString()); })) << "the system sound";

    Capture.SetBlockingDevice(true);
    PlaySoundEvent(0, 0, 100);
    ASSERT_TRUE(RunUntil(AsyncPlaying));
    EXPECT_TRUE(EndsWhileTheDeviceBlocks(Capture, FreeSounds)) << "the end of the run";

    const QString Log = StopLog();
    EXPECT_EQ(Log.count(QStringLiteral("Sound output failed: the device does not answer")), 1) << Log.toStdString();

    // The next sound has a player of its own.
    AddSounds({QStringLiteral("Click")}, 0);
    SoundList[0].FileName = ClickFile();
    EXPECT_EQ(PlayEvent(1000, 1000), Scaled(0, 65536));
}

// The default beep comes from the desktop's sound theme, through its player
// and the same ALSA device.
TEST_F(SoundEvents, EmptyFileNamePreviewsTheDefaultBeep)
{
    PreviewSound(QString());
    EXPECT_TRUE(RunUntil([&] { return !Capture.Played().isEmpty(); }));
}
