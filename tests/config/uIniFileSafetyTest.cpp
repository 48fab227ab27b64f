// Configuration files that users' disks really hold survive a load and a
// save, and a save onto a full disk leaves the file as it was.

#include "config/uDIniFile.h"

#include "support/FailingFileCalls.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QStringEncoder>

#include <gtest/gtest.h>

namespace {
using namespace Qt::StringLiterals;

// Shared setup for both tests: a test folder of their own, and a record of the messages shown.
// Folder is declared before Temp because Temp's initializer asks it for its path.
class IniFileSafety : public testing::Test {
protected:
    QString Name() const { return Folder.File(QStringLiteral("Tarvin.ini")); }

    TTestFolder Folder;
    TTempFolderGuard Temp{Folder.Path()};
    // Gives the answer to each message the configuration code shows and keeps a list of them,
    // which lets one test demand silence and the other look for an error.
    TMessageAnswers Answers{QStringLiteral("&Ignore")};
};

QByteArray Utf16Le(const QString& Text)
{
    QStringEncoder Encoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    return Encoder.encode(Text);
}

TEST_F(IniFileSafety, EverySettingSurvivesALoadAndASave)
{
    // The length 3 is explicit because a length found by searching for the terminator would stop
    // at the inner zero and give just "a".
    const QString Nul = QStringView(u"a\0b", 3).toString();
    struct TCase {
        const char* Title;
        QByteArray Content;
        QString Value; // of [A] V
    };
    // In the mixed case, U is valid UTF-8 while V holds the single bytes 9E and 9D, which are ž
    // and ť in windows-1250 but cannot stand alone in UTF-8. Both keys must therefore read as the
    // same word.
    const TCase Cases[] = {
        {"zero byte", QByteArray("[A]\r\nV=a\0b\r\n[Statistics]\r\nRunCount=7\r\n", 39), Nul},
        {"UTF-16LE", Utf16Le(u"[A]\r\nV=Příliš\r\n[Statistics]\r\nRunCount=7\r\n"_s), u"Příliš"_s},
        {"windows-1250 line among UTF-8 lines",
         "[A]\r\nU=" + u"žluť"_s.toUtf8() + "\r\nV=\x9Elu\x9D\r\n[Statistics]\r\nRunCount=7\r\n", u"žluť"_s},
    };
    for (const TCase& Case : Cases) {
        Folder.Write(QStringLiteral("Tarvin.ini"), Case.Content);
        {
            TDIniFile Ini(Name());
            EXPECT_EQ(Ini.ReadString(QStringLiteral("A"), QStringLiteral("V"), QString()), Case.Value) << Case.Title;
            // A key the original lacks, so finding it later proves the file was really rewritten.
            Ini.WriteString(QStringLiteral("New"), QStringLiteral("K"), QStringLiteral("1"));
            Ini.RWData(true);
            EXPECT_TRUE(Ini.FileSaved()) << Case.Title;
        }
        // A second object reads from disk, after the first has gone out of scope, so the values
        // cannot come from the first one's memory.
        TDIniFile Saved(Name());
        EXPECT_EQ(Saved.ReadString(QStringLiteral("A"), QStringLiteral("V"), QString()), Case.Value) << Case.Title;
        EXPECT_EQ(Saved.ReadNum(QStringLiteral("Statistics"), QStringLiteral("RunCount"), int32_t(1)), 7) << Case.Title;
        EXPECT_EQ(Saved.ReadString(QStringLiteral("New"), QStringLiteral("K"), QString()), QStringLiteral("1"))
            << Case.Title;
        if (Case.Content.contains("U=")) {
            EXPECT_EQ(Saved.ReadString(QStringLiteral("A"), QStringLiteral("U"), QString()), u"žluť"_s);
        }
    }
    EXPECT_TRUE(Answers.Shown().empty());
}

TEST_F(IniFileSafety, ASaveOverTheFileWritesItOnce)
{
    Folder.Write(QStringLiteral("Tarvin.ini"), "\xEF\xBB\xBF\r\n[A]\r\nV=old\r\n");
    TDIniFile Ini(Name());
    Ini.WriteString(QStringLiteral("A"), QStringLiteral("V"), QStringLiteral("new"));
    TFailingFileCalls Calls;
    Ini.RWData(true);
    EXPECT_TRUE(Ini.FileSaved());
    EXPECT_EQ(Calls.Writes(), 1);
    EXPECT_EQ(Folder.Read(QStringLiteral("Tarvin.ini")), "\xEF\xBB\xBF\r\n[A]\r\nV=new\r\n");
}

// The disk is full: the save's one write fails, and so does the protected
// rewrite that it falls back on.
TEST_F(IniFileSafety, ASaveOntoAFullDiskLeavesTheFileAndReportsFailure)
{
    const QByteArray Old = "\xEF\xBB\xBF\r\n[A]\r\nV=old\r\n";
    Folder.Write(QStringLiteral("Tarvin.ini"), Old);
    TDIniFile Ini(Name());
    Ini.WriteString(QStringLiteral("A"), QStringLiteral("V"), QStringLiteral("new"));
    {
        TFailingFileCalls Calls;
        Calls.FailWrites(1);
        Ini.RWData(true);
    }
    EXPECT_FALSE(Ini.FileSaved());
    // The user is told first; a note of the short write may follow.
    ASSERT_FALSE(Answers.Shown().empty());
    EXPECT_EQ(Answers.Shown()[0].Level, mlError);
    EXPECT_TRUE(Answers.Shown()[0].Text.contains(QStringLiteral("No space left on device")))
        << qPrintable(Answers.Shown()[0].Text);
    EXPECT_EQ(Folder.Read(QStringLiteral("Tarvin.ini")), Old);
    EXPECT_EQ(QDir(Folder.Path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Tarvin.ini")});
}

// A save whose one write fails goes the protected rewrite's way, which
// succeeds once the disk has room again.
TEST_F(IniFileSafety, ASaveWhoseWriteFailsOnceIsSavedThroughTheProtectedCopy)
{
    Folder.Write(QStringLiteral("Tarvin.ini"), "\xEF\xBB\xBF\r\n[A]\r\nV=old\r\n");
    TDIniFile Ini(Name());
    Ini.WriteString(QStringLiteral("A"), QStringLiteral("V"), QStringLiteral("new"));
    {
        TFailingFileCalls Calls;
        Calls.FailWrites(1, 1);
        Ini.RWData(true);
    }
    EXPECT_TRUE(Ini.FileSaved());
    EXPECT_TRUE(Answers.Shown().empty());
    EXPECT_EQ(Folder.Read(QStringLiteral("Tarvin.ini")), "\xEF\xBB\xBF\r\n[A]\r\nV=new\r\n");
}

} // namespace
