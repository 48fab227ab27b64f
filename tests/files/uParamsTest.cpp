/*
 * Tests how a command line is turned into calls of registered handlers, and what is shown for
 * words that no handler takes. Registration lives outside the fixture, so parameters are freed
 * around each test. A test registers its names first, in an order that matters for matching, then
 * passes a whole command line to ReadCommandLine. Handlers append to Calls and messages collect in
 * a TMessageAnswers object, so expectations compare two separate lists.
 */
#include "controls/uDForm.h"
#include "files/uFiles.h"
#include "files/uParams.h"
#include "lang/uDictionary.h"
#include "messages/uMsg.h"
#include "shell/uCommon.h"
#include "support/LangTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Records every handler call as "Name:Value" and every message shown.
class ParamsTest : public testing::Test {
protected:
    // Freed here as well, so that a test starts with no parameters whatever ran before it.
    void SetUp() override { FreeParams(); }
    // The handlers capture the fixture's this pointer, so they must not stay registered once the
    // fixture is gone.
    void TearDown() override { FreeParams(); }

    // Name is captured by value because the handler runs later, from ReadCommandLine, when the
    // caller's string may no longer exist.
    void Register(const QString& Name)
    {
        RegisterParam(Name, Name + QStringLiteral(" description"),
                      [this, Name](const QString& Value) { Calls += Name + u':' + Value; });
    }
    // The parameters of this program, in the order they come at start.
    void RegisterProgramParams()
    {
        RegisterLogParam([this](const QString& Value) { Calls += QStringLiteral("Log:") + Value; });
        for (const char* Name : {"Help", "Minimized", "Exit"})
            Register(QString::fromLatin1(Name));
    }
    // Turns each warning into "text | parameters", with several parameters joined by commas and
    // the text's %1 left unfilled. Messages of other levels are left out.
    QStringList Warnings() const
    {
        QStringList Result;
        for (const auto& Shown : Answers.Shown())
            if (Shown.Level == mlWarning)
                Result += Shown.Text + QStringLiteral(" | ") + Shown.Params.join(u',');
        return Result;
    }

    QStringList Calls;
    TMessageAnswers Answers;
};

// Calls and IllegalParams are compared as whole lists, so order and repeats count; two empty lists
// mean the line must pass silently.
struct TCommandLineCase {
    const char* CommandLine;
    QStringList Calls;
    QStringList IllegalParams;
};

TEST_F(ParamsTest, CommandLineCallsTheNamedHandlers)
{
    // The first word is the program's path and is skipped, quoted or not. One leading "-" or "/"
    // is optional and is dropped, so "--Help" is reported as "-Help". What follows the matched
    // name is the value, without "=" and quotes: "-logDebug" and "-Log=Debug" both give "Debug",
    // and "-Exits" gives Exit the value "s". A lone "x", "-", "/" or an empty pair of quotes is
    // neither handled nor reported, while "Exi" is reported because a shortened name does not
    // match.
    const TCommandLineCase Cases[] = {
        {"Tarvin", {}, {}},
        {"\"/opt/my apps/Tarvin\"", {}, {}},
        {"\"/opt/my apps/Tarvin\" -Help", {"Help:"}, {}},
        {"Tarvin -Help /help Help -help=x", {"Help:", "Help:", "Help:", "Help:x"}, {}},
        {"Tarvin -Log=Debug -logDebug -Log=\"Debug\" -LOG", {"Log:Debug", "Log:Debug", "Log:Debug", "Log:"}, {}},
        {"Tarvin -Log=\"a b\" \"-Log=c d\"", {"Log:a b", "Log:c d"}, {}},
        {"Tarvin -Minimizedxyz -Exits", {"Minimized:xyz", "Exit:s"}, {}},
        {"Tarvin   -Exit    -Help  ", {"Exit:", "Help:"}, {}},
        {"Tarvin x - / \"\"", {}, {}},
        {"Tarvin -Unknown Unknown /Exi", {}, {"Unknown", "Unknown", "Exi"}},
        {"Tarvin -Unknown -Exit", {"Exit:"}, {"Unknown"}},
        {"Tarvin --Help", {}, {"-Help"}},
    };
    RegisterProgramParams();
    for (const TCommandLineCase& Case : Cases) {
        Calls.clear();
        // Made anew for each case, before the line is read, so that messages of an earlier case
        // are not counted again.
        TMessageAnswers CaseAnswers;
        ReadCommandLine(QString::fromLatin1(Case.CommandLine));
        QStringList Illegal;
        for (const auto& Shown : CaseAnswers.Shown()) {
            EXPECT_EQ(Shown.Text, "Illegal %1 command line parameter.");
            Illegal += Shown.Params;
        }
        EXPECT_EQ(Calls, Case.Calls) << Case.CommandLine;
        EXPECT_EQ(Illegal, Case.IllegalParams) << Case.CommandLine;
    }
}

