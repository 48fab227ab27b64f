// The version check against a local web server scripted per case.

#include "files/uFiles.h"
#include "lang/uDictionary.h"
#include "messages/uMsgDlg.h"
#include "messages/uNewThread.h"
#include "platform/uPosixPath.h"
#include "shell/uCommon.h"
#include "shell/uWebUpdate.h"
#include "support/LangTestSupport.h"
#include "support/TestSupport.h"

#include "ScriptedHttpServer.h"
#include "UrlCapture.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>

namespace {

// Messages are compared as this unfilled template plus their parameters: %1 is the reason, %2 the
// address of version.txt.
const QString CanNotReceive = QStringLiteral("%1, can not receive project version from %2!");

// A server that answers version.txt with Text.
TScriptedHttpServer::TScript Serve(const QByteArray& Text)
{
    // Text is captured by value, since the script runs on a later request, when the argument may
    // be gone.
    return [Text](QTcpSocket* Socket, const QString&) { TScriptedHttpServer::Answer(Socket, 200, Text); };
}

// Gives each test a scripted server, a temporary folder of its own and message answers, so a check
// runs from the request to the message without a user. The settings the checks read are globals,
// which is why SetUp copies CommonParams and TearDown puts them back.
class WebUpdateTest : public testing::Test {
protected:
    void SetUp() override
    {
        ResetMessageQueue();
        SetDownloadDeadline(5000);
        std::copy(std::begin(CommonParams), std::end(CommonParams), SavedParams);
    }
    void TearDown() override
    {
        SetDownloadDeadline(10000);
        std::copy(std::begin(SavedParams), std::end(SavedParams), CommonParams);
        // Runs while the guard member still holds TempFolder at the test's folder, so every test
        // of this fixture also proves that its downloads were cleaned up.
        EXPECT_EQ(QDir(TempFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList())
            << "nothing is left in the temporary folder";
    }

    // The last field is the name the archive's address is made from, as in Tarvin.zip. The default
    // version equals the one that most scripts here publish.
    TUpdateSource Source(const QString& Version = QStringLiteral("1.2.0.0")) const
    {
        return {Server.Web(), Version, QStringLiteral("Tarvin")};
    }

    // Must stand before Temp, which takes its path from it; in the reverse order of destruction
    // the folder then outlives the guard.
    TTestFolder Folder;
    TTempFolderGuard Temp{Folder.Path()};
    TScriptedHttpServer Server;
    TMessageAnswers Answers{QStringLiteral("&No")};
    TParam SavedParams[GlobalOptionCount];
    TValueAt<double> KeptLastUpdate{LastUpdate};
    // The network module is loaded from beside the program, as the program does.
    TFolderAt Work{WorkFolder, FolderOf(ProgramPath())};
};

// One published text against one local version. Text is the untranslated template, with its values
// apart in Params.
struct TVersionCase {
    const char* WebText;
    const char* Local;
    bool Interactive;
    TMessageLevel Level; // mlNone: nothing is shown
    const char* Text;
    QStringList Params;
};

TEST_F(WebUpdateTest, ComparesThePublishedVersionWithTheRunningOne)
{
    const TVersionCase Cases[] = {
        {"1.2.0.0", "1.2.0.0", false, mlNone, "", {}},
        {"1.2.0.0", "1.2.0.0", true, mlInformation, "You are using the latest version %1.", {"1.2.0.0"}},
        // The text as read, line break included, still compares equal.
        {"1.2\r\n", "1.2.0.0", true, mlInformation, "You are using the latest version %1.", {"1.2.0.0"}},
        {"\xEF\xBB\xBF" "1.2.0.0", "1.2.0.0", true, mlInformation, "You are using the latest version %1.",
         {"1.2.0.0"}},
        {"1.1.9.9", "1.2.0.0", false, mlWarning, "You are using newer version %1 that version %2 on the web!",
         {"1.2.0.0", "1.1.9.9"}},
    };
    for (const TVersionCase& Case : Cases) {
        SCOPED_TRACE(Case.WebText);
        // Made anew for each case, so it holds this case's messages only.
        TMessageAnswers Shown;
        Server.Script = Serve(Case.WebText);
        CheckForUpdate(Case.Interactive, Source(QString::fromLatin1(Case.Local)));
        if (Case.Level == mlNone) {
            EXPECT_TRUE(Shown.Shown().empty());
            continue;
        }
        ASSERT_EQ(Shown.Shown().size(), 1u);
        EXPECT_EQ(Shown.Shown()[0].Level, Case.Level);
        EXPECT_EQ(Shown.Shown()[0].Text, QString::fromLatin1(Case.Text));
        EXPECT_EQ(Shown.Shown()[0].Params, Case.Params);
    }
    // One request per case, those that show nothing included.
    EXPECT_EQ(Server.Paths(), QStringList(std::size(Cases), QStringLiteral("/version.txt")));
    // Asks for an uncompressed answer, so the bytes received are the version text itself.
    EXPECT_TRUE(Server.LastHeaders().contains("accept-encoding: identity"));
}

// The menu runs the check on a worker thread; the question comes to the GUI
// thread and Yes hands the archive's address to the browser.
TEST_F(WebUpdateTest, NewerVersionOffersTheArchiveForDownload)
{
    TUrlCapture Browser(QStringLiteral("http"));
    Server.Script = Serve("1.3");
    // No comes first, so the single address found at the end also proves that No opened nothing.
    for (const QString& Answer : {QStringLiteral("&No"), QStringLiteral("&Yes")}) {
        SCOPED_TRACE(Answer.toStdString());
        TMessageAnswers Shown(Answer);
        // Written by the worker and read by the GUI thread, hence atomic.
        std::atomic<bool> Done = false;
        RunInNewThread([&](QThread*) {
            CheckForUpdate(true, Source(QStringLiteral("1.2.5.7")));
            Done = true;
        });
        // The GUI thread has to go on handling events here: the question is shown on it, and the
        // worker can't finish before the answer.
        ASSERT_TRUE(RunUntil([&] { return Done.load(); }));
        ASSERT_EQ(Shown.Shown().size(), 1u);
        EXPECT_EQ(Shown.Shown()[0].Level, mlConfirmation);
        EXPECT_EQ(Shown.Shown()[0].Text,
                  "New version %1 is available. Your version is %2. Do you want to download it?");
        EXPECT_EQ(Shown.Shown()[0].Params, QStringList({"1.3", "1.2.5.7"}));
        EXPECT_EQ(Shown.Shown()[0].Buttons, QStringList({"&Yes", "&No"}));
    }
    // The address may reach the capture only after the check has ended, so it is waited for.
    ASSERT_TRUE(RunUntil([&] { return !Browser.Opened().isEmpty(); }));
    EXPECT_EQ(Browser.Opened(), QStringList(Server.Web() + QStringLiteral("Tarvin.zip")));
}

TEST_F(WebUpdateTest, FollowsARedirection)
{
    // The Location is a path without a host, so it has to be resolved against the address first
    // asked.
    Server.Script = [](QTcpSocket* Socket, const QString& Path) {
        if (Path == QStringLiteral("/version.txt"))
            TScriptedHttpServer::Answer(Socket, 302, {}, "Location: /moved/version.txt\r\n");
        else
            TScriptedHttpServer::Answer(Socket, 200, "1.2.0.0");
    };
    EXPECT_EQ(GetWebVersion(Server.Web()), "1.2.0.0");
    EXPECT_EQ(Server.Paths(), QStringList({"/version.txt", "/moved/version.txt"}));
}

// A script, the reason it must lead to and the number of requests it may cost. More than one
// request is expected only where redirections are followed.
struct TFailureCase {
    const char* Name;
    TScriptedHttpServer::TScript Script;
    const char* Reason; // part of the reason given to the user
    qsizetype Requests = 1;
    // Short only where the deadline is what ends the download; a busy machine
    // may take longer than that for the other cases.
    int DeadlineMs = 10000;
};

// Every failure ends in the one warning that names the reason and the address.
TEST_F(WebUpdateTest, FailuresEndInOneWarning)
{
    // Status 203 is a success by its class and carries 9.9, which would pass for a newer version;
    // only 200 is accepted. The 10 MB body is all digits, so its size and not its content is what
    // gets it refused.
    const TFailureCase Cases[] = {
        {"not found", [](QTcpSocket* S, const QString&) { TScriptedHttpServer::Answer(S, 404, "gone"); },
         "Not Found"},
        {"status other than 200", [](QTcpSocket* S, const QString&) { TScriptedHttpServer::Answer(S, 203, "9.9"); },
         "The server answered with status '203'."},
        {"garbage", Serve("<html><body>Welcome to the hotel network</body></html>"),
         "The answer holds no version number."},
        {"empty", Serve(""), "The answer holds no version number."},
        {"10 MB body", Serve(QByteArray(10 * 1024 * 1024, '1')), "The answer is larger than 64 KiB."},
        // Cut after five redirections.
        {"redirect loop",
         [](QTcpSocket* S, const QString& Path) {
             // The two addresses point at each other. The first request and five followed
             // redirections make the six requests expected.
             TScriptedHttpServer::Answer(S, 302, {},
                                         Path == QStringLiteral("/version.txt") ? "Location: /v.txt\r\n"
                                                                                : "Location: /version.txt\r\n");
         },
         "Too many redirections.", 6},
        {"redirect to a local file",
         [](QTcpSocket* S, const QString&) {
             // Refused before anything is opened: the server sees the one request and the reason
             // names the target.
             TScriptedHttpServer::Answer(S, 302, {}, "Location: file:///etc/hostname\r\n");
         },
         "Redirection to 'file:///etc/hostname' refused."},
        // One byte a second for ever: only the deadline ends it.
        {"trickle",
         [](QTcpSocket* S, const QString&) {
             // Promises 1000 bytes and sends one, so the download stays open. The 300 ms deadline
             // passes even before the first drip at 1000 ms.
             S->write("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n1");
             // A child of the socket, so the dripping ends when the socket is deleted.
             auto* Drip = new QTimer(S);
             QObject::connect(Drip, &QTimer::timeout, S, [S] { S->write("."); });
             Drip->start(1000);
         },
         "The download did not end in time.", 1, 300},
    };
    for (const TFailureCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // Replaces the deadline from SetUp for this case.
        SetDownloadDeadline(Case.DeadlineMs);
        TMessageAnswers Shown;
        Server.Script = Case.Script;
        // The server's list of paths grows over all cases, so only the difference belongs to this
        // one.
        const qsizetype RequestsBefore = Server.Paths().size();
        CheckForUpdate(true, Source());
        EXPECT_EQ(Server.Paths().size() - RequestsBefore, Case.Requests);
        ASSERT_EQ(Shown.Shown().size(), 1u);
        EXPECT_EQ(Shown.Shown()[0].Level, mlWarning);
        EXPECT_EQ(Shown.Shown()[0].Text, CanNotReceive);
        // The size is asserted because both elements are read by index below.
        ASSERT_EQ(Shown.Shown()[0].Params.size(), 2);
        EXPECT_TRUE(Shown.Shown()[0].Params[0].contains(QString::fromLatin1(Case.Reason)))
            << Shown.Shown()[0].Params[0].toStdString();
        EXPECT_EQ(Shown.Shown()[0].Params[1], Server.Web() + QStringLiteral("version.txt"));
        // Checked after each case as well as in TearDown, so a leftover is reported under the case
        // that made it.
        EXPECT_TRUE(QDir(TempFolder).isEmpty());
    }
}

TEST_F(WebUpdateTest, NoServerEndsInTheWarning)
{
    QString Web;
    {
        // Lives just long enough to get a real address. After the block nothing listens there, and
        // the connection is refused at once instead of running into the deadline.
        TScriptedHttpServer Gone;
        Web = Gone.Web();
    }
    TMessageAnswers Shown;
    // A question mark stands for the version when none could be read.
    EXPECT_EQ(GetWebVersion(Web), "?");
    ASSERT_EQ(Shown.Shown().size(), 1u);
    EXPECT_EQ(Shown.Shown()[0].Params, QStringList({"Connection refused", Web + QStringLiteral("version.txt")}));
}

// A module that is missing, is no library or lacks the entry point of this
// build ends the check in its warning, without a request.
TEST_F(WebUpdateTest, ModuleThatCanNotBeLoadedEndsInTheWarning)
{
    // An empty folder to take the program's place, where the module is looked for.
    TTestFolder Program;
    const QString Module = Program.File(QStringLiteral("libTarvinNetwork.so"));
    // The cases build on each other: the first needs the empty folder, the second puts a text file
    // there, and the third removes it, as a link can't be made over an existing file. ReplaceParam
    // puts its values in quotes, so for the loader's message the closing quote is chopped off and
    // the expected text can match as a beginning.
    const struct {
        const char* Name;
        std::function<void()> Place;
        QString Reason; // the start of the reason given
    } Cases[] = {
        {"missing", [] {}, ReplaceParam(QStringLiteral("The network module %1 is missing."), {Module})},
        {"not a library",
         [&] {
             QFile File(Module);
             ASSERT_TRUE(File.open(QIODevice::WriteOnly));
             File.write("not a library");
         },
         ReplaceParam(QStringLiteral("The network module %1 can't be loaded: %2"), {Module, QStringLiteral("Cannot")})
             .chopped(1)},
        // A library already in the process, so loading it runs nothing new.
        {"no entry point",
         [&] {
             QFile::remove(Module);
             ASSERT_TRUE(QFile::link(QLibraryInfo::path(QLibraryInfo::LibrariesPath) + QStringLiteral("/libQt6Core.so.6"),
                                     Module));
         },
         ReplaceParam(QStringLiteral("The network module %1 has no entry point %2."), {Module, "TarvinHttpGet1"})},
    };
    WorkFolder = Program.Path();
    // The server would give a good answer, so the empty list of paths at the end shows that the
    // check stopped at the module.
    Server.Script = Serve("1.2.0.0");
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Case.Place();
        TMessageAnswers Shown;
        EXPECT_EQ(GetWebVersion(Server.Web()), "?");
        ASSERT_EQ(Shown.Shown().size(), 1u);
        EXPECT_EQ(Shown.Shown()[0].Text, CanNotReceive);
        const QString Reason = Shown.Shown()[0].Params.value(0);
        // Only the beginning is compared, because the rest of a loader's message depends on the
        // system.
        EXPECT_TRUE(Reason.startsWith(Case.Reason)) << Reason.toStdString();
    }
    EXPECT_TRUE(Server.Paths().isEmpty());
}

// A step up from http to https is fine, a step down is not, and any target that is neither is
// refused whatever the start. Another host is no obstacle.
TEST(RedirectPolicy, NeverLeadsFromHttpsToHttp)
{
    const struct {
        const char* From;
        const char* To;
        bool Allowed;
    } Cases[] = {
        {"http://a/v.txt", "http://b/v.txt", true},
        {"http://a/v.txt", "https://b/v.txt", true},
        {"https://a/v.txt", "https://b/v.txt", true},
        {"https://a/v.txt", "http://a/v.txt", false},
        {"http://a/v.txt", "file:///etc/passwd", false},
        {"https://a/v.txt", "ftp://a/v.txt", false},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(RedirectAllowed(QUrl(QString::fromLatin1(Case.From)), QUrl(QString::fromLatin1(Case.To))),
                  Case.Allowed)
            << Case.From << " -> " << Case.To;
}

TEST_F(WebUpdateTest, QuietCheckRunsWhenItsPeriodHasPassed)
{
    // Times are counted in days, here with half a day as the fraction.
    constexpr double Now = 45000.5;
    CommonParams[goCheckForUpdateDaysPeriod].Num = 14;
    // With a period of 14 days, a check 14 days old is not yet due and one 15 days old is. A
    // LastUpdate of 0 lies 45000 days back and so is due at once, and with the automatic check off
    // nothing is due.
    const struct {
        int32_t Automatic;
        double LastUpdate;
        bool Due;
    } Cases[] = {{1, Now - 13, false}, {1, Now - 14, false}, {1, Now - 15, true}, {1, 0, true}, {0, Now - 15, false}};
    for (const auto& Case : Cases) {
        CommonParams[goAutomaticallyCheckForUpdate].Num = Case.Automatic;
        LastUpdate = Case.LastUpdate;
        EXPECT_EQ(UpdateCheckDue(Now), Case.Due) << Case.Automatic << ' ' << Now - Case.LastUpdate;
    }

    // A failing check counts as done too.
    Server.Script = [](QTcpSocket* S, const QString&) { TScriptedHttpServer::Answer(S, 404, {}); };
    CommonParams[goAutomaticallyCheckForUpdate].Num = 1;
    LastUpdate = Now - 15;
    TMessageAnswers Shown;
    // The check runs and fails with 404, yet LastUpdate moves to Now, so a server that is down is
    // not asked again at every start.
    EXPECT_TRUE(CheckForUpdateWhenDue(Now, Source()));
    EXPECT_EQ(LastUpdate, Now);
    // Unlike an up-to-date version, a failure is shown by the quiet check too.
    EXPECT_EQ(Shown.Shown().size(), 1u);
    // One day later is within the period: no check runs, LastUpdate stays, and the server has
    // still seen one request.
    EXPECT_FALSE(CheckForUpdateWhenDue(Now + 1, Source()));
    EXPECT_EQ(LastUpdate, Now);
    EXPECT_EQ(Server.Paths().size(), 1);
}

// A text without a translation is taken to come back unchanged, so a result equal to the English
// text counts as missing. The texts must match those in the program letter for letter,
// placeholders included.
TEST(WebUpdateTexts, AreInTheShippedDictionaries)
{
    const TShippedLanguages Languages;
    TDictionary Dict;
    const char* const Texts[] = {"%1, can not receive project version from %2!",
                                 "You are using newer version %1 that version %2 on the web!",
                                 "New version %1 is available. Your version is %2. Do you want to download it?",
                                 "You are using the latest version %1.", "The download did not end in time.",
                                 "The answer is larger than 64 KiB.", "Too many redirections.",
                                 "Redirection to %1 refused.", "The server answered with status %1.",
                                 "The answer holds no version number.", "The desktop can not open it.",
                                 "The network module %1 is missing.", "The network module %1 can't be loaded: %2",
                                 "The network module %1 has no entry point %2."};
    for (const char* Language : {"Czech", "German"}) {
        // Asserted, because without the language chosen the comparisons below would say nothing
        // about its dictionary.
        ASSERT_EQ(Dict.ChooseLanguage(QString::fromLatin1(Language)), Language);
        for (const char* Text : Texts)
            EXPECT_NE(Dict.Translate(QString::fromUtf8(Text)), QString::fromUtf8(Text)) << Language << ": " << Text;
    }
}

} // namespace
