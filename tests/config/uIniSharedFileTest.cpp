// The configuration file as other programs and other users leave it: an
// outside edit survives the program's saves, a file that cannot be read is
// never written over, and no save starts inside another.

#include "config/uDIniFile.h"
#include "files/uWatch.h"
#include "messages/uMsg.h"
#include "messages/uMsgDlg.h"

#include "support/TestSupport.h"
#include "OutsideFiles.h"

#include <QDir>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {
const QByteArray Bom("\xEF\xBB\xBF");

// An owner of two settings that counts its writes.
class TSettings {
public:
    void RWOptions(bool Save)
    {
        Writes += Save ? 1 : 0;
        Ini->RWNum(QStringLiteral("Own"), QStringLiteral("Value"), Value, Save);
        Ini->RWNum(QStringLiteral("Own"), QStringLiteral("Other"), Other, Save);
    }
    TRWOptions Procedure() { return TRWOptions(this, &TSettings::RWOptions); }

    TDIniFile* Ini = nullptr;
    int32_t Value = 0;
    int32_t Other = 0;
    int32_t Writes = 0;
};

// Runs Step from an event loop of its own, as the program's loop runs a
// timer's tick or a window's handler; a question asked meanwhile is modal.
void InEventLoop(const std::function<void()>& Step)
{
    QEventLoop Loop;
    QTimer::singleShot(0, &Loop, [&] {
        Step();
        Loop.quit();
    });
    Loop.exec();
}

class IniSharedFile : public testing::Test {
protected:
    IniSharedFile()
    {
        QDir().mkpath(ConfigFolder());
        Settings.Ini = Ini.get();
    }
    ~IniSharedFile() override
    {
        WatchedFiles.clear();
        InstallUnexpectedMessageHook();
    }
    QString ConfigFolder() const { return Folder.File(QStringLiteral("cfg")); }
    QString Name() const { return Folder.File(QStringLiteral("cfg/Test.ini")); }
    QByteArray Bytes() const { return Folder.Read(QStringLiteral("cfg/Test.ini")); }
    void Write(const QByteArray& Content) const { Folder.Write(QStringLiteral("cfg/Test.ini"), Content); }
    void Register() { Ini->RegisterRW(Settings.Procedure()); }
    // The program's end: the owner writes a last time, the engine saves.
    void Finish()
    {
        Ini->UnregisterRW(Settings.Procedure());
        Ini.reset();
    }

    TTestFolder Folder;
    TTempFolderGuard Temp{Folder.Path()};
    std::unique_ptr<TDIniFile> Ini = std::make_unique<TDIniFile>(Name());
    TSettings Settings;
};
} // namespace

TEST_F(IniSharedFile, OutsideEditsSurviveEverySaveAndTheReloadIsStillOffered)
{
    Write("[Other]\r\na=1\r\n\r\n[Own]\r\nValue=1\r\nOther=1\r\n");
    Register();
    Ini->PeriodicSave(); // watched from now on

    // Another editor changes a value the program owns but has not changed,
    // and adds a section; the program changes its own value.
    Settings.Value = 2;
    Touch(Name(), "[Other]\r\na=2\r\n\r\n[Own]\r\nValue=1\r\nOther=5\r\n\r\n[New]\r\nb=1\r\n");
    Ini->PeriodicSave();
    EXPECT_EQ(Bytes(), Bom + "\r\n[Other]\r\na=2\r\n\r\n[Own]\r\nValue=2\r\nOther=5\r\n\r\n[New]\r\nb=1\r\n");
    // The next minute the program still holds Other=1 and writes it again.
    Settings.Value = 3;
    Ini->PeriodicSave();
    EXPECT_EQ(Bytes(), Bom + "\r\n[Other]\r\na=2\r\n\r\n[Own]\r\nValue=3\r\nOther=5\r\n\r\n[New]\r\nb=1\r\n");

    // Switching back offers the change once; declining keeps both sides'.
    TMessageAnswers Answers(QStringLiteral("&No"));
    Activate();
    ASSERT_EQ(Answers.Shown().size(), 1u);
    EXPECT_TRUE(Answers.Shown()[0].Text.endsWith(QStringLiteral("Reload it?")));
    Settings.Value = 4;
    Ini->PeriodicSave();
    Activate();
    EXPECT_EQ(Answers.Shown().size(), 1u);

    // The final save merges as well.
    Touch(Name(), Bytes() + "\r\n[Late]\r\nc=1\r\n");
    Settings.Value = 5;
    Finish();
    EXPECT_EQ(Bytes(), Bom + "\r\n[Other]\r\na=2\r\n\r\n[Own]\r\nValue=5\r\nOther=5\r\n\r\n[New]\r\nb=1\r\n\r\n[Late]\r\nc=1\r\n");
    EXPECT_EQ(Answers.Shown().size(), 1u);
}

TEST_F(IniSharedFile, TheProgramsRemovalsAreMergedOverAnOutsideEdit)
{
    Write("[Keep]\r\nk=1\r\n\r\n[Gone]\r\ng=1\r\n\r\n[Lines]\r\nLineCount=3\r\nLine0=a\r\nLine1=b\r\nLine2=c\r\n\r\n"
          "[Empty]\r\ne=1\r\n");
    Ini->WriteString(QStringLiteral("Keep"), QStringLiteral("k"), QStringLiteral("1")); // the value it has
    Ini->DeleteSection(QStringLiteral("Gone"));
    Ini->EmptySection(QStringLiteral("Empty"));
    QStringList Lines{QStringLiteral("x")};
    Ini->RWStrings(QStringLiteral("Lines"), Lines, true);
    Ini->AddSection(QStringLiteral("Mine"));

    Touch(Name(), "[Keep]\r\nk=2\r\nn=1\r\n\r\n[Gone]\r\ng=2\r\n\r\n[Lines]\r\nLineCount=3\r\nLine0=a\r\nLine1=b\r\n"
                  "Line2=c\r\n\r\n[Empty]\r\ne=1\r\nf=1\r\n\r\n[Theirs]\r\nt=1\r\n");
    Ini->RWData(true);
    EXPECT_EQ(Bytes(), Bom + "\r\n[Keep]\r\nk=2\r\nn=1\r\n\r\n[Lines]\r\nLineCount=1\r\nLine0=x\r\n\r\n[Empty]\r\n\r\n"
                             "[Theirs]\r\nt=1\r\n\r\n[Mine]\r\n");
    EXPECT_TRUE(Ini->FileSaved());
}

