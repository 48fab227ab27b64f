// The expression tree: precedence and number forms through evaluation, the
// kept tree, and the limits that end hostile input.

#include "values/ParserTestSupport.h"
#include "values/uExpressionTree.h"

#include "messages/uTypes.h"
#include "support/CaseNames.h"
#include "values/uInputFormat.h"

#include <QThread>

#include <gtest/gtest.h>

#include <memory>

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

TEST(ExpressionTree, TreeOfTheLastExpressionIsKept)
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

TEST(ExpressionTree, HostileNestingAndLengthEndWithAMessage)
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
TEST(ExpressionTree, LimitGivesTheDefaultNotAPartialValue)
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

TEST(ExpressionTree, NestingWithinTheLimitsEvaluates)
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
TEST(ExpressionTree, LongChainsEvaluateOnASmallStack)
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
} // namespace
