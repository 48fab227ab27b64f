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
thread_local int64_t LiveAllocations = 0;
} // namespace

void* operator new(std::size_t Size)
{
    if (AllocationsBeforeFailure >= 0 && AllocationsBeforeFailure-- == 0)
        throw std::bad_alloc();
    void* Memory = std::malloc(Size ? Size : 1);
    if (!Memory)
        throw std::bad_alloc();
    ++LiveAllocations;
    return Memory;
}

void operator delete(void* Memory) noexcept
{
    if (Memory)
        --LiveAllocations;
    std::free(Memory);
}

void operator delete(void* Memory, std::size_t) noexcept { operator delete(Memory); }

namespace {
struct TGrammarCase {
    const char* Text;
    long double Expected;
};

void PrintTo(const TGrammarCase& Case, std::ostream* Out)
{
    *Out << Case.Text;
}

class GrammarTest : public testing::TestWithParam<TGrammarCase> {};

TEST_P(GrammarTest, EvaluatesWithoutMessages)
{
    const TGrammarCase& Case = GetParam();
    const TEvaluation Result = Evaluate(QString::fromUtf8(Case.Text));
    EXPECT_TRUE(Near(Result.Value, Case.Expected)) << Case.Text << " gave " << double(Result.Value);
    EXPECT_EQ(Result.Messages.Count(), 0) << Case.Text << ": " << Result.Messages.ToString().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Precedence, GrammarTest, testing::Values(
    TGrammarCase{"2*(3+4)", 14},
    TGrammarCase{"1+2*3-4/5", 6.2L},
    TGrammarCase{"((1+2)*(3+4))/((5-6)*(7+8))", -1.4L},
    TGrammarCase{"10-4-3", 3},            // left-associative
    TGrammarCase{"64/4/2", 8},
    TGrammarCase{"2^10", 1024},
    TGrammarCase{"2**3*2", 16},           // power binds tighter than *
    TGrammarCase{"-2^2", -4},             // unary minus applies to the whole term
    TGrammarCase{"-7 mod 3", -1},
    TGrammarCase{"7 mod 3", 1},
    TGrammarCase{"mod(-7;3)", 2},         // floored modulo
    TGrammarCase{"+5", 5},
    TGrammarCase{"3!", 6},
    TGrammarCase{"2^3!", 64},             // postfix ! belongs to the primary
    TGrammarCase{"3!!", 720},
    TGrammarCase{"(1+2]", 3},             // brackets need not match in kind
    TGrammarCase{"[2]*{3}", 6},
    TGrammarCase{"1<2", 1},
    TGrammarCase{"2<=2", 1},
    TGrammarCase{"3>=4", 0},
    TGrammarCase{"1+1=2", 1},             // comparisons share the additive level
    TGrammarCase{"<5", 1},                // a comparison with 0
    TGrammarCase{"\u00AC0", -1},
    TGrammarCase{"sqrt(2)", 1.4142135623730950488L},
    TGrammarCase{"sin(0.5)^2+cos(0.5)^2", 1},
    TGrammarCase{"PI", 3.1415926535897932385L},
    TGrammarCase{"pi*2", 6.283185307179586477L}, // names without regard to case
    TGrammarCase{"max(1;5;3)", 5},
    TGrammarCase{"max(1, 5)", 5},          // a blank after the group separator ends the number
    TGrammarCase{"IfElse(1;2;3)+IfElse(0;2;3)", 5},
    TGrammarCase{"2 power 3", 8},          // two-argument functions work as operators
    TGrammarCase{"  7  ", 7}),
                         TPrintedCaseName());

INSTANTIATE_TEST_SUITE_P(Numbers, GrammarTest, testing::Values(
    TGrammarCase{"1:30", 90},
    TGrammarCase{"1:02:03", 3723},
    TGrammarCase{"1.5e3", 1500},
    TGrammarCase{"2E-2", 0.02L},
    TGrammarCase{"50%", 0.5L},
    TGrammarCase{"$FF", 255},
    TGrammarCase{"$ff", 255},
    TGrammarCase{"0xff", 255},
    TGrammarCase{"0XFF", 255},
    TGrammarCase{"0o17", 15},
    TGrammarCase{"#101", 5},
    TGrammarCase{"#2", 2},                 // digits are not tested against the base
    TGrammarCase{"$FF+#1010", 265},
    TGrammarCase{"$", 0},
    TGrammarCase{"$-10", -16},
    TGrammarCase{"1,000", 1000},
    TGrammarCase{"1,000.25", 1000.25L},
    TGrammarCase{"0.1", 0.1L},
    TGrammarCase{"1.2.3", 1.23L},          // a later point is ignored
    TGrammarCase{"1e4932", 1e4932L}),
                         TPrintedCaseName());

struct TTokenCase {
    const char* Text;
    TInput Kind;
    const char* Id;
};

TEST(TDParser, TokenKinds)
{
    const TTokenCase Cases[] = {
        {"!", itExclamation, "!"}, {"\"", itQuote, "\""}, {"%", itPercent, "%"}, {"**", itPower2, "**"},
        {"*", itMul, "*"}, {":=", itAssign, ":="}, {":", itColon, ":"}, {"<", itLess, "<"},
        {"}", itRightCurlyBracket, "}"}, {"\u00AC", itNotSign, "\u00AC"}, {"@", itEmpty, "@"},
        {"abc_1", itIdent, "abc_1"}, {"12.5", itInteger, "12.5"}, {"", itEOI, ""}, {"   ", itEOI, ""},
    };
    for (const TTokenCase& Case : Cases) {
        TDParser Parser(QString::fromUtf8(Case.Text));
        Parser.ReadInput();
        EXPECT_EQ(Parser.InputType, Case.Kind) << Case.Text;
        EXPECT_EQ(Parser.Id, QString::fromUtf8(Case.Id)) << Case.Text;
    }
}

TEST(TDParser, NumberTokenCarriesValueAndSaturatedInteger)
{
    TDParser Parser(QStringLiteral("2.5 3.5 1e20"));
    Parser.ReadInput();
    EXPECT_EQ(Parser.InInteger, 2); // ties to even
    Parser.ReadInput();
    EXPECT_EQ(Parser.InInteger, 4);
    Parser.ReadInput();
    EXPECT_EQ(Parser.InReal, 1e20L);
    EXPECT_EQ(Parser.InInteger, 2147483647);
}

TEST(TDParser, StringsCommentsAndLineEnds)
{
    TParserMessages Messages;
    TDParser Parser(QStringLiteral("'it''s' 'x' { block } 1 (* two *) // rest\n2"));
    Parser.Messages = &Messages;
    Parser.EnableString = true;
    Parser.EnableMarks = true;
    Parser.EnableReturn = true;
    Parser.ReadInput();
    EXPECT_EQ(Parser.InputType, itString);
    EXPECT_EQ(Parser.Id, QStringLiteral("it's"));
    Parser.ReadInput();
    EXPECT_EQ(Parser.InputType, itChar);
    EXPECT_EQ(Parser.GetInt(), 0); // a char is no integer: message 23
    EXPECT_EQ(Parser.GetInt(), 1);
    EXPECT_EQ(Parser.InputType, itReturn);
    EXPECT_EQ(Parser.LineIndex(), 1u);
    Parser.NextLine();
    EXPECT_EQ(Parser.GetInt(), 2);
    EXPECT_EQ(Parser.InputType, itEOI);
    ASSERT_EQ(Messages.Count(), 1);
    EXPECT_EQ(Messages.Messages()[0].Text, QStringLiteral("'Integer' expected but 'x' found"));
}

TEST(TDParser, UnterminatedStringAndCommentAreReported)
{
    TParserMessages Messages;
    {
        TDParser Parser(QStringLiteral("'abc\n{ open"));
        Parser.Messages = &Messages;
        Parser.EnableString = true;
        Parser.EnableMarks = true;
        Parser.ReadInput();
        EXPECT_EQ(Parser.Id, QStringLiteral("abc"));
        Parser.ReadInput();
        EXPECT_EQ(Parser.InputType, itEOI);
    }
    const QStringList Expected{QStringLiteral("Unterminated string"),
                               QStringLiteral("Unexpected end of file in comment started on line 2")};
    QStringList Texts;
    for (const TParserMessage& Message : Messages.Messages())
        Texts += Message.Text;
    EXPECT_EQ(Texts, Expected);
}

TEST(TDParser, LineCommentMayEndWithTheText)
{
    TParserMessages Messages;
    {
        TDParser Parser(QStringLiteral("5 // five"));
        Parser.Messages = &Messages;
        Parser.EnableMarks = true;
        EXPECT_EQ(Parser.TokenInt(), 5);
    }
    EXPECT_EQ(Messages.Count(), 0) << Messages.ToString().toStdString();
}

TEST(TDParser, BlanksAsTokens)
{
    TDParser Parser(QStringLiteral("a \t b"));
    Parser.EnableSpace = 2;
    EXPECT_EQ(Parser.NextToken(), QStringLiteral("a"));
    Parser.ReadInput();
    EXPECT_EQ(Parser.InputType, itSpaceTab);
    EXPECT_EQ(Parser.Id, QStringLiteral(" "));
    EXPECT_EQ(Parser.NextToken(), QStringLiteral("b"));
}

TEST(TDParser, ReadersOfRawText)
{
    TDParser Parser(QStringLiteral("key=value;  rest\nnext END tail"));
    Parser.ReadToChar(u'=');
    EXPECT_EQ(Parser.Id, QStringLiteral("key"));
    Parser.ReadToChar(u';');
    EXPECT_EQ(Parser.Id, QStringLiteral("value"));
    Parser.SkipBlanks();
    EXPECT_TRUE(Parser.Compare(QStringLiteral("rest")));
    EXPECT_EQ(Parser.SourcePos(), 15); // on the last character of the match
    Parser.Skip(1);
    Parser.ReadToNewLine();
    EXPECT_EQ(Parser.Id, QStringLiteral("next"));
    EXPECT_EQ(Parser.LineIndex(), 1u);
    Parser.ReadToString(QStringLiteral("END"));
    EXPECT_EQ(Parser.Id, QStringLiteral(" "));
    Parser.ReadToString(QStringLiteral("missing"));
    EXPECT_EQ(Parser.Id, QStringLiteral(" tail"));
    EXPECT_EQ(Parser.BufferIndex(), Parser.BufferSize());
}

TEST(TDParser, ReadSGFastReadsPlainIntegers)
{
    TDParser Parser(QStringLiteral("  -+-42x"));
    EXPECT_EQ(Parser.ReadSGFast(0, 7, 40), 40);
    TDParser Negative(QStringLiteral("--9999999999999"));
    EXPECT_EQ(Negative.ReadSGFast(-100, 0, 100), 100);
    TDParser Small(QStringLiteral("-5"));
    EXPECT_EQ(Small.ReadSGFast(-100, 0, 100), -5);
}

TEST(TDParser, LetterTableMakesSymbolsPartOfWords)
{
    TDParser Parser(QStringLiteral("a+b-c 12"));
    Parser.LetterCharTable();
    EXPECT_EQ(Parser.NextToken(), QStringLiteral("a+b-c"));
    EXPECT_EQ(Parser.NextToken(), QStringLiteral("12"));
}

TEST(TDParser, FileIsReadWhole)
{
    TTestFolder Folder;
    Folder.Write(QStringLiteral("expr.txt"), QByteArray("\xEF\xBB\xBF" "2*\r\n(3+4)"));
    auto Parser = TDParser::CreateFromFile(Folder.File(QStringLiteral("expr.txt")));
    EXPECT_EQ(Parser->TokenFloat(), 14);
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
    TMessageAnswers Answers(QStringLiteral("&Ignore"));
    TTestFolder Folder;
    const QString FileName = Folder.File(QStringLiteral("none.txt"));
    auto Parser = TDParser::CreateFromFile(FileName);
    EXPECT_EQ(Parser->ReadFA(0, 3, 10), 3);
    ASSERT_EQ(Answers.Shown().size(), 1u);
    EXPECT_EQ(Answers.Shown()[0].Params, QStringList{FileName});
    EXPECT_EQ(Answers.Shown()[0].Buttons, (QStringList{QStringLiteral("&Retry"), QStringLiteral("&Ignore")}));
}

TEST(TDParser, NoBreakSpaceGroups)
{
    const QString NoBreak(QChar(0x00A0));
    EXPECT_EQ(Evaluate(QStringLiteral("1 000"), NoBreak).Value, 1000);
    EXPECT_EQ(Evaluate(QStringLiteral("1\u00A0000"), NoBreak).Value, 1000);
    const TEvaluation Double = Evaluate(QStringLiteral("1  000"), NoBreak);
    EXPECT_EQ(Double.Value, 1);
    EXPECT_EQ(Double.Texts(), QStringList{QStringLiteral("Line too long, unused chars")});
}

TEST(TDParser, MinAndMaxGiveTheBoundsWithoutRangeCheck)
{
    for (const char* Text : {"MIN", "min", "Max", "MAX"}) {
        TParserMessages Messages;
        TDParser Parser(QString::fromLatin1(Text));
        Parser.Messages = &Messages;
        const long double Value = Parser.ReadFA(-5, 1, 9);
        EXPECT_EQ(Value, QByteArray(Text).toUpper() == "MIN" ? -5.0L : 9.0L) << Text;
        EXPECT_EQ(Messages.Count(), 0) << Text;
    }
}

TEST(TDParser, ValueOutsideTheBoundsIsClampedWithAMessage)
{
    TParserMessages Messages;
    TDParser Parser(QStringLiteral("2^20"));
    Parser.Messages = &Messages;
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

struct TMessageCase {
    const char* Text;
    long double Value; // NoValue for the default
    std::vector<const char*> Messages;
    uint32_t Line, X0, X1; // of the first message
};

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
    EXPECT_EQ(Result.Texts(), Expected) << Case.Text;
    EXPECT_TRUE(Near(Result.Value, Case.Value)) << Case.Text << " gave " << double(Result.Value);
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
    for (int i = 0; i < 150; ++i)
        Text += QStringLiteral("max(:)+");
    const TEvaluation Result = Evaluate(Text);
    const QStringList Texts = Result.Texts();
    EXPECT_EQ(Texts.count(QStringLiteral("Compilation terminated; too many errors")), 1);
    EXPECT_EQ(Texts.indexOf(QStringLiteral("Compilation terminated; too many errors")), 100);
    EXPECT_EQ(Result.Messages.Messages()[100].MsgType, mlFatalError);
}

TEST(TDParser, TreeOfTheLastExpressionIsKept)
{
    TDParser Parser(QStringLiteral("1+max(2;3);5"));
    Parser.TokenFloat();
    const TNode* Tree = Parser.Tree();
    ASSERT_NE(Tree, nullptr);
    EXPECT_EQ(Tree->Operation.View(), QLatin1String("Plus"));
    ASSERT_EQ(Tree->ArgCount(), 2);
    const TNode* Max = Tree->Args[1];
    EXPECT_EQ(Max->Operation.View(), QLatin1String("max")); // the letters as typed
    EXPECT_EQ(Max->ArgCount(), 2);
    EXPECT_EQ(FirstValue(EvaluateNode(Tree)), 4);
    // The next expression replaces it.
    Parser.TokenFloat();
    ASSERT_NE(Parser.Tree(), nullptr);
    EXPECT_TRUE(Parser.Tree()->IsNumber());
    EXPECT_EQ(Parser.Tree()->Num, 5);
}

TEST(TDParser, ParsersOnTwoThreadsKeepTheirOwnTrees)
{
    struct TWork {
        QString Text;
        long double Expected;
        int Wrong = 0;
    };
    TWork Works[] = {{QStringLiteral("sqrt(16)+max(1;2;3)*2"), 10}, {QStringLiteral("(1+2)*(3+4)-sum(1;2;3)"), 15}};
    const auto Run = [](TWork& Work) {
        for (int i = 0; i < 2000; ++i) {
            const TEvaluation Result = Evaluate(Work.Text);
            Work.Wrong += Result.Value != Work.Expected || Result.Messages.Count() != 0;
        }
    };
    std::thread First(Run, std::ref(Works[0]));
    std::thread Second(Run, std::ref(Works[1]));
    First.join();
    Second.join();
    EXPECT_EQ(Works[0].Wrong, 0);
    EXPECT_EQ(Works[1].Wrong, 0);
}

TEST(TDParser, AllocationFailureAnywhereLeavesNothingBehind)
{
    const QString Text = QStringLiteral("1+max(2;3;sqrt(16))*(4-5)/2+1e3+50%+sum(1;2;3;4;5;6)");
    ASSERT_EQ(Evaluate(Text).Value, 1020.5L);
    int Failures = 0;
    bool Completed = false;
    for (int64_t FailAt = 0; !Completed; ++FailAt) {
        const int64_t LiveBefore = LiveAllocations;
        AllocationsBeforeFailure = FailAt;
        try {
            Completed = Evaluate(Text).Value == 1020.5L;
        } catch (const std::bad_alloc&) {
            ++Failures;
        }
        AllocationsBeforeFailure = -1;
        ASSERT_EQ(LiveAllocations, LiveBefore) << "failing allocation " << FailAt;
    }
    // Node storage, argument lists and values all failed somewhere on the way.
    EXPECT_GT(Failures, 20);
}

TEST(TDParser, HostileNestingAndLengthEndWithAMessage)
{
    const QString Deep = QString(100000, u'(') + u'1' + QString(100000, u')');
    const TEvaluation Nested = Evaluate(Deep);
    EXPECT_EQ(Nested.Value, NoValue);
    EXPECT_EQ(Nested.Texts(), QStringList{QStringLiteral("Expression nested too deeply.")});

    QString Long = QStringLiteral("1");
    for (int i = 0; i < 100000; ++i)
        Long += QStringLiteral("+1");
    const TEvaluation Chain = Evaluate(Long);
    EXPECT_EQ(Chain.Value, NoValue);
    EXPECT_EQ(Chain.Texts(), QStringList{QStringLiteral("Expression too long.")});

    const TEvaluation Functions = Evaluate(QString(50000, u'\u00AC') + u'1');
    EXPECT_EQ(Functions.Value, NoValue);
    EXPECT_EQ(Functions.Texts(), QStringList{QStringLiteral("Expression nested too deeply.")});
}

// What was parsed before a limit is not the value of the text.
TEST(TDParser, LimitGivesTheDefaultNotAPartialValue)
{
    QString Terms = QStringLiteral("1");
    for (int i = 1; i < 3000; ++i)
        Terms += QStringLiteral("+1");
    TParserMessages Messages;
    EXPECT_EQ(TextToInteger(Terms, ifIO, 0, 7, 1000000, 1, &Messages), 7);
    EXPECT_EQ(Messages.ToString().count(QStringLiteral("Expression too long.")), 1) << Messages.ToString().toStdString();
    EXPECT_THROW(TextToReal(Terms, ifIO, nullptr, 0, 7, 1e6L), EConvertError);
    const QString Nested = QString(300, u'(') + u'1' + QString(300, u')');
    EXPECT_EQ(TextToReal(QStringLiteral("5+") + Nested, ifIO, &Messages, 0, 7, 1e6L), 7);
}

TEST(TDParser, NestingWithinTheLimitsEvaluates)
{
    const QString Deep = QString(200, u'(') + u'1' + QString(200, u')');
    EXPECT_EQ(Evaluate(Deep).Value, 1);
    QString Long = QStringLiteral("0");
    for (int i = 0; i < 1000; ++i)
        Long += QStringLiteral("+1");
    EXPECT_EQ(Evaluate(Long).Value, 1000);
}

// Evaluation keeps its pending nodes on lists of its own: chains as long as
// the limits allow need no more stack than short ones.
TEST(TDParser, LongChainsEvaluateOnASmallStack)
{
    QString Sums = QStringLiteral("0");
    for (int i = 0; i < 2000; ++i)
        Sums += QStringLiteral("+1");
    const QString Factorials = u'1' + QString(4000, u'!');
    TEvaluation Sum, Factorial;
    std::unique_ptr<QThread> Thread(QThread::create([&] {
        Sum = Evaluate(Sums);
        Factorial = Evaluate(Factorials);
    }));
    Thread->setStackSize(256 * 1024);
    Thread->start();
    ASSERT_TRUE(Thread->wait(60000));
    EXPECT_EQ(Sum.Value, 2000);
    EXPECT_EQ(Factorial.Value, 1);
    EXPECT_EQ(Sum.Messages.Count() + Factorial.Messages.Count(), 0);
}

// Random texts over the parser's alphabet never crash and always yield a
// value: a finite one, the default, or a clamped bound.
TEST(TDParser, RandomTextsAlwaysGiveAValue)
{
    const QString Alphabet = QStringLiteral("0123456789abcxyzEe$#%.,:;+-*/^!()[]{}<>= \t\n'\"@\u00AC\u00A0") +
                             QStringLiteral("sqrt max fact mod ") + QChar(0x4E2D);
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
            if (Round % 2)
                Parser.ThousandSep = QString(QChar(0x00A0));
            Value = Parser.ReadFA(-1e6L, 7, 1e6L);
        }
        ASSERT_TRUE(std::isfinite(double(Value))) << Text.toStdString();
        ASSERT_TRUE(Value >= -1e6L && Value <= 1e6L) << Text.toStdString();
        TDParser Duration(Text);
        const uint32_t Ms = Duration.ReadMs(0, 5, 1000000);
        ASSERT_LE(Ms, 1000000u) << Text.toStdString();
    }
}
} // namespace
