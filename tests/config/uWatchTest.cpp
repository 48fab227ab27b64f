// Watched files: an outside change is offered for reload when the application
// becomes active again; the INI engine's own saves are not.

#include "config/uDIniFile.h"
#include "files/uWatch.h"
#include "messages/uMsgDlg.h"

#include "support/TestSupport.h"
#include "OutsideFiles.h"

#include <QtTest>

#include <gtest/gtest.h>

namespace {
// Counts the reloads of one file.
class TReloads {
public:
    // The name is recorded before the exception is thrown, so a failing reload still counts as a
    // call.
    void Changed(const QString& FileName)
    {
        Files += FileName;
        if (Fail)
            throw EConvertError(QStringLiteral("cannot reload"));
    }
    TWatchFileChangedEx Procedure() { return TWatchFileChangedEx(this, &TReloads::Changed); }
    QStringList Files;
    bool Fail = false;
};

class TSetting {
public:
    void RWOptions(bool Save) { Ini->RWNum(QStringLiteral("S"), QStringLiteral("k"), Value, Save); }
    TDIniFile* Ini = nullptr;
    int32_t Value = 0;
};

class Watch : public testing::Test {
protected:
    // The watch list is global and its records may point to objects of the test body that has just
    // ended. Emptying it keeps them from being called in the next test.
    ~Watch() override { WatchedFiles.clear(); }
    QString File(const char* Name) const { return Folder.File(QString::fromLatin1(Name)); }
    TTestFolder Folder;
    TTempFolderGuard Temp{Folder.Path()};
};
} // namespace

TEST_F(Watch, AnOutsideChangeIsAskedOnceAndYesReadsTheSettingsAgain)
{
    TDIniFile Ini(File("Test.ini"));
    TSetting Setting;
    // Has to be set before registering, because RegisterRW calls RWOptions at once and that uses
    // the pointer.
    Setting.Ini = &Ini;
    Ini.RegisterRW(TRWOptions(&Setting, &TSetting::RWOptions));
    Setting.Value = 1;
    Ini.PeriodicSave(); // saves and watches the file from now on
    ASSERT_EQ(WatchedFiles.size(), 1u);

    TMessageAnswers Answers(QStringLiteral("&Yes"));
    // Nothing outside has touched the file since the engine saved it, so becoming active raises no
    // question.
    Activate();
    EXPECT_TRUE(Answers.Shown().empty());

    // The file now says 2 while the setting still holds 1, so a value of 2 later on can come only
    // from the reload.
    Touch(File("Test.ini"), "[S]\r\nk=2\r\n");
    Activate();
    ASSERT_EQ(Answers.Shown().size(), 1u);
    const auto& Question = Answers.Shown()[0];
    EXPECT_EQ(Question.Level, mlConfirmation);
    // The middle of the text holds a time that differs from run to run, so just its beginning and
    // end are compared.
    EXPECT_TRUE(Question.Text.startsWith(File("Test.ini") + QStringLiteral("\nhas been modified "))) << qPrintable(Question.Text);
    EXPECT_TRUE(Question.Text.endsWith(QStringLiteral(" outside of the application\nReload it?")));
    EXPECT_EQ(Question.Buttons, QStringList({QStringLiteral("&Yes"), QStringLiteral("Yes to &All"),
                                             QStringLiteral("&No"), QStringLiteral("N&o to All")}));
    EXPECT_EQ(Setting.Value, 2);

    // The change already answered is remembered, so a second activation without a new one stays
    // silent.
    Activate();
    EXPECT_EQ(Answers.Shown().size(), 1u);

    // The engine's own save, however late its time, raises no question.
    Setting.Value = 3;
    Ini.PeriodicSave();
    Activate();
    EXPECT_EQ(Answers.Shown().size(), 1u);
    EXPECT_EQ(Folder.Read(QStringLiteral("Test.ini")), QByteArray("\xEF\xBB\xBF\r\n[S]\r\nk=3\r\n"));
    Ini.UnregisterRW(TRWOptions(&Setting, &TSetting::RWOptions));
}

TEST_F(Watch, TheSaveTimerSavesAndWatches)
{
    TDIniFile Ini(File("Timed.ini"));
    // Gives the timer something to save.
    Ini.WriteString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v"));
    Ini.SetSaveInterval(10);
    // Waiting runs the event loop, without which the timer could not fire. Both conditions are
    // needed, as the file may exist before its watch has been added.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(File("Timed.ini")) && WatchedFiles.size() == 1; }));
    EXPECT_TRUE(Ini.FileSaved());
    EXPECT_EQ(WatchedFiles[0].FileName, File("Timed.ini"));
}

TEST_F(Watch, NoAnswerIgnoresTheChangeForGood)
{
    TReloads Reloads;
    Touch(File("a.txt"), "1");
    // The state of the file is taken when the watch is added, so the content written just before
    // does not count as a change.
    WatchAddFile(File("a.txt"), Reloads.Procedure());
    TMessageAnswers Answers(QStringLiteral("&No"));
    Touch(File("a.txt"), "2");
    // Two activations give one question: answering No also accepts the new time as seen.
    Activate();
    Activate();
    EXPECT_EQ(Answers.Shown().size(), 1u);
    EXPECT_TRUE(Reloads.Files.isEmpty());
}

