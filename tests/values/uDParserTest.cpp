/*
 * Checks the expression parser on integers, files, bounds, error messages, threads and random
 * texts. The global operator new and delete are replaced for the whole test program, so that one
 * test can make a chosen allocation fail and count what is left behind. Many tests go through
 * Evaluate, which collects the messages and passes NoValue as the default, so that NoValue as a
 * result means the text gave nothing usable. ErrorTest runs once for each row of its table.
 */
#include "values/ParserTestSupport.h"

#include "messages/uTypes.h"
#include "support/CaseNames.h"
#include "support/TestSupport.h"
#include "values/uInputFormat.h"

#include <QRandomGenerator>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <thread>

namespace {
// Failure on demand for this test program: when AllocationsBeforeFailure is
// set, that many more allocations of the thread succeed and the next one
// throws. LiveAllocations counts what the thread holds.
thread_local int64_t AllocationsBeforeFailure = -1;
// Kept per thread, so that tests with threads do not disturb the count. A block freed on another
// thread is taken off that thread's count instead.
thread_local int64_t LiveAllocations = 0;
} // namespace

// The standard array forms call this one by default, so their allocations are counted and can fail
// too.
void* operator new(std::size_t Size)
{
    // With 2, two allocations pass and the third throws. The decrement then leaves -1, which
    // switches the failure off again, so unwinding and reporting can allocate.
    if (AllocationsBeforeFailure >= 0 && AllocationsBeforeFailure-- == 0)
        throw std::bad_alloc();
    // malloc(0) may return null, which would look like a failure here, while new has to return a
    // real pointer.
    void* Memory = std::malloc(Size ? Size : 1);
    if (!Memory)
        throw std::bad_alloc();
    ++LiveAllocations;
    return Memory;
}

void operator delete(void* Memory) noexcept
{
    // Deleting null is allowed and frees nothing, so it must not lower the count.
    if (Memory)
        --LiveAllocations;
    std::free(Memory);
}

// Forwards to the plain form, so that a block is counted off once whichever form is called.
void operator delete(void* Memory, std::size_t) noexcept { operator delete(Memory); }

