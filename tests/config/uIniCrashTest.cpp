// A process killed in the middle of saving its configuration leaves either the
// old or the new file, never a damaged or empty one.

#include "config/uDIniFile.h"

#include "support/TestSupport.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <gtest/gtest.h>

namespace {
constexpr int32_t Sections = 30;
constexpr int32_t KeysPerSection = 100;

QString Section(int32_t s) { return QStringLiteral("Section") + QString::number(s); }
QString Key(int32_t k) { return QStringLiteral("Key") + QString::number(k); }

// Every key of one save holds the same generation, so a mix of two saves or
// a cut-off file shows as a key with another value or none.
void WriteGeneration(TDIniFile& Ini, int32_t Generation)
{
    for (int32_t s = 0; s < Sections; ++s)
        for (int32_t k = 0; k < KeysPerSection; ++k)
            Ini.WriteNum(Section(s), Key(k), Generation);
}

// The generation the file holds whole, or -1 when it is not one whole save.
int32_t WholeGeneration(const QString& FileName)
{
    TDIniFile Ini(FileName);
    const int32_t Generation = Ini.ReadNum(Section(0), Key(0), int32_t(-1));
    if (Ini.SectionCount() != Sections)
        return -1;
    for (int32_t s = 0; s < Sections; ++s) {
        const PIniSection Found = Ini.GetSection(Section(s));
        if (!Found || Found->KeyCount != KeysPerSection)
            return -1;
        for (int32_t k = 0; k < KeysPerSection; ++k)
            if (Ini.ReadNum(Section(s), Key(k), int32_t(-2)) != Generation)
                return -1;
    }
    return Generation;
}
} // namespace

TEST(IniCrash, KilledSavesLeaveAWholeFile)
{
    TTestFolder Folder;
    const TTempFolderGuard Temp(Folder.Path());
    const QString FileName = Folder.File(QStringLiteral("Crash.ini"));
    {
        TDIniFile Ini(FileName);
        WriteGeneration(Ini, 1);
    }
    ASSERT_EQ(WholeGeneration(FileName), 1);

    int32_t Generation = 1;
    for (int Round = 0; Round < 25; ++Round) {
        QProcess Child;
        Child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        Child.start(HelperPath(QStringLiteral("IniSaveLoop")), {FileName});
        ASSERT_TRUE(Child.waitForStarted());
        // Once the child saves, kill it at a random moment of its loop.
        ASSERT_TRUE(RunUntil([&] { return WholeGeneration(FileName) > Generation; }, 90000));
        QThread::usleep(QRandomGenerator::global()->bounded(20000u));
        Child.kill();
        ASSERT_TRUE(Child.waitForFinished());

        const int32_t Found = WholeGeneration(FileName);
        ASSERT_GE(Found, Generation) << "round " << Round;
        Generation = Found;
    }
}
