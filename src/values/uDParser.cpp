/*
 * Turns text into bounded numbers on top of the expression parser. ReadFA does the main work: it
 * takes a token, builds and evaluates a tree and passes the result through InRange; ReadSG,
 * TokenFloat and TokenInt only choose bounds and type. ReadMs adds up number tokens itself without
 * a tree, and ReadSGFast bypasses the tokens and reads the characters directly.
 */
#include "values/uDParser.h"

#include "files/uFiles.h"
#include "values/uDateTime.h"
#include "values/uInputFormat.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace {
constexpr int32_t MaxDurationParts = 32;

// The general float text with 15 significant digits.
QString FloatText(long double X)
{
    // The C library's own text for NaN differs between platforms.
    if (std::isnan(X))
        return QStringLiteral("NaN");
    char Buffer[64];
    std::snprintf(Buffer, sizeof Buffer, "%.15Lg", X);
    return QString::fromLatin1(Buffer);
}
} // namespace

std::unique_ptr<TDParser> TDParser::CreateFromFile(const QString& FileName)
{
    // The file layer has reported the failure to the user already.
    QString Text;
    if (!ReadStringFromFile(FileName, Text))
        Text.clear();
    return std::make_unique<TDParser>(Text);
}

// The second test is written as a negation so that NaN, for which every comparison is false, also
// counts as out of range. For 0..10, -3 gives 0, while 12 and NaN both give 10, each with a
// message.
long double TDParser::InRange(long double Value, long double MinVal, long double MaxVal)
{
    if (Value < MinVal || !(Value <= MaxVal)) {
        AddMes(meRange, {TranslateText(QStringLiteral("Value %1 out of range %2..%3"))
                             .arg(FloatText(Value), FloatText(MinVal), FloatText(MaxVal))});
        return Value < MinVal ? MinVal : MaxVal;
    }
    return Value;
}

// Looks ahead in the raw characters and moves nothing, since reading the next token would replace
// the identifier that ReadFA still has to test.
bool TDParser::ArgumentListFollows() const
{
    int32_t Index = BufRI;
    while (Index < BufRC && CharClass(BufR[Index]) == ctBlank)
        ++Index;
    return Index < BufRC && (BufR[Index] == u'(' || BufR[Index] == u'[' || BufR[Index] == u'{');
}

long double TDParser::ReadFA(long double MinVal, long double DefVal, long double MaxVal)
{
    ReadInput();
    // Cleared before the test for the bounds, so that Tree() is null after a plain MIN or MAX
    // instead of showing the previous expression.
    ClearTree();
    // «max» alone is the bound, «max(1;2)» the function of that name.
    if (InputType == itIdent && !ArgumentListFollows()) {
        if (Id.compare(QLatin1String("MIN"), Qt::CaseInsensitive) == 0) {
            ReadInput();
            return MinVal;
        }
        if (Id.compare(QLatin1String("MAX"), Qt::CaseInsensitive) == 0) {
            ReadInput();
            return MaxVal;
        }
    }
    const TNode* Root = ReadTree();
    long double Result = DefVal;
    // A tree cut off at a limit is only part of what was typed.
    if (Root && !GaveUp()) {
        const TVector Value = EvaluateNode(Root);
        // Of a vector only the first component counts. An empty one, like a missing or abandoned
        // tree, leaves DefVal, which then has to pass the range check as well.
        if (!Value.empty())
            Result = Value.front();
    }
    return InRange(Result, MinVal, MaxVal);
}

int32_t TDParser::ReadSG(int32_t MinVal, int32_t DefVal, int32_t MaxVal)
{
    // The range is checked before the conversion to an integer: 10.4 with a maximum of 10 is
    // reported and gives 10.
    return SaturatedInt32(ReadFA(MinVal, DefVal, MaxVal));
}

// Reads on from BufRI and leaves the current token as it was. The default is not used, and MinVal
// must not exceed MaxVal, as std::clamp requires.
int32_t TDParser::ReadSGFast(int32_t MinVal, int32_t /*DefVal*/, int32_t MaxVal)
{
    qsizetype Pos = BufRI;
    const int32_t Value = LenientStrToInt<int32_t>(QStringView(BufR, BufRC), Pos);
    BufRI = int32_t(Pos);
    return std::clamp(Value, MinVal, MaxVal);
}

// Parts are plain number tokens. A text without any gives DefVal, silently only if the text is
// empty. A trailing colon is reported, but the parts before it still count.
uint32_t TDParser::ReadMs(uint32_t MinVal, uint32_t DefVal, uint32_t MaxVal)
{
    ReadInput();
    long double Parts[MaxDurationParts];
    int32_t Count = 0;
    while (InputType == itInteger || InputType == itReal) {
        if (Count < MaxDurationParts)
            Parts[Count++] = InReal;
        ReadInput();
        if (InputType != itColon)
            break;
        ReadInput();
        if (InputType != itInteger && InputType != itReal)
            AddMes(meExpressionExpected, {QString()});
    }
    if (Count == 0) {
        if (InputType != itEOI)
            AddMes(meExpressionExpected, {QString()});
        return uint32_t(InRange(DefVal, MinVal, MaxVal));
    }
    // Seconds last, then minutes, hours and days.
    constexpr long double Units[] = {1000, 60000, 3600000, MSecsPerDay};
    // Works from the last part back: «1:02:03» is 3 * 1000 + 2 * 60000 + 1 * 3600000 = 3723000.
    // Parts are not limited to 59, so «90:00» is 5400000.
    long double Milliseconds = 0;
    for (int32_t i = 0; i < std::min(Count, 4); ++i)
        Milliseconds += Parts[Count - 1 - i] * Units[i];
    // The clamping happens in long double, before the cast: 100 days are 8640000000 ms, more than
    // a uint32_t holds.
    return uint32_t(InRange(std::nearbyint(Milliseconds), MinVal, MaxVal));
}

long double TDParser::TokenFloat() { return ReadFA(-MaxExtended, 0, MaxExtended); }

int32_t TDParser::TokenInt()
{
    return ReadSG(std::numeric_limits<int32_t>::min(), 0, std::numeric_limits<int32_t>::max());
}
