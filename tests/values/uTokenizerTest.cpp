// The tokenizer: token kinds and values, strings and comments, raw-text
// readers and the characters that make words and groups.

#include "values/ParserTestSupport.h"
#include "values/uTokenizer.h"

#include <gtest/gtest.h>

namespace {
// One text and the first token expected from it. The strings are UTF-8 and are decoded before use,
// which matters for the not sign.
struct TTokenCase {
    const char* Text;
    TInput Kind;
    const char* Id;
};

TEST(Tokenizer, TokenKinds)
{
    // Two-character symbols win over their first character, so ** is not read as two *. itInteger
    // also stands for numbers with a fraction, such as 12.5, and a text of blanks alone ends like
    // an empty one.
    const TTokenCase Cases[] = {
        {"!", itExclamation, "!"}, {"\"", itQuote, "\""}, {"%", itPercent, "%"}, {"**", itPower2, "**"},
        {"*", itMul, "*"}, {":=", itAssign, ":="}, {":", itColon, ":"}, {"<", itLess, "<"},
        {"}", itRightCurlyBracket, "}"}, {"\u00AC", itNotSign, "\u00AC"}, {"@", itEmpty, "@"},
        {"abc_1", itIdent, "abc_1"}, {"12.5", itInteger, "12.5"}, {"", itEOI, ""}, {"   ", itEOI, ""},
    };
    for (const TTokenCase& Case : Cases) {
        TTokenizer Parser(QString::fromUtf8(Case.Text));
        Parser.ReadInput();
        EXPECT_EQ(Parser.InputType, Case.Kind) << Case.Text;
        EXPECT_EQ(Parser.Id, QString::fromUtf8(Case.Id)) << Case.Text;
    }
}

TEST(Tokenizer, NumberTokenCarriesValueAndSaturatedInteger)
{
    TTokenizer Parser(QStringLiteral("2.5 3.5 1e20"));
    Parser.ReadInput();
    EXPECT_EQ(Parser.InInteger, 2); // ties to even
    Parser.ReadInput();
    EXPECT_EQ(Parser.InInteger, 4);
    Parser.ReadInput();
    // The real value keeps its full size while the integer beside it stops at the largest 32-bit
    // value instead of wrapping.
    EXPECT_EQ(Parser.InReal, 1e20L);
    EXPECT_EQ(Parser.InInteger, 2147483647);
}

TEST(Tokenizer, StringsCommentsAndLineEnds)
{
    TParserMessages Messages;
    TTokenizer Parser(QStringLiteral("'it''s' 'x' { block } 1 (* two *) // rest\n2"));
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
    // The failed call has used up the char, so this one finds the 1 behind the block comment.
    // GetInt takes the current token and then reads the next.
    EXPECT_EQ(Parser.GetInt(), 1);
    // Reading on after the 1 skipped both remaining comments and stopped at the line end.
    // LineIndex starts at 0 and already names the second line.
    EXPECT_EQ(Parser.InputType, itReturn);
    EXPECT_EQ(Parser.LineIndex(), 1u);
    Parser.NextLine();
    EXPECT_EQ(Parser.GetInt(), 2);
    EXPECT_EQ(Parser.InputType, itEOI);
    // An assertion rather than an expectation, since the next line reads element 0 and must not
    // run on an empty list.
    ASSERT_EQ(Messages.Count(), 1);
    EXPECT_EQ(Messages.Messages()[0].Text, QStringLiteral("'Integer' expected but 'x' found"));
}

TEST(Tokenizer, UnterminatedStringAndCommentAreReported)
{
    // Declared outside the block so that it outlives the parser, which holds a pointer to it.
    TParserMessages Messages;
    {
        TTokenizer Parser(QStringLiteral("'abc\n{ open"));
        Parser.Messages = &Messages;
        Parser.EnableString = true;
        Parser.EnableMarks = true;
        Parser.ReadInput();
        EXPECT_EQ(Parser.Id, QStringLiteral("abc"));
        Parser.ReadInput();
        EXPECT_EQ(Parser.InputType, itEOI);
    }
    // The string ends at its line end and keeps abc, so the comment behind it is still found. The
    // message counts lines from 1, whereas LineIndex counts from 0.
    const QStringList Expected{QStringLiteral("Unterminated string"),
                               QStringLiteral("Unexpected end of file in comment started on line 2")};
    QStringList Texts;
    for (const TParserMessage& Message : Messages.Messages())
        Texts += Message.Text;
    EXPECT_EQ(Texts, Expected);
}

TEST(Tokenizer, LineCommentMayEndWithTheText)
{
    TParserMessages Messages;
    {
        TDParser Parser(QStringLiteral("5 // five"));
        Parser.Messages = &Messages;
        Parser.EnableMarks = true;
        EXPECT_EQ(Parser.TokenInt(), 5);
    }
    // A line comment needs no line end to close it, unlike an open brace comment, which is
    // reported at the end of the text.
    EXPECT_EQ(Messages.Count(), 0) << Messages.ToString().toStdString();
}

TEST(Tokenizer, BlanksAsTokens)
{
    TTokenizer Parser(QStringLiteral("a \t b"));
    Parser.EnableSpace = 2;
    EXPECT_EQ(Parser.NextToken(), QStringLiteral("a"));
    Parser.ReadInput();
    EXPECT_EQ(Parser.InputType, itSpaceTab);
    // The run of blank, tab and blank comes as a single token whose text is one blank.
    EXPECT_EQ(Parser.Id, QStringLiteral(" "));
    EXPECT_EQ(Parser.NextToken(), QStringLiteral("b"));
}

TEST(Tokenizer, ReadersOfRawText)
{
    TTokenizer Parser(QStringLiteral("key=value;  rest\nnext END tail"));
    Parser.ReadToChar(u'=');
    // The reader stops behind the delimiter but leaves it out of Id, so the next read starts with
    // "value".
    EXPECT_EQ(Parser.Id, QStringLiteral("key"));
    Parser.ReadToChar(u';');
    EXPECT_EQ(Parser.Id, QStringLiteral("value"));
    Parser.SkipBlanks();
    EXPECT_TRUE(Parser.Compare(QStringLiteral("rest")));
    // The word "rest" covers indices 12 to 15, after key=value; and two blanks.
    EXPECT_EQ(Parser.SourcePos(), 15); // on the last character of the match
    Parser.Skip(1);
    Parser.ReadToNewLine();
    // ReadToNewLine goes past the line end and reads the first token there, so Id holds that word
    // and not the skipped text. What remains is " END tail".
    EXPECT_EQ(Parser.Id, QStringLiteral("next"));
    EXPECT_EQ(Parser.LineIndex(), 1u);
    Parser.ReadToString(QStringLiteral("END"));
    EXPECT_EQ(Parser.Id, QStringLiteral(" "));
    Parser.ReadToString(QStringLiteral("missing"));
    // When the text sought is not found, Id takes everything up to the end and the buffer is used
    // up.
    EXPECT_EQ(Parser.Id, QStringLiteral(" tail"));
    EXPECT_EQ(Parser.BufferIndex(), Parser.BufferSize());
}

TEST(Tokenizer, LetterTableMakesSymbolsPartOfWords)
{
    TTokenizer Parser(QStringLiteral("a+b-c 12"));
    // Has to come before the first read, as it changes how the characters are classed. Blanks
    // still separate words, so 12 stays a token of its own.
    Parser.LetterCharTable();
    EXPECT_EQ(Parser.NextToken(), QStringLiteral("a+b-c"));
    EXPECT_EQ(Parser.NextToken(), QStringLiteral("12"));
}

TEST(Tokenizer, NoBreakSpaceGroups)
{
    const QString NoBreak(QChar(0x00A0));
    // With the no-break space as group separator, an ordinary blank is accepted in its place.
    EXPECT_EQ(Evaluate(QStringLiteral("1 000"), NoBreak).Value, 1000);
    EXPECT_EQ(Evaluate(QStringLiteral("1\u00A0000"), NoBreak).Value, 1000);
    // Only a single blank can join groups. Two of them end the number at 1, and the 000 is then
    // reported as left over.
    const TEvaluation Double = Evaluate(QStringLiteral("1  000"), NoBreak);
    EXPECT_EQ(Double.Value, 1);
    EXPECT_EQ(Double.Texts(), QStringList{QStringLiteral("Line too long, unused chars")});
}
} // namespace