TEST_F(ParamsTest, FirstRegisteredPrefixWinsAndOnlyLettersAToZIgnoreCase)
{
    Register(QStringLiteral("Log"));
    Register(QStringLiteral("Logo"));
    Register(QStringLiteral("Über"));
    Register(QStringLiteral("Two Words"));
    // "-Logo" goes to Log with the value "o", because Log was registered before Logo. "-über"
    // fails since ü and Ü count as different, yet "-ÜBER=1" matches: only B, E and R differ in
    // case. "-twowords=2" shows that the space in a registered name need not be typed.
    ReadCommandLine(QStringLiteral("p -Logo -über -ÜBER=1 -twowords=2"));
    EXPECT_EQ(Calls, QStringList({"Log:o", "Über:1", "Two Words:2"}));
    EXPECT_EQ(Warnings(), QStringList({"Illegal %1 command line parameter. | über"}));
}

TEST_F(ParamsTest, CatchAllsTakeExistingFilesAndNumbersButNeverSwitches)
{
    TTestFolder Folder;
    Folder.Write(QStringLiteral("list.txt"), "x");
    {
        const TFolderAt Work(WorkFolder, Folder.Path());
        // The command line puts file names straight after the variable, so the path has to end
        // with its own separator.
        qputenv("TARVIN_PARAMS_TEST", Folder.Path().toLocal8Bit());
        Register(QStringLiteral("--file"));
        // Relative names are found in the program's folder, not the current
        // one; environment variables are expanded, but the handler gets the
        // name as typed.
        ReadCommandLine(QStringLiteral("p list.txt missing.txt %TARVIN_PARAMS_TEST%list.txt "
                                       "%TARVIN_PARAMS_TEST%gone.txt -list.txt --file"));
    }
    // The environment belongs to the whole process and would otherwise carry over into later
    // tests.
    qunsetenv("TARVIN_PARAMS_TEST");
    EXPECT_EQ(Calls, QStringList({"--file:list.txt", "--file:%TARVIN_PARAMS_TEST%list.txt"}));
    // "-list.txt" is refused although the file exists, because a switch sign keeps a word away
    // from the catch-all. "--file" loses one sign and is refused as "-file", so the catch-all
    // cannot be called by its own name.
    EXPECT_EQ(Warnings(), QStringList({"Command line file %1 not found. | " + Folder.File(QStringLiteral("missing.txt")),
                                       "Command line file %1 not found. | " + Folder.File(QStringLiteral("gone.txt")),
                                       "Illegal %1 command line parameter. | list.txt",
                                       "Illegal %1 command line parameter. | -file"}));
}

TEST_F(ParamsTest, NumberCatchAllTakesTextsStartingWithADigit)
{
    Register(QStringLiteral("--number"));
    // Only the first character decides: "7x" is taken whole and "x7" is not. "-12" counts as a
    // switch, not as a negative number, and is reported as "12".
    ReadCommandLine(QStringLiteral("p 12 7x x7 -12"));
    EXPECT_EQ(Calls, QStringList({"--number:12", "--number:7x"}));
    EXPECT_EQ(Warnings(), QStringList({"Illegal %1 command line parameter. | x7",
                                       "Illegal %1 command line parameter. | 12"}));
}

TEST_F(ParamsTest, FrameworkExceptionOfAHandlerIsLoggedAndReadingGoesOn)
{
    const TTestMainLog Log;
    RegisterParam(QStringLiteral("Fail"), QString(), [](const QString&) { throw EConvertError(QStringLiteral("bad")); });
    Register(QStringLiteral("Help"));
    ReadCommandLine(QStringLiteral("p -Fail -Help"));
    EXPECT_EQ(Calls, QStringList({"Help:"}));
    // The list must hold an entry equal to this text; a longer entry that merely includes it would
    // not do.
    EXPECT_TRUE(Log.Entries().contains(QStringLiteral("F\tbad"))) << qPrintable(Log.Entries().join(u'\n'));

    // An exception from outside the framework is not swallowed: it leaves ReadCommandLine and
    // reaches the caller.
    RegisterParam(QStringLiteral("Crash"), QString(), [](const QString&) { throw std::runtime_error("other"); });
    EXPECT_THROW(ReadCommandLine(QStringLiteral("p -Crash")), std::runtime_error);
}

