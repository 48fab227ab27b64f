#pragma once
// Evaluation helpers shared by the expression tests.

#include "messages/uParserMsg.h"
#include "values/uDParser.h"

#include <QString>

#include <cmath>
#include <ostream>

inline void PrintTo(const QString& Text, std::ostream* Stream) { *Stream << '"' << Text.toStdString() << '"'; }
inline void PrintTo(const QStringList& Texts, std::ostream* Stream) { PrintTo(Texts.join(u'|'), Stream); }

// What a text evaluates to, with the messages the parser left.
struct TEvaluation {
    long double Value = 0;
    TParserMessages Messages;

    QStringList Texts() const
    {
        QStringList Result;
        for (const TParserMessage& Message : Messages.Messages())
            Result += Message.Text;
        return Result;
    }
};

// The default that marks "no value" in these tests.
constexpr long double NoValue = -123456789;

inline TEvaluation Evaluate(const QString& Text, const QString& ThousandSep = QStringLiteral(","),
                            long double Bound = 1.1e4932L)
{
    TEvaluation Result;
    {
        TDParser Parser(Text);
        Parser.Messages = &Result.Messages;
        Parser.ThousandSep = ThousandSep;
        Result.Value = Parser.ReadFA(-Bound, NoValue, Bound);
    }
    return Result;
}

// Equal within a few units in the last place of an extended float.
inline bool Near(long double Actual, long double Expected, long double Relative = 1e-17L)
{
    if (std::isinf(Expected) || Expected == 0)
        return Actual == Expected;
    return std::fabs(Actual - Expected) <= Relative * std::fabs(Expected);
}
