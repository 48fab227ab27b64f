#pragma once
// Text to values: numbers through the expression parser (so every numeric
// field accepts expressions, "MIN", "MAX", base prefixes and units), dates and
// times by fixed rules in the machine format and by the user's regional
// formats in the display format.

#include <QString>
#include <QStringView>

#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>

class TLogger;
class TParserMessages;

enum TInputFormat : uint8_t { ifIO, ifDisplay };

// The value of C as a digit of Base (up to 16, letters in either case), or -1.
int DigitValue(QChar C, int Base);

// Text to integer, leniently, as stored settings and date fields are read:
// blanks, any run of signs (each "-" turns the sign over), then the digits up
// to the first other character; no digits give 0. A number beyond the type's
// range gives the nearest end of it. Pos is where the reading starts and
// where it stopped.
template <std::integral T>
T LenientStrToInt(QStringView Text, qsizetype& Pos)
{
    using TUnsigned = std::make_unsigned_t<T>;
    while (Pos < Text.size() && (Text[Pos] == u' ' || Text[Pos] == u'\t'))
        ++Pos;
    bool Negative = false;
    for (; Pos < Text.size() && (Text[Pos] == u'+' || Text[Pos] == u'-'); ++Pos)
        Negative = Negative != (Text[Pos] == u'-');
    // The magnitude of the range's end on the number's side.
    const TUnsigned Limit = Negative ? TUnsigned(0u - TUnsigned(std::numeric_limits<T>::min()))
                                     : TUnsigned(std::numeric_limits<T>::max());
    TUnsigned Value = 0;
    for (; Pos < Text.size() && Text[Pos] >= u'0' && Text[Pos] <= u'9'; ++Pos) {
        const auto Digit = TUnsigned(Text[Pos].unicode() - u'0');
        Value = Digit > Limit || Value > (Limit - Digit) / 10u ? Limit : TUnsigned(Value * 10u + Digit);
    }
    return T(Negative ? TUnsigned(0u - Value) : Value);
}

template <std::integral T>
T LenientStrToInt(QStringView Text)
{
    qsizetype Pos = 0;
    return LenientStrToInt<T>(Text, Pos);
}

// With Messages given, the value is always returned (clamped into range, or
// DefVal for empty or unusable text) and the problems land in the list.
// Without it, any problem raises EConvertError listing the messages.
long double TextToReal(const QString& Line, TInputFormat InputFormat, TParserMessages* Messages,
                       long double MinVal, long double DefVal, long double MaxVal);
// The stored integer counts units of 1/Denominator: with 100, «12.5» is 1250.
int32_t TextToInteger(const QString& Line, TInputFormat InputFormat, int32_t MinVal, int32_t DefVal,
                      int32_t MaxVal, int32_t Denominator, TParserMessages* Messages);
uint32_t TextToCardinal(const QString& Line, TInputFormat InputFormat, uint32_t MinVal, uint32_t DefVal,
                        uint32_t MaxVal, uint32_t Denominator, TParserMessages* Messages);
int64_t TextToInt64(const QString& Line, TInputFormat InputFormat, int64_t MinVal, int64_t DefVal, int64_t MaxVal,
                    int64_t Denominator, TParserMessages* Messages);
uint8_t TextToByte(const QString& Line, TInputFormat InputFormat, uint8_t DefVal, TParserMessages* Messages);
// «1:30» is 90000, «2.5» 2500: a plain number counts seconds. Without a list
// the messages are dropped.
uint32_t TextToMilliseconds(const QString& Line, uint32_t MinVal, uint32_t DefVal, uint32_t MaxVal,
                            TInputFormat InputFormat, TParserMessages* Messages);

// Dates and date-times count days since 1899-12-30, the time of day as the
// fraction. An invalid machine date gives 0 and a warning to Logger (an error
// message without one); the regional forms raise EConvertError on bad text.
double TextToDate(const QString& Line, TInputFormat InputFormat, TLogger* Logger = nullptr);
int32_t TextToTimeMs(const QString& Line, TInputFormat InputFormat);
double TextToTime(const QString& Line, TInputFormat InputFormat);
double TextToDateTime(const QString& Line, TInputFormat InputFormat);
