/*
 * Checks the message functions by what they hand to a dialog and what they log, with no window to
 * click. The fixture's answer object supplies the caption to be "pressed" and keeps the text,
 * parameters, level and buttons of each message shown, while a log hook gathers the lines written.
 * A test sets an answer, calls a function, then compares both records. Tests without the fixture
 * cover the pure text functions: filling in parameters, naming error codes, display names and
 * parsing a level.
 */
#include "messages/uMsg.h"

#include "support/TestSupport.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Answers the messages and records what they write to the log.
class MessageTest : public testing::Test {
protected:
    struct TLogLine {
        QString Line;
        TMessageLevel Level;
    };
    void SetUp() override
    {
        SetMsgLogHook([this](const QString& Line, TMessageLevel Level) { Logged.push_back({Line, Level}); });
    }
    // The hook captures this fixture, so it has to go before the fixture is destroyed; a later log
    // line would otherwise write into a dead vector.
    void TearDown() override { SetMsgLogHook(nullptr); }

    TMessageAnswers Answers;
    std::vector<TLogLine> Logged;
};

TEST(ReplaceParam, Table)
{
    // Placeholders count from 1 and a value is put in quotes. A number without a parameter stays
    // as written: "%10" with one parameter is not "%1" followed by "0", yet with ten parameters it
    // becomes 'j'. Replacing one placeholder after another would fail the "%1 %2" row, because the
    // "%2" brought in by the first value would be filled with "y".
    struct TCase {
        QString Text;
        QStringList Params;
        QString Expected;
    } const Cases[] = {
        {"Value %1 out of %2", {"a", "b"}, "Value 'a' out of 'b'"},
        {"%1 and %1", {"x"}, "'x' and 'x'"},
        {"%2", {"x"}, "%2"},
        {"No placeholder", {"x"}, "No placeholder"},
        {"100% sure %1", {"x"}, "100% sure 'x'"},
        {"%1", {}, "%1"},
        {"", {"x"}, ""},
        {"%1", {""}, "''"},
        // The text of a parameter is never searched, for its own
        // placeholder or a later one.
        {"%1!", {"%1"}, "'%1'!"},
        {"%1 %2", {"%2", "y"}, "'%2' 'y'"},
        // A placeholder is the whole number after the "%".
        {"%10", {"a"}, "%10"},
        {"%1 %10 %2", {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}, "'a' 'j' 'b'"},
        {"%0 %99999999999999999999 %", {"a"}, "%0 %99999999999999999999 %"},
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(ReplaceParam(Case.Text, Case.Params), Case.Expected) << Case.Text.toStdString();
}

TEST_F(MessageTest, LevelMessagesLogTheFilledTextAndShowTheTemplate)
{
    struct TCase {
        // The pointer type selects the overload that takes a text and parameters, as ErrorMsg also
        // accepts an error code.
        void (*Function)(const QString&, const QStringList&);
        TMessageLevel Level;
    } const Cases[] = {{Information, mlInformation}, {Warning, mlWarning}, {ErrorMsg, mlError}};
    for (const TCase& Case : Cases) {
        // The log is emptied in each round so that index 0 is this round's line. The shown
        // messages pile up instead, hence back() below and the total of 3 after the loop.
        Logged.clear();
        Case.Function(QStringLiteral("Value %1 out of %2"), {QStringLiteral("a"), QStringLiteral("b")});
        // Has to be an ASSERT: with an empty log the test must stop before Logged[0] is read.
        ASSERT_EQ(Logged.size(), 1u);
        EXPECT_EQ(Logged[0].Line, "Value 'a' out of 'b'");
        EXPECT_EQ(Logged[0].Level, Case.Level);
        const TMessageAnswers::TShown& Shown = Answers.Shown().back();
        EXPECT_EQ(Shown.Text, "Value %1 out of %2");
        EXPECT_EQ(Shown.Params, QStringList({"a", "b"}));
        EXPECT_EQ(Shown.Level, Case.Level);
        EXPECT_EQ(Shown.Buttons, QStringList{"OK"});
    }
    EXPECT_EQ(Answers.Shown().size(), 3u);
}

TEST_F(MessageTest, ErrorCodeMessage)
{
    // Code 0 means success, so nothing is shown or logged and callers may pass a result on
    // unchecked.
    ErrorMsg(0);
    EXPECT_TRUE(Answers.Shown().empty());
    EXPECT_TRUE(Logged.empty());

    ErrorMsg(2);
    ASSERT_EQ(Answers.Shown().size(), 1u);
    EXPECT_EQ(Answers.Shown()[0].Text, "Error Code 2 - No such file or directory");
    EXPECT_EQ(Answers.Shown()[0].Level, mlError);
    ASSERT_EQ(Logged.size(), 1u);
    EXPECT_EQ(Logged[0].Line, "Error Code 2 - No such file or directory");
}

// With no button chosen the function still returns true, so a caller that loops on it tries again
// until "&Ignore" is picked. The file variant in the next test decides the opposite way.
TEST_F(MessageTest, ErrorMsgRetryCountsNoAnswerAsRetry)
{
    struct TCase {
        QString Answer;
        bool Expected;
    } const Cases[] = {{"&Retry", true}, {"&Ignore", false}, {"", true}};
    for (const TCase& Case : Cases) {
        Answers.Answer(Case.Answer);
        EXPECT_EQ(ErrorMsgRetry(QStringLiteral("Cannot save")), Case.Expected) << Case.Answer.toStdString();
        EXPECT_EQ(Answers.Shown().back().Buttons, QStringList({"&Retry", "&Ignore"}));
        EXPECT_EQ(Answers.Shown().back().Level, mlError);
        EXPECT_EQ(Logged.back().Line, "Cannot save");
        EXPECT_EQ(Logged.back().Level, mlError);
    }
}

// Here only "&Retry" returns true; a dialog left without an answer ends the attempts.
TEST_F(MessageTest, FileErrorRetryCountsNoAnswerAsIgnore)
{
    struct TCase {
        QString Answer;
        bool Expected;
    } const Cases[] = {{"&Retry", true}, {"&Ignore", false}, {"", false}};
    for (const TCase& Case : Cases) {
        Answers.Answer(Case.Answer);
        // The dialog and the log get different forms. The dialog receives the path as a parameter
        // on a second line, while the log gets one line with the path after a colon and without
        // the quotes that parameter filling would add.
        EXPECT_EQ(IOErrorMessageRetry(QStringLiteral("/tmp/a b.ini"), QStringLiteral("Disk full")), Case.Expected)
            << Case.Answer.toStdString();
        const TMessageAnswers::TShown& Shown = Answers.Shown().back();
        EXPECT_EQ(Shown.Text, "Disk full\n%1");
        EXPECT_EQ(Shown.Params, QStringList{"/tmp/a b.ini"});
        EXPECT_EQ(Shown.Buttons, QStringList({"&Retry", "&Ignore"}));
        EXPECT_EQ(Logged.back().Line, "Disk full: /tmp/a b.ini");
        EXPECT_EQ(Logged.back().Level, mlError);
    }
    // The variant with an error code builds its message from the code's text and then takes the
    // same shape, with the path in "%1".
    Answers.Answer(QStringLiteral("&Retry"));
    EXPECT_TRUE(IOErrorRetry(QStringLiteral("/x"), 13));
    EXPECT_EQ(Answers.Shown().back().Text, "Error Code 13 - Permission denied\n%1");
}

TEST_F(MessageTest, FileErrorShowsOneOkButton)
{
    IOError(QStringLiteral("/missing"), 2);
    const TMessageAnswers::TShown& Shown = Answers.Shown().back();
    EXPECT_EQ(Shown.Text, "Error Code 2 - No such file or directory\n%1");
    EXPECT_EQ(Shown.Params, QStringList{"/missing"});
    EXPECT_EQ(Shown.Buttons, QStringList{"OK"});
    EXPECT_EQ(Shown.Level, mlError);
    EXPECT_EQ(Logged.back().Line, "Error Code 2 - No such file or directory: /missing");
}

TEST_F(MessageTest, ConfirmationReturnsTheChosenButton)
{
    const TDlgButtons Buttons{mbNoToAll, mbNo, mbYesToAll, mbYes};
    Answers.Answer(QStringLiteral("&No"));
    EXPECT_EQ(Confirmation(QStringLiteral("Reload it?"), Buttons), mbNo);
    const TMessageAnswers::TShown& Shown = Answers.Shown().back();
    // Captions come in the order of the enumeration, whatever the set's spelling.
    EXPECT_EQ(Shown.Buttons, QStringList({"&Yes", "Yes to &All", "&No", "N&o to All"}));
    EXPECT_EQ(Shown.Level, mlConfirmation);

    // Without an answer the result is mbCancel even though the set does not offer it, so callers
    // must expect a value outside their own set. Confirmations also leave the log empty.
    Answers.Answer(QString());
    EXPECT_EQ(Confirmation(QStringLiteral("Reload it?"), Buttons), mbCancel);
    EXPECT_TRUE(Logged.empty());
}

TEST_F(MessageTest, MsgDlgMapsEveryCaptionToItsButton)
{
    const TDlgButtons Every{mbOK, mbYes, mbYesToAll, mbRetry, mbIgnore, mbAbort,
                            mbDelete, mbDeleteAll, mbNo, mbNoToAll, mbCancel};
    // The index serves both as position in DlgBtnNames and as TDlgBtn value, so the names must
    // stay in the order of the enumeration. One answer serves both calls of a round: it stays in
    // force until replaced.
    for (int Button = 0; Button < DlgBtnCount; ++Button) {
        Answers.Answer(DlgBtnNames[Button]);
        EXPECT_EQ(MsgDlg(QStringLiteral("Pick %1"), {QStringLiteral("one")}, mlWarning, Every), TDlgBtn(Button));
        EXPECT_EQ(MsgDlg(QStringLiteral("Pick"), mlWarning, {TDlgBtn(Button)}), TDlgBtn(Button));
    }
    // front() is the very first call of the loop, the overload with parameters; the calls without
    // them come after it.
    EXPECT_EQ(Answers.Shown().front().Params, QStringList{"one"});
    EXPECT_EQ(Answers.Shown().front().Level, mlWarning);
    // A caption the set does not hold cannot be chosen.
    Answers.Answer(QStringLiteral("&Delete"));
    EXPECT_EQ(MsgDlg(QStringLiteral("Pick"), mlWarning, {mbYes, mbNo}), mbCancel);
}

TEST(DisplayNames, LevelsAndButtons)
{
    // The lists are compared whole because position carries the meaning: inserting or moving a
    // name would label other levels or buttons wrongly. The "&" belongs to the caption, and
    // answers have to spell it too.
    EXPECT_EQ(QStringList(MsgTypeNames.begin(), MsgTypeNames.end()),
              QStringList({"Confirmation", "Debug", "Information", "Warning", "Error", "Fatal Error", "None"}));
    EXPECT_EQ(QStringList(DlgBtnNames.begin(), DlgBtnNames.end()),
              QStringList({"OK", "&Yes", "Yes to &All", "&Retry", "&Ignore", "&Abort", "&Delete", "Delete All", "&No",
                           "N&o to All", "Cancel"}));
}

TEST(ErrorCodeToStr, SystemTextsTrimmedAndUnknownCodesEmpty)
{
    // The expected texts are the English ones of a POSIX system, so this test depends on platform
    // and message language. An unknown code keeps the prefix, including the space after the dash.
    EXPECT_EQ(ErrorCodeToStr(2), "Error Code 2 - No such file or directory");
    EXPECT_EQ(ErrorCodeToStr(28), "Error Code 28 - No space left on device");
    EXPECT_EQ(ErrorCodeToStr(99999), "Error Code 99999 - ");
    EXPECT_EQ(ErrorCodeToStr(-1), "Error Code -1 - ");
}

TEST_F(MessageTest, LogExceptionWritesFatalErrorAndShowsNothing)
{
    // The sender only lends its class name to the log line, so the timer is never started. Without
    // a sender the "in class" part is left out.
    QTimer Sender;
    LogException(EConvertError(QStringLiteral("Bad value")), &Sender);
    LogException(Exception(QStringLiteral("Bad value")));
    ASSERT_EQ(Logged.size(), 2u);
    EXPECT_EQ(Logged[0].Line, "Bad value in class 'QTimer'");
    EXPECT_EQ(Logged[0].Level, mlFatalError);
    EXPECT_EQ(Logged[1].Line, "Bad value");
    EXPECT_EQ(Logged[1].Level, mlFatalError);
    EXPECT_TRUE(Answers.Shown().empty());
}

TEST(ParseMessageLevel, Table)
{
    // Letter case is evened out to a capital followed by small letters before the lookup, so
    // "eRRoR" finds "Error". The whole text must match: a prefix, a longer word or a leading space
    // falls back to mlInformation. "0" and "0x" both give mlNone, so the digit need not stand
    // alone.
    struct TCase {
        QString Text;
        TMessageLevel Expected;
    } const Cases[] = {
        {"", mlInformation},
        {"Debug", mlDebug},
        {"debug", mlDebug},
        {"DEBUG", mlDebug},
        {"warning", mlWarning},
        {"eRRoR", mlError},
        {"Confirmation", mlConfirmation},
        {"none", mlNone},
        {"0", mlNone},
        {"0x", mlNone},
        {"Fatal Error", mlInformation}, // normalises to "Fatal error", which is no name
        {"D", mlInformation},
        {"Debugging", mlInformation},
        {" debug", mlInformation},
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(ParseMessageLevel(Case.Text), Case.Expected) << '"' << Case.Text.toStdString() << '"';
}

} // namespace