TEST_F(Watch, YesToAllReloadsEveryChangedFileAndNoToAllLeavesTheRest)
{
    TReloads Reloads;
    for (const char* Name : {"a.txt", "b.txt"}) {
        Touch(File(Name), "1");
        WatchAddFile(File(Name), Reloads.Procedure());
    }
    // The answer given for a.txt covers b.txt as well, so there is one question but two reloads,
    // in the order in which the watches were added.
    TMessageAnswers Answers(QStringLiteral("Yes to &All"));
    Touch(File("a.txt"), "2");
    Touch(File("b.txt"), "2");
    Activate();
    EXPECT_EQ(Answers.Shown().size(), 1u);
    EXPECT_EQ(Reloads.Files, QStringList({File("a.txt"), File("b.txt")}));

    Reloads.Files.clear();
    // a.txt is asked about and marked as seen, then the pass ends before b.txt is examined. That
    // makes two questions in total and no reload.
    Answers.Answer(QStringLiteral("N&o to All"));
    Touch(File("a.txt"), "3");
    Touch(File("b.txt"), "3");
    Activate();
    EXPECT_EQ(Answers.Shown().size(), 2u);
    EXPECT_TRUE(Reloads.Files.isEmpty());

    Answers.Answer(QStringLiteral("&Yes"));
    Activate(); // b keeps its old time and is asked now
    ASSERT_EQ(Answers.Shown().size(), 3u);
    EXPECT_TRUE(Answers.Shown()[2].Text.startsWith(File("b.txt")));
    EXPECT_EQ(Reloads.Files, QStringList{File("b.txt")});
}

TEST_F(Watch, AFileCreatedLaterIsFirstRememberedSilently)
{
    TReloads Reloads;
    // The file does not exist yet, so there is no time to compare with. Its first appearance
    // merely records one, and the change after that is the first to be asked about.
    WatchAddFile(File("late.txt"), Reloads.Procedure());
    TMessageAnswers Answers(QStringLiteral("&Yes"));
    Activate();
    Touch(File("late.txt"), "1");
    Activate();
    EXPECT_TRUE(Answers.Shown().empty());
    Touch(File("late.txt"), "2");
    Activate();
    EXPECT_EQ(Answers.Shown().size(), 1u);
    EXPECT_EQ(Reloads.Files.size(), 1);

    // A file that vanished is skipped without a word.
    QFile::remove(File("late.txt"));
    Activate();
    EXPECT_EQ(Answers.Shown().size(), 1u);
}

TEST_F(Watch, AFailingReloadIsLoggedAndThePassGoesOn)
{
    const TTestMainLog Log;
    TReloads Failing, Working;
    // The failing file comes first in the list, so a reload of b.txt proves that the pass went on
    // after the exception.
    Failing.Fail = true;
    Touch(File("a.txt"), "1");
    Touch(File("b.txt"), "1");
    WatchAddFile(File("a.txt"), Failing.Procedure());
    WatchAddFile(File("b.txt"), Working.Procedure());
    TMessageAnswers Answers(QStringLiteral("Yes to &All"));
    Touch(File("a.txt"), "2");
    Touch(File("b.txt"), "2");
    // The exception of the reload is caught inside the pass and ends up in the log, marked with F,
    // instead of reaching the code that handles activation.
    EXPECT_NO_THROW(Activate());
    EXPECT_EQ(Failing.Files.size(), 1);
    EXPECT_EQ(Working.Files.size(), 1);
    EXPECT_TRUE(Log.Entries().contains(QStringLiteral("F\tcannot reload"))) << qPrintable(Log.Entries().join(u'\n'));
}

TEST_F(Watch, ActivationsDuringAQuestionAddOnePassAndNeverNest)
{
    TReloads Reloads;
    Touch(File("a.txt"), "1");
    Touch(File("b.txt"), "1");
    WatchAddFile(File("a.txt"), Reloads.Procedure());
    WatchAddFile(File("b.txt"), Reloads.Procedure());
    // Open counts the questions running at this moment and MostOpen keeps the peak. A nested
    // question would raise it to 2.
    int Open = 0, MostOpen = 0;
    QStringList Asked;
    SetMsgDlgAnswerHook([&](const QString& Text, const QStringList&, TMessageLevel, const QStringList& Buttons) {
        MostOpen = std::max(MostOpen, ++Open);
        Asked += Text.section(u'\n', 0, 0);
        // Limited to the first question, as the second one would otherwise change a.txt again and
        // ask for yet another pass.
        if (Asked.size() == 1) {
            // The user switches away and back while the question is open, and
            // meanwhile a file already checked in this pass changes.
            Touch(File("a.txt"), "3");
            Activate();
            Activate();
        }
        --Open;
        return int(Buttons.indexOf(QStringLiteral("&Yes")));
    });
    // Only b.txt differs at the start, so a.txt has already been passed over when the question
    // opens. The two activations inside it merge into one further pass, which then finds a.txt
    // changed.
    Touch(File("b.txt"), "2");
    Activate();
    // The hook refers to local variables and has to be removed before they go out of scope.
    SetMsgDlgAnswerHook(nullptr);
    EXPECT_EQ(MostOpen, 1);
    EXPECT_EQ(Asked, QStringList({File("b.txt"), File("a.txt")}));
    EXPECT_EQ(Reloads.Files, Asked);
}