namespace {
TEST(TDParser, ReadSGFastReadsPlainIntegers)
{
    // Blanks are skipped, the two minus signs cancel out and reading stops at the x; the 42 is
    // then held to the upper bound 40. The default 7 plays no part.
    TDParser Parser(QStringLiteral("  -+-42x"));
    EXPECT_EQ(Parser.ReadSGFast(0, 7, 40), 40);
    // A number too large for 32 bits ends at the bound instead of wrapping.
    TDParser Negative(QStringLiteral("--9999999999999"));
    EXPECT_EQ(Negative.ReadSGFast(-100, 0, 100), 100);
    TDParser Small(QStringLiteral("-5"));
    EXPECT_EQ(Small.ReadSGFast(-100, 0, 100), -5);
}

TEST(TDParser, FileIsReadWhole)
{
    TTestFolder Folder;
    // The literal is split after \xBF because a hex escape takes in every hex digit that follows,
    // and would swallow the 2.
    Folder.Write(QStringLiteral("expr.txt"), QByteArray("\xEF\xBB\xBF" "2*\r\n(3+4)"));
    auto Parser = TDParser::CreateFromFile(Folder.File(QStringLiteral("expr.txt")));
    // The mark is dropped and the line break counts as a blank, so this reads as 2*(3+4).
    EXPECT_EQ(Parser->TokenFloat(), 14);
    // Lines count from 0, so the second line is 1.
    EXPECT_EQ(Parser->LineIndex(), 1u);
}

TEST(TDParser, FileCharactersAreDecodedLikeEveryTextFile)
{
    struct TCase {
        const char* Bytes;
        const char* Why;
    };
    // "Š" each time: U+0160 in UTF-8 with and without the mark, 0x8A in windows-1250.
    const TCase Cases[] = {{"\xEF\xBB\xBF\xC5\xA0", "UTF-8 with mark"},
                           {"\xC5\xA0", "UTF-8 without mark"},
                           {"\x8A", "not UTF-8: the older code page"}};
    TTestFolder Folder;
    for (const TCase& Case : Cases) {
        Folder.Write(QStringLiteral("text.txt"), QByteArray(Case.Bytes));
        auto Parser = TDParser::CreateFromFile(Folder.File(QStringLiteral("text.txt")));
        EXPECT_EQ(Parser->NextToken(), QString(QChar(0x0160))) << Case.Why;
    }
}

TEST(TDParser, MissingFileIsReportedAndParsedAsEmpty)
{
    // Has to exist before the file is opened, since the message comes up during CreateFromFile.
    // With "&Ignore" the parser goes on with an empty text, and so ReadFA gives its default 3.
    TMessageAnswers Answers(QStringLiteral("&Ignore"));
    TTestFolder Folder;
    const QString FileName = Folder.File(QStringLiteral("none.txt"));
    auto Parser = TDParser::CreateFromFile(FileName);
    EXPECT_EQ(Parser->ReadFA(0, 3, 10), 3);
    ASSERT_EQ(Answers.Shown().size(), 1u);
    EXPECT_EQ(Answers.Shown()[0].Params, QStringList{FileName});
    EXPECT_EQ(Answers.Shown()[0].Buttons, (QStringList{QStringLiteral("&Retry"), QStringLiteral("&Ignore")}));
}

TEST(TDParser, MinAndMaxGiveTheBoundsWithoutRangeCheck)
{
    for (const char* Text : {"MIN", "min", "Max", "MAX"}) {
        TParserMessages Messages;
        TDParser Parser(QString::fromLatin1(Text));
        Parser.Messages = &Messages;
        const long double Value = Parser.ReadFA(-5, 1, 9);
        // The words stand for the bounds passed to ReadFA, in upper or lower case.
        EXPECT_EQ(Value, QByteArray(Text).toUpper() == "MIN" ? -5.0L : 9.0L) << Text;
        EXPECT_EQ(Messages.Count(), 0) << Text;
    }
}

TEST(TDParser, ValueOutsideTheBoundsIsClampedWithAMessage)
{
    TParserMessages Messages;
    TDParser Parser(QStringLiteral("2^20"));
    Parser.Messages = &Messages;
    // 2^20 is 1048576; the result is the nearer bound, not the default 5.
    EXPECT_EQ(Parser.ReadSG(0, 5, 1000), 1000);
    ASSERT_EQ(Messages.Count(), 1);
    EXPECT_EQ(Messages.Messages()[0].Text, QStringLiteral("Value 1048576 out of range 0..1000"));
}

TEST(TDParser, EmptyOrUnusableValueGivesTheDefault)
{
    EXPECT_EQ(Evaluate(QString()).Value, NoValue);
    EXPECT_EQ(Evaluate(QStringLiteral("Variance0(5)")).Value, NoValue);
    EXPECT_EQ(Evaluate(QStringLiteral("x")).Value, NoValue); // the variable is empty
}

// One row of the table below. The value is checked along with the messages, because many errors
// still leave a usable result.
struct TMessageCase {
    const char* Text;
    long double Value; // NoValue for the default
    std::vector<const char*> Messages;
    uint32_t Line, X0, X1; // of the first message
};

// Without it the test framework would print a failing row as raw bytes.
void PrintTo(const TMessageCase& Case, std::ostream* Out)
{
    *Out << Case.Text;
}

class ErrorTest : public testing::TestWithParam<TMessageCase> {};

TEST_P(ErrorTest, ReportsWithPosition)
{
    const TMessageCase& Case = GetParam();
    const TEvaluation Result = Evaluate(QString::fromUtf8(Case.Text));
    QStringList Expected;
    for (const char* Message : Case.Messages)
        Expected += QString::fromUtf8(Message);
    // Compares the whole list, so an extra or repeated message fails as well.
    EXPECT_EQ(Result.Texts(), Expected) << Case.Text;
    EXPECT_TRUE(Near(Result.Value, Case.Value)) << Case.Text << " gave " << double(Result.Value);
    // Stops here when there is no message, as the next line takes the first one.
    ASSERT_FALSE(Result.Messages.Messages().empty());
    const TParserMessage& First = Result.Messages.Messages()[0];
    EXPECT_EQ(First.Line, Case.Line) << Case.Text;
    EXPECT_EQ(First.X0, Case.X0) << Case.Text;
    EXPECT_EQ(First.X1, Case.X1) << Case.Text;
}

INSTANTIATE_TEST_SUITE_P(Messages, ErrorTest, testing::Values(
    TMessageCase{"2*-3", -3, {"Expression expected but '-' found"}, 0, 2, 3},
    TMessageCase{"abc+1", 1, {"Undeclared identifier 'abc'"}, 0, 0, 3},
    TMessageCase{"1+\n  foo", 1, {"Undeclared identifier 'foo'"}, 1, 2, 5},
    TMessageCase{"sin", NoValue, {"Illegal number of parameters (0)"}, 0, 3, 3},
    TMessageCase{"sin 2", NoValue, {"Illegal number of parameters (0)", "Line too long, unused chars"}, 0, 4, 5},
    TMessageCase{"sqrt(1;2)", NoValue, {"Illegal number of parameters (2)"}, 0, 9, 9},
    TMessageCase{"(1+2", 3, {"')' expected but '' found"}, 0, 4, 4},
    TMessageCase{"max(1;2", 2, {"'')', ',' or expression' expected but '' found"}, 0, 7, 7},
    TMessageCase{"max(1;:;2)", 2, {"Expression expected but ':' found"}, 0, 6, 7},
    TMessageCase{"()", NoValue, {"Expression expected but '' found"}, 0, 1, 2},
    TMessageCase{"1 2", 1, {"Line too long, unused chars"}, 0, 2, 3},
    TMessageCase{"1)", 1, {"Line too long, unused chars"}, 0, 1, 2},
    TMessageCase{"1e5000", 1e4932L, {"Exponent out of range."}, 0, 0, 6},
    TMessageCase{"5e4932", 5, {"Value out of range."}, 0, 0, 6},
    TMessageCase{"@", NoValue, {"Line too long, unused chars"}, 0, 0, 1},
    TMessageCase{"sqrt(-1)", 1.1e4932L, {"Value NaN out of range -1.1e+4932..1.1e+4932"}, 0, 8, 8}),
                         TPrintedCaseName());

TEST(TDParser, TooManyErrorsIsSaidOnce)
{
    QString Text;
    // Each piece holds an argument that is no expression, so 150 of them go well past the limit.
    for (int i = 0; i < 150; ++i)
        Text += QStringLiteral("max(:)+");
    const TEvaluation Result = Evaluate(Text);
    const QStringList Texts = Result.Texts();
    EXPECT_EQ(Texts.count(QStringLiteral("Compilation terminated; too many errors")), 1);
    // Index 100 means that a hundred messages come first and the closing one follows them.
    EXPECT_EQ(Texts.indexOf(QStringLiteral("Compilation terminated; too many errors")), 100);
    EXPECT_EQ(Result.Messages.Messages()[100].MsgType, mlFatalError);
}

TEST(TDParser, ParsersOnTwoThreadsKeepTheirOwnTrees)
{
    struct TWork {
        QString Text;
        long double Expected;
        int Wrong = 0;
    };
    // By hand: 4 + 3*2 = 10, and 3*7 - 6 = 15.
    TWork Works[] = {{QStringLiteral("sqrt(16)+max(1;2;3)*2"), 10}, {QStringLiteral("(1+2)*(3+4)-sum(1;2;3)"), 15}};
    const auto Run = [](TWork& Work) {
        for (int i = 0; i < 2000; ++i) {
            const TEvaluation Result = Evaluate(Work.Text);
            // Counts rounds with a wrong value or a stray message. Each thread writes only to its
            // own TWork, so no lock is needed.
            Work.Wrong += Result.Value != Work.Expected || Result.Messages.Count() != 0;
        }
    };
    std::thread First(Run, std::ref(Works[0]));
    std::thread Second(Run, std::ref(Works[1]));
    // Both threads must have ended before their counts are read.
    First.join();
    Second.join();
    EXPECT_EQ(Works[0].Wrong, 0);
    EXPECT_EQ(Works[1].Wrong, 0);
}

TEST(TDParser, AllocationFailureAnywhereLeavesNothingBehind)
{
    const QString Text = QStringLiteral("1+max(2;3;sqrt(16))*(4-5)/2+1e3+50%+sum(1;2;3;4;5;6)");
    // By hand: 1 + 4*(-1)/2 + 1000 + 0.5 + 21 = 1020.5. This first run also gets anything set up
    // on first use out of the way before the counting starts.
    ASSERT_EQ(Evaluate(Text).Value, 1020.5L);
    int Failures = 0;
    bool Completed = false;
    // Lets the first allocation fail, then the second, and so on, until a run gets through without
    // reaching the failing one.
    for (int64_t FailAt = 0; !Completed; ++FailAt) {
        const int64_t LiveBefore = LiveAllocations;
        AllocationsBeforeFailure = FailAt;
        try {
            Completed = Evaluate(Text).Value == 1020.5L;
        } catch (const std::bad_alloc&) {
            ++Failures;
        }
        // Switched off before the check, which may allocate itself; after a completed run the
        // counter can still be waiting.
        AllocationsBeforeFailure = -1;
        // Whatever the evaluation built has been destroyed by now, so a difference is memory lost
        // on the way out.
        ASSERT_EQ(LiveAllocations, LiveBefore) << "failing allocation " << FailAt;
    }
    // Node storage, argument lists and values all failed somewhere on the way.
    EXPECT_GT(Failures, 20);
}

// Random texts over the parser's alphabet never crash and always yield a
// value: a finite one, the default, or a clamped bound.
TEST(TDParser, RandomTextsAlwaysGiveAValue)
{
    // Characters are drawn singly, so the words at the end do not come whole; they make their
    // letters and the space more frequent.
    const QString Alphabet = QStringLiteral("0123456789abcxyzEe$#%.,:;+-*/^!()[]{}<>= \t\n'\"@\u00AC\u00A0") +
                             QStringLiteral("sqrt max fact mod ") + QChar(0x4E2D);
    // The fixed seed gives the same texts on each run, so a failure can be repeated.
    QRandomGenerator Random(20240611);
    for (int Round = 0; Round < 20000; ++Round) {
        QString Text;
        const int Length = int(Random.bounded(40));
        for (int i = 0; i < Length; ++i)
            Text += Alphabet[Random.bounded(int(Alphabet.size()))];
        TParserMessages Messages;
        long double Value;
        {
            TDParser Parser(Text);
            Parser.Messages = &Messages;
            // Odd rounds separate thousands with the no-break space, which is in the alphabet too.
            if (Round % 2)
                Parser.ThousandSep = QString(QChar(0x00A0));
            Value = Parser.ReadFA(-1e6L, 7, 1e6L);
        }
        ASSERT_TRUE(std::isfinite(double(Value))) << Text.toStdString();
        // Also covers the default, as 7 lies within the bounds.
        ASSERT_TRUE(Value >= -1e6L && Value <= 1e6L) << Text.toStdString();
        // The same text is read again as a duration, by a new parser without a message list. The
        // result is unsigned, so the upper bound is all there is to check.
        TDParser Duration(Text);
        const uint32_t Ms = Duration.ReadMs(0, 5, 1000000);
        ASSERT_LE(Ms, 1000000u) << Text.toStdString();
    }
}
} // namespace