TEST_F(IniSharedFile, ATimedSaveWaitsWhileTheReloadQuestionIsOpen)
{
    Write("[Own]\r\nValue=1\r\nOther=1\r\n");
    Register();
    Ini->PeriodicSave();
    Settings.Value = 2;
    const QByteArray Edited("[Own]\r\nValue=1\r\nOther=5\r\n");
    Touch(Name(), Edited);

    int Asked = 0;
    QByteArray WhileAsked;
    SetMsgDlgAnswerHook([&](const QString&, const QStringList&, TMessageLevel, const QStringList& Buttons) {
        ++Asked;
        InEventLoop([&] { Ini->PeriodicSave(); });
        WhileAsked = Bytes();
        return int(Buttons.indexOf(QStringLiteral("&Yes")));
    });
    InEventLoop(Activate);
    EXPECT_EQ(Asked, 1);
    EXPECT_EQ(WhileAsked, Edited);
    EXPECT_EQ(Settings.Other, 5);

    // Reloaded, the model is the file again and saves whole.
    Settings.Value = 6;
    InEventLoop([&] { Ini->PeriodicSave(); });
    EXPECT_EQ(Bytes(), Bom + "\r\n[Own]\r\nValue=6\r\nOther=5\r\n");
}

TEST_F(IniSharedFile, AnUnreadableFileIsNeverWrittenAndReportedOnce)
{
    const QByteArray Content("[Own]\r\nValue=7\r\n");
    Write(Content);
    ASSERT_TRUE(QFile::setPermissions(Name(), {}));
    {
        const TModesApply Modes;
        TMessageAnswers Answers(QStringLiteral("&Ignore"));
        Register();
        EXPECT_EQ(Settings.Value, 0); // the default
        Settings.Value = 3;
        Ini->PeriodicSave();
        Ini->PeriodicSave();
        Ini->RWData(false);
        Activate();
        Finish();
        ASSERT_EQ(Answers.Shown().size(), 1u);
        EXPECT_EQ(Answers.Shown()[0].Buttons, QStringList({QStringLiteral("&Retry"), QStringLiteral("&Ignore")}));
        EXPECT_EQ(Answers.Shown()[0].Params, QStringList{Name()});
        EXPECT_TRUE(WatchedFiles.empty());
    }
    EXPECT_FALSE(QFile::permissions(Name()) & QFileDevice::ReadOwner);
    ASSERT_TRUE(QFile::setPermissions(Name(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(Bytes(), Content);
}

TEST_F(IniSharedFile, AFailedReloadKeepsTheModelUnsaved)
{
    const QByteArray Content("[Own]\r\nValue=7\r\n");
    Write(Content);
    Register();
    Settings.Value = 8;
    ASSERT_TRUE(QFile::setPermissions(Name(), {}));
    {
        const TModesApply Modes;
        TMessageAnswers Answers(QStringLiteral("&Ignore"));
        Ini->RWData(false);
        EXPECT_EQ(Settings.Value, 8);
        EXPECT_FALSE(Ini->FileSaved());
        Ini->WriteNum(QStringLiteral("Own"), QStringLiteral("Value"), int32_t(9));
        EXPECT_EQ(Ini->ReadNum(QStringLiteral("Own"), QStringLiteral("Other"), int32_t(-1)), -1);
        EXPECT_FALSE(Ini->FileSaved());
        EXPECT_TRUE(Ini->Refused());
        Finish();
        EXPECT_EQ(Answers.Shown().size(), 1u);
    }
    ASSERT_TRUE(QFile::setPermissions(Name(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(Bytes(), Content);
}

TEST_F(IniSharedFile, NoSaveStartsWhileASavesQuestionIsOpen)
{
    const QByteArray Content("[Own]\r\nValue=1\r\n");
    Write(Content);
    Register();
    Settings.Value = 2;
    // Neither a new file beside it nor the file itself can be written.
    ASSERT_TRUE(QFile::setPermissions(Name(), QFileDevice::ReadOwner));
    ASSERT_TRUE(QFile::setPermissions(ConfigFolder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    {
        const TModesApply Modes;
        int Asked = 0;
        SetMsgDlgAnswerHook([&](const QString&, const QStringList&, TMessageLevel, const QStringList& Buttons) {
            ++Asked;
            const int32_t Writes = Settings.Writes;
            // The save timer ticks in the question's modal loop.
            InEventLoop([&] { Ini->PeriodicSave(); });
            Ini->RWData(true);
            EXPECT_EQ(Settings.Writes, Writes);
            return int(Buttons.indexOf(QStringLiteral("&Ignore")));
        });
        InEventLoop([&] { Ini->PeriodicSave(); });
        EXPECT_GE(Asked, 1);
        EXPECT_EQ(Settings.Writes, 1);
        EXPECT_FALSE(Ini->FileSaved());
        InstallUnexpectedMessageHook();
    }
    ASSERT_TRUE(QFile::setPermissions(ConfigFolder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    ASSERT_TRUE(QFile::setPermissions(Name(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(Bytes(), Content);
}
