// Numbers through the expression tokenizer and parser: with a message list
// the value is always within the bounds or the default; without one the
// reader either agrees with that value or raises EConvertError.
#include "FuzzSupport.h"
#include "messages/uParserMsg.h"
#include "messages/uTypes.h"
#include "values/uInputFormat.h"
#include "values/uOutputFormat.h"

#include <QLocale>

#include <array>
#include <iterator>
#include <limits>

namespace {
template <typename T>
struct TBounds {
    T Min, Def, Max;
};

constexpr std::array<TBounds<long double>, 4> RealBounds = {{
    {0, 5, 10},
    {-1e9L, 0, 1e9L},
    {-1, 7, -1},
    {std::numeric_limits<long double>::lowest(), 0, std::numeric_limits<long double>::max()},
}};

constexpr std::array<TBounds<uint32_t>, 3> MsBounds = {{
    {0, 1000, 60000},
    {500, 500, 500},
    {0, 0, std::numeric_limits<uint32_t>::max()},
}};

template <typename T>
bool Allowed(T Value, const TBounds<T>& Bounds)
{
    return Value == Bounds.Def || (Bounds.Min <= Value && Value <= Bounds.Max);
}

// The pseudorandom functions give another value at each reading.
bool Repeatable(const QString& Text) { return !Text.contains(QStringLiteral("rand"), Qt::CaseInsensitive); }

void CheckReal(const QString& Text, TInputFormat Format, const TBounds<long double>& Bounds)
{
    TParserMessages Messages;
    const long double Value = TextToReal(Text, Format, &Messages, Bounds.Min, Bounds.Def, Bounds.Max);
    FUZZ_CHECK(Allowed(Value, Bounds));
    try {
        const long double Strict = TextToReal(Text, Format, nullptr, Bounds.Min, Bounds.Def, Bounds.Max);
        FUZZ_CHECK(Allowed(Strict, Bounds));
        FUZZ_CHECK(Strict == Value || !Repeatable(Text));
    } catch (const EConvertError&) {
        FUZZ_CHECK(Messages.Count() > 0 || !Repeatable(Text));
    }
}

void CheckMilliseconds(const QString& Text, TInputFormat Format, const TBounds<uint32_t>& Bounds)
{
    TParserMessages Messages;
    FUZZ_CHECK(Allowed(TextToMilliseconds(Text, Bounds.Min, Bounds.Def, Bounds.Max, Format, &Messages), Bounds));
    FUZZ_CHECK(Allowed(TextToMilliseconds(Text, Bounds.Min, Bounds.Def, Bounds.Max, Format, nullptr), Bounds));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    InitFuzzing(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size < 1)
        return 0;
    // Regional forms with a minus sign of their own, with a direction mark,
    // and with "." between clock fields.
    static const TNumberFormatSettings Regions[] = {
        NumberFormatSettings, LocaleNumberFormatSettings(QLocale(QStringLiteral("fi_FI"))),
        LocaleNumberFormatSettings(QLocale(QStringLiteral("ar_EG"))),
        LocaleNumberFormatSettings(QLocale(QStringLiteral("da_DK")))};
    NumberFormatSettings = Regions[(Data[0] >> 5) % std::size(Regions)];
    const TInputFormat Format = Data[0] & 1 ? ifDisplay : ifIO;
    const QString Text = QString::fromUtf8(reinterpret_cast<const char*>(Data + 1), qsizetype(Size - 1));
    CheckReal(Text, Format, RealBounds[(Data[0] >> 1) % RealBounds.size()]);
    CheckMilliseconds(Text, Format, MsBounds[(Data[0] >> 3) % MsBounds.size()]);
    return 0;
}
