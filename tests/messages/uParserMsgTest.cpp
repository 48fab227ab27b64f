/*
 * Checks how TParserMessages turns stored positions into text. Add takes positions counted from 0,
 * while the printed ones count from 1 and follow the regional number format. ToString, ToStrings
 * and ShowAndClear share one line form, and the last of them also raises the lines as a single
 * message and empties the list.
 */
#include "messages/uParserMsg.h"

#include "messages/uMsg.h"
#include "support/OutputFormatSettings.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(ParserMessages, ToStringFormsOneLinePerMessage)
{
    TParserMessages Messages;
    EXPECT_EQ(Messages.ToString(), "");
    Messages.Add(0, 0, 4, 6, QStringLiteral("Bad value"), mlError);
    // Columns 4 and 6 come out as 5..7. The first argument of Add is not part of the line.
    EXPECT_EQ(Messages.ToString(), "[Error] (1, 5..7): Bad value");
    Messages.Add(1, 9, 0, 0, QStringLiteral("Too many errors"), mlFatalError);
    EXPECT_EQ(Messages.Count(), 2);
    EXPECT_EQ(Messages.ToString(), "[Error] (1, 5..7): Bad value\r\n[Fatal Error] (10, 1..1): Too many errors");
}

TEST(ParserMessages, NumbersInTheRegionalForm)
{
    TScopedNumberFormat Region(CzechLocale());
    TParserMessages Messages;
    Messages.Add(0, 1233, 0, 9999, QStringLiteral("x"), mlWarning);
    EXPECT_EQ(Messages.ToString(), QStringLiteral("[Warning] (1\u00A0234, 1..10\u00A0000): x"));
    Messages.Clear();
    // The highest 32-bit line number: adding 1 for display must give 4,294,967,296 and not wrap to
    // 0.
    Messages.Add(0, 0xFFFFFFFFu, 0, 0, QStringLiteral("last line"), mlError);
    EXPECT_EQ(Messages.ToString(), QStringLiteral("[Error] (4\u00A0294\u00A0967\u00A0296, 1..1): last line"));
}

TEST(ParserMessages, ToStringsReplacesTheLines)
{
    TParserMessages Messages;
    Messages.Add(0, 2, 0, 1, QStringLiteral("a"), mlInformation);
    Messages.Add(0, 3, 2, 3, QStringLiteral("b"), mlDebug);
    QStringList Lines{QStringLiteral("old")};
    Messages.ToStrings(Lines);
    EXPECT_EQ(Lines, QStringList({"[Information] (3, 1..2): a", "[Debug] (4, 3..4): b"}));
}

TEST(ParserMessages, ShowAndClear)
{
    TMessageAnswers Answers;
    TParserMessages Messages;
    // With nothing added, no message may appear.
    Messages.ShowAndClear(QStringLiteral("a.ini"));
    EXPECT_TRUE(Answers.Shown().empty());

    Messages.Add(0, 0, 4, 6, QStringLiteral("Bad value"), mlError);
    Messages.ShowAndClear(QStringLiteral("a.ini"));
    EXPECT_EQ(Messages.Count(), 0);
    ASSERT_EQ(Answers.Shown().size(), 1u);
    EXPECT_EQ(Answers.Shown()[0].Text, "Parsing file %1");
    // File name and messages form one parameter, split by a line feed, so %1 is filled with the
    // whole block.
    EXPECT_EQ(Answers.Shown()[0].Params, QStringList{"a.ini\n[Error] (1, 5..7): Bad value"});
    EXPECT_EQ(Answers.Shown()[0].Level, mlError);

    Messages.Add(0, 0, 4, 6, QStringLiteral("Bad value"), mlError);
    Messages.ShowAndClear(QString());
    ASSERT_EQ(Answers.Shown().size(), 2u);
    EXPECT_EQ(Answers.Shown()[1].Text, "Parsing\n%1");
    EXPECT_EQ(Answers.Shown()[1].Params, QStringList{"[Error] (1, 5..7): Bad value"});
}

} // namespace