TEST_F(ParamsTest, HelpListsTheParametersInRegistrationOrder)
{
    // Registered before the standard parameters, which is why Log heads the expected list.
    RegisterLogParam([](const QString&) {});
    RegisterStandardParams();
    const QString Expected = QStringLiteral("Parameter\tDescription\n") + QString(78, u'-') + QStringLiteral("\n")
        + QStringLiteral("Log\t\tLogging level: Log[Confirmation|Debug|Information|Warning|Error|Fatal Error|None]\n"
                         "Help\t\tDisplays this help dialog\n"
                         "Minimized\t\tMinimizes application\n"
                         "Exit\t\tExits program\n.");
    EXPECT_EQ(ParamsHelpText(), Expected);

    ReadCommandLine(QStringLiteral("p -help"));
    ASSERT_EQ(Answers.Shown().size(), 1u);
    // Shown with the names as (quoted) parameters.
    QString Quoted = Expected;
    // Rebuilds the quoting that ReplaceParam puts around parameters. The trailing tab ties a piece
    // to the name column, and it is chopped before quoting so that it stays outside: "Help" plus
    // tab becomes "'Help'" plus tab. Only the first occurrence of each piece is changed.
    for (const char* Name : {"Log[Confirmation|Debug|Information|Warning|Error|Fatal Error|None]", "Log\t",
                             "Help\t", "Minimized\t", "Exit\t"}) {
        const QString Piece = QLatin1String(Name);
        const QString Plain = Piece.endsWith(u'\t') ? Piece.chopped(1) : Piece;
        Quoted.replace(Quoted.indexOf(Piece), Plain.size(), u'\'' + Plain + u'\'');
    }
    EXPECT_EQ(ReplaceParam(Answers.Shown()[0].Text, Answers.Shown()[0].Params), Quoted);
    EXPECT_EQ(Answers.Shown()[0].Level, mlInformation);
}

TEST_F(ParamsTest, NamesStayEnglishInEveryLanguageAndDescriptionsAreTranslated)
{
    // Must come before Dict, so that the language files are in place when the dictionary is made.
    const TShippedLanguages Languages;
    TDictionary Dict;
    Dictionary = &Dict;
    RegisterLogParam([this](const QString& Value) { Calls += QStringLiteral("Log:") + Value; });
    RegisterStandardParams();
    for (const char* Language : {"Czech", "German"}) {
        Dict.ChooseLanguage(QLatin1String(Language));
        const TMessageAnswers Help;
        ShowParamsHelp();
        ASSERT_EQ(Help.Shown().size(), 1u);
        // The text is translated first and the names are filled in afterwards, so the names never
        // pass through the translation.
        const QString Shown = ReplaceParam(TranslateText(Help.Shown()[0].Text), Help.Shown()[0].Params);
        for (const char* Name : {"'Exit'", "'Minimized'", "'Help'", "'Log'", "'Log[Confirmation|Debug|"})
            EXPECT_TRUE(Shown.contains(QLatin1String(Name))) << Language << ": " << Name << "\n" << qPrintable(Shown);
        EXPECT_FALSE(Shown.contains(QStringLiteral("Displays this help dialog"))) << Language;
    }
    // What the help shows is what the command line takes, whatever the language.
    const TMessageAnswers Illegal;
    // German, the last language of the loop, is still chosen here. Its word "Beenden" is refused
    // all the same, while the English "log" works.
    ReadCommandLine(QStringLiteral("p -Beenden -log=Debug"));
    EXPECT_EQ(Calls, QStringList{QStringLiteral("Log:Debug")});
    ASSERT_EQ(Illegal.Shown().size(), 1u);
    EXPECT_EQ(Illegal.Shown()[0].Params, QStringList{QStringLiteral("Beenden")});
    Dictionary = nullptr;
}

TEST_F(ParamsTest, MinimizedActsOnTheMainWindow)
{
    TDForm Form;
    Form.show();
    CommonForm(&Form); // registers the standard parameters and reads this test's own command line
    // Shows that CommonForm left the window as it was, so the minimized state checked below comes
    // from the explicit command line.
    EXPECT_FALSE(Form.isMinimized());
    ReadCommandLine(QStringLiteral("p -Minimized"));
    EXPECT_TRUE(Form.isMinimized());
}

} // namespace