// The question runs an event loop, in which handlers may add or remove
// watches: every record present at the start is still examined once, and
// an owner that stopped watching is not called.
TEST_F(Watch, WatchesAddedOrRemovedDuringTheQuestion)
{
    // During runs inside the first question, which is about a.txt. Asked and Reloaded list the
    // expected names without their folder.
    struct TCase {
        const char* Name;
        std::function<void(TReloads& A)> During;
        QStringList Asked;
        QStringList Reloaded;
    } const Cases[] = {
        {"the asked one removed", [&](TReloads& A) { WatchRemoveFile(File("a.txt"), A.Procedure()); },
         {"a.txt", "b.txt", "c.txt"}, {"b.txt", "c.txt"}},
        {"a later one removed", [&](TReloads&) { WatchRemoveFile(File("b.txt")); }, {"a.txt", "c.txt"},
         {"a.txt", "c.txt"}},
        {"many added", [&](TReloads& A) {
             // Growing the list this much may move its records in memory while the pass is working
             // on them. The new records are not examined in the same pass, so a.txt is asked about
             // once.
             for (int i = 0; i < 100; ++i)
                 WatchAddFile(File("a.txt"), A.Procedure());
         },
         {"a.txt", "b.txt", "c.txt"}, {"a.txt", "b.txt", "c.txt"}},
        // As the INI engine does around its own save.
        {"the asked one removed and added again", [&](TReloads& A) {
             // The new record has the same file and procedure, so the owner still counts as
             // watching and gets its reload.
             WatchRemoveFile(File("a.txt"), A.Procedure());
             WatchAddFile(File("a.txt"), A.Procedure());
         },
         {"a.txt", "b.txt", "c.txt"}, {"a.txt", "b.txt", "c.txt"}},
    };
    for (const TCase& Case : Cases) {
        // Records of the previous turn point to owners that were destroyed at its end.
        WatchedFiles.clear();
        TReloads Reloads, A;
        for (const char* Name : {"a.txt", "b.txt", "c.txt"}) {
            Touch(File(Name), "1");
            // a.txt gets an owner of its own, so that a case can remove or add exactly its watch.
            // The comparison is by text, not by pointer.
            WatchAddFile(File(Name), Name == QLatin1String("a.txt") ? A.Procedure() : Reloads.Procedure());
        }
        for (const char* Name : {"a.txt", "b.txt", "c.txt"})
            Touch(File(Name), "2");
        QStringList Asked;
        SetMsgDlgAnswerHook([&](const QString& Text, const QStringList&, TMessageLevel, const QStringList& Buttons) {
            // The first line of the question is the full file name. The folder path includes its
            // final separator, so cutting its length leaves the bare name.
            Asked += Text.section(u'\n', 0, 0).mid(Folder.Path().size());
            if (Asked.size() == 1)
                Case.During(A);
            return int(Buttons.indexOf(QStringLiteral("&Yes")));
        });
        Activate();
        SetMsgDlgAnswerHook(nullptr);
        QStringList Reloaded;
        // The reloads of A come first, which matches the order of the pass because a.txt was added
        // first.
        for (const QString& Name : A.Files + Reloads.Files)
            Reloaded += Name.mid(Folder.Path().size());
        EXPECT_EQ(Asked, Case.Asked) << Case.Name;
        EXPECT_EQ(Reloaded, Case.Reloaded) << Case.Name;
    }
}

TEST_F(Watch, RemovingTakesTheFirstRecordOfTheSameFile)
{
    TReloads First, Second;
    Touch(File("a.txt"), "1");
    WatchAddFile(File("a.txt"), First.Procedure());
    WatchAddFile(File("a.txt"), Second.Procedure());
    // With a procedure given, the record has to match it too, so Second goes although First stands
    // before it.
    WatchRemoveFile(File("a.txt"), Second.Procedure());
    ASSERT_EQ(WatchedFiles.size(), 1u);
    EXPECT_EQ(WatchedFiles[0].OnChangeEx, First.Procedure());
    // Without a procedure the file alone decides, and the different spelling with "./" still leads
    // to the same file.
    WatchRemoveFile(Folder.Path() + QStringLiteral("./a.txt"));
    EXPECT_TRUE(WatchedFiles.empty());
    // Removing a file that is no longer watched does nothing.
    WatchRemoveFile(File("a.txt"));
}
