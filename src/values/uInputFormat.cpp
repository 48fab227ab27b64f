#include "values/uInputFormat.h"

#include "files/uLogger.h"
#include "messages/uMsg.h"
#include "messages/uParserMsg.h"
#include "values/uDParser.h"
#include "values/uDateTime.h"
#include "values/uOutputFormat.h"

#include <QDate>
#include <QLocale>
#include <QTime>

#include <cmath>
#include <limits>

namespace {
void SetSeparators(TDParser& Parser, TInputFormat InputFormat)
{
    Parser.InputFormat = InputFormat;
    if (InputFormat == ifDisplay) {
        Parser.DecimalSep = NumberFormatSettings.DecimalSeparator;
        Parser.ThousandSep = NumberFormatSettings.ThousandSeparator;
        Parser.NegativeSign = NumberFormatSettings.NegativeSign;
    } else {
        Parser.DecimalSep = QStringLiteral(".");
        Parser.ThousandSep = QStringLiteral(",");
    }
}

template <typename TInteger>
TInteger TextToIntegral(const QString& Line, TInputFormat InputFormat, TInteger MinVal, TInteger DefVal,
                        TInteger MaxVal, TInteger Denominator, TParserMessages* Messages)
{
    const long double D = Denominator;
    const long double Value = std::nearbyint(TextToReal(Line, InputFormat, Messages, MinVal / D, DefVal / D,
                                                        MaxVal / D) * D);
    // The bounds divided and multiplied back may miss by a rounding step.
    if (!(Value > MinVal))
        return MinVal;
    if (!(Value < MaxVal))
        return MaxVal;
    return TInteger(Value);
}

struct TDateFields {
    int32_t Year = 0;
    int32_t Month = 0;
    int32_t Day = 0;
};

// The first separator present decides the order of the three fields; without
// one the text is YYMMDD or YYYYMMDD. False for a text of neither kind.
bool MachineDateFields(const QString& Line, TDateFields& Fields)
{
    static const struct {
        char16_t Separator;
        int32_t TDateFields::*Order[3];
    } Layouts[] = {
        {u'/', {&TDateFields::Month, &TDateFields::Day, &TDateFields::Year}},
        {u'-', {&TDateFields::Year, &TDateFields::Month, &TDateFields::Day}},
        {u':', {&TDateFields::Year, &TDateFields::Month, &TDateFields::Day}},
        {u'.', {&TDateFields::Day, &TDateFields::Month, &TDateFields::Year}},
    };
    for (const auto& Layout : Layouts) {
        if (!Line.contains(QChar(Layout.Separator)))
            continue;
        qsizetype Index = 0;
        for (int32_t TDateFields::*Field : Layout.Order) {
            Fields.*Field = LenientStrToInt<int32_t>(Line, Index);
            // Whatever ends a field up to the next separator is not part of it.
            while (Index < Line.size() && Line[Index] != Layout.Separator)
                ++Index;
            if (Index < Line.size())
                ++Index;
        }
        return true;
    }
    const QStringView Text(Line);
    if (Line.size() == 6) {
        const int32_t Year = LenientStrToInt<int32_t>(Text.mid(0, 2));
        Fields = {Year < 30 ? 2000 + Year : 1900 + Year, LenientStrToInt<int32_t>(Text.mid(2, 2)),
                  LenientStrToInt<int32_t>(Text.mid(4, 2))};
        return true;
    }
    if (Line.size() == 8) {
        Fields = {LenientStrToInt<int32_t>(Text.mid(0, 4)), LenientStrToInt<int32_t>(Text.mid(4, 2)), LenientStrToInt<int32_t>(Text.mid(6, 2))};
        return true;
    }
    return false;
}

// A two-digit year means this century up to 2029 and the last one from 1930,
// as in the machine form YYMMDD.
QDate WithCentury(QDate Date, const QString& Format)
{
    if (!Format.contains(QLatin1String("yy")) || Format.contains(QLatin1String("yyyy")))
        return Date;
    const int Year = Date.year() % 100;
    return Date.addYears((Year < 30 ? 2000 + Year : 1900 + Year) - Date.year());
}

// The regional forms read once at start: the one the program writes first,
// then the locale's own shorter ones a user may type.
QStringList RegionalDateFormats()
{
    QStringList Formats{NumberFormatSettings.ShortDateFormat,
                        NumberFormatSettings.Locale.dateFormat(QLocale::ShortFormat)};
    Formats.removeDuplicates();
    return Formats;
}

QStringList RegionalTimeFormats()
{
    QStringList Formats{NumberFormatSettings.LongTimeFormat, NumberFormatSettings.ShortTimeFormat};
    Formats.removeDuplicates();
    return Formats;
}

// Qt does not read back every locale's own text (digits outside the basic
// plane, some day-period words), so such a text is read once more with ASCII
// digits and "AM" and "PM" in the C locale, in the same format.
QString WithPlainDigitsAndDayPeriods(const QString& Text)
{
    QString Result;
    for (const char32_t C : Text.toUcs4()) {
        const int Digit = QChar::digitValue(C);
        Result += Digit >= 0 ? QString(QChar(u'0' + Digit)) : QString::fromUcs4(&C, 1);
    }
    const QLocale& Locale = NumberFormatSettings.Locale;
    // The longer word first, in case one holds the other.
    QStringList Periods{Locale.amText(), Locale.pmText()};
    const bool PmFirst = Periods[1].size() > Periods[0].size();
    for (int i : {PmFirst ? 1 : 0, PmFirst ? 0 : 1})
        if (!Periods[i].isEmpty())
            Result.replace(Periods[i], i == 0 ? QStringLiteral("AM") : QStringLiteral("PM"), Qt::CaseInsensitive);
    return Result;
}

// True when Format has an AM/PM section ("a", "ap", "A", "AP" outside quotes).
bool HasDayPeriod(const QString& Format)
{
    bool Quoted = false;
    for (const QChar C : Format)
        if (C == u'\'')
            Quoted = !Quoted;
        else if (!Quoted && (C == u'a' || C == u'A'))
            return true;
    return false;
}

// The first format (and locale) that reads Line. Qt's parser reads past its
// own buffer when a locale's day-period word has more than one word in it
// ("e pasdites"), so formats with a day period are read in the plain form only.
template <typename TValue, typename TRead>
TValue ReadRegional(const QString& Line, const QStringList& Formats, const TRead& Read)
{
    for (const QString& Format : Formats)
        if (!HasDayPeriod(Format))
            if (const TValue Value = Read(NumberFormatSettings.Locale, Line, Format); Value.isValid())
                return Value;
    const QString Plain = WithPlainDigitsAndDayPeriods(Line);
    for (const QString& Format : Formats)
        if (const TValue Value = Read(QLocale::c(), Plain, Format); Value.isValid())
            return Value;
    return {};
}

bool RegionalTime(const QString& Line, double& Result)
{
    const QTime Time = ReadRegional<QTime>(Line, RegionalTimeFormats(), [](const QLocale& Locale, const QString& Text,
                                                                          const QString& Format) {
        return Locale.toTime(Text, Format);
    });
    if (Time.isValid())
        Result = TimeToDateTime(Time);
    return Time.isValid();
}

bool RegionalDate(const QString& Line, double& Result)
{
    QString UsedFormat;
    const QDate Date = ReadRegional<QDate>(Line, RegionalDateFormats(), [&](const QLocale& Locale, const QString& Text,
                                                                          const QString& Format) {
        UsedFormat = Format;
        return Locale.toDate(Text, Format);
    });
    if (Date.isValid())
        Result = DateToDateTime(WithCentury(Date, UsedFormat));
    return Date.isValid();
}

// The date alone, or the date, blanks and a time.
bool RegionalDateTime(const QString& Line, double& Result)
{
    const QString Text = Line.trimmed();
    if (RegionalDate(Text, Result))
        return true;
    for (qsizetype Space = Text.indexOf(u' '); Space > 0; Space = Text.indexOf(u' ', Space + 1)) {
        double Date = 0;
        double Time = 0;
        if (RegionalDate(Text.left(Space), Date) && RegionalTime(Text.mid(Space + 1).trimmed(), Time)) {
            Result = Date + Time;
            return true;
        }
    }
    return false;
}

[[noreturn]] void InvalidText(const QString& Line, const char* Kind)
{
    throw EConvertError(QStringLiteral("'%1' is not a valid %2").arg(Line, QLatin1String(Kind)));
}
} // namespace

int DigitValue(QChar C, int Base)
{
    const char16_t Code = C.unicode();
    int Value = -1;
    if (Code >= u'0' && Code <= u'9')
        Value = Code - u'0';
    else if (Code >= u'A' && Code <= u'F')
        Value = Code - u'A' + 10;
    else if (Code >= u'a' && Code <= u'f')
        Value = Code - u'a' + 10;
    return Value < Base ? Value : -1;
}

long double TextToReal(const QString& Line, TInputFormat InputFormat, TParserMessages* Messages,
                       long double MinVal, long double DefVal, long double MaxVal)
{
    TParserMessages Private;
    TDParser Parser(Line);
    Parser.Messages = Messages ? Messages : &Private;
    SetSeparators(Parser, InputFormat);
    const long double Value = Parser.ReadFA(MinVal, DefVal, MaxVal);
    if (!Messages) {
        // Text left after the expression is not worth an error of its own.
        Parser.Messages = nullptr;
        if (Private.Count() > 0)
            throw EConvertError(Private.ToString());
    }
    return Value;
}

int32_t TextToInteger(const QString& Line, TInputFormat InputFormat, int32_t MinVal, int32_t DefVal,
                      int32_t MaxVal, int32_t Denominator, TParserMessages* Messages)
{
    return TextToIntegral(Line, InputFormat, MinVal, DefVal, MaxVal, Denominator, Messages);
}

uint32_t TextToCardinal(const QString& Line, TInputFormat InputFormat, uint32_t MinVal, uint32_t DefVal,
                        uint32_t MaxVal, uint32_t Denominator, TParserMessages* Messages)
{
    return TextToIntegral(Line, InputFormat, MinVal, DefVal, MaxVal, Denominator, Messages);
}

int64_t TextToInt64(const QString& Line, TInputFormat InputFormat, int64_t MinVal, int64_t DefVal, int64_t MaxVal,
                    int64_t Denominator, TParserMessages* Messages)
{
    return TextToIntegral(Line, InputFormat, MinVal, DefVal, MaxVal, Denominator, Messages);
}

uint8_t TextToByte(const QString& Line, TInputFormat InputFormat, uint8_t DefVal, TParserMessages* Messages)
{
    return uint8_t(TextToCardinal(Line, InputFormat, 0, DefVal, 255, 1, Messages));
}

uint32_t TextToMilliseconds(const QString& Line, uint32_t MinVal, uint32_t DefVal, uint32_t MaxVal,
                            TInputFormat InputFormat, TParserMessages* Messages)
{
    TDParser Parser(Line);
    Parser.Messages = Messages;
    SetSeparators(Parser, InputFormat);
    if (InputFormat == ifDisplay)
        Parser.TimeSep = NumberFormatSettings.TimeSeparator;
    return Parser.ReadMs(MinVal, DefVal, MaxVal);
}

double TextToDate(const QString& Line, TInputFormat InputFormat, TLogger* Logger)
{
    if (Line.isEmpty())
        return 0;
    if (InputFormat == ifDisplay) {
        double Result = 0;
        if (!RegionalDateTime(Line, Result))
            InvalidText(Line, "date");
        return Result;
    }
    TDateFields Fields;
    if (!MachineDateFields(Line, Fields))
        return 0;
    if (Fields.Month > 50)
        Fields.Month -= 50;
    const QDate Date(Fields.Year, Fields.Month, Fields.Day);
    if (Fields.Year >= 1 && Fields.Year <= 9999 && Date.isValid())
        return DateToDateTime(Date);
    const QString Message = QStringLiteral("Invalid date %1.");
    if (Logger)
        Logger->Add(ReplaceParam(TranslateText(Message), {Line}), mlWarning);
    else
        ErrorMsg(Message, {Line});
    return 0;
}

int32_t TextToTimeMs(const QString& Line, TInputFormat InputFormat)
{
    if (InputFormat == ifDisplay) {
        double Time = 0;
        if (!RegionalTime(Line.trimmed(), Time))
            InvalidText(Line, "time");
        return int32_t(std::nearbyint(Time * MSecsPerDay));
    }
    if (Line.isEmpty())
        return 0;
    // The last "." or "," before the final character marks the fraction.
    qsizetype Mark = Line.size() - 2;
    while (Mark >= 0 && Line[Mark] != u'.' && Line[Mark] != u',')
        --Mark;
    int64_t Total = 0;
    if (Mark >= 0) {
        int64_t Place = 100;
        for (qsizetype i = Mark + 1; i < Line.size() && Place > 0; ++i)
            if (Line[i] >= u'0' && Line[i] <= u'9') {
                Total += (Line[i].unicode() - u'0') * Place;
                Place /= 10;
            }
    }
    // Read backwards: seconds, then ":" moves to minutes and then to hours.
    constexpr int64_t Limit = 100000000;
    int64_t Place = 1000;
    int32_t Colons = 0;
    for (qsizetype i = (Mark >= 0 ? Mark : Line.size()) - 1; i >= 0 && Total <= Limit; --i) {
        const QChar C = Line[i];
        if (C >= u'0' && C <= u'9') {
            Total += (C.unicode() - u'0') * Place;
            if (Place < Limit)
                Place *= 10;
        } else if (C == u':')
            Place = ++Colons == 1 ? 60000 : 3600000;
    }
    return int32_t(std::min<int64_t>(Total, std::numeric_limits<int32_t>::max()));
}

double TextToTime(const QString& Line, TInputFormat InputFormat)
{
    if (InputFormat == ifDisplay) {
        double Time = 0;
        if (!RegionalTime(Line.trimmed(), Time))
            InvalidText(Line, "time");
        return Time;
    }
    return TextToTimeMs(Line, ifIO) / double(MSecsPerDay);
}

double TextToDateTime(const QString& Line, TInputFormat InputFormat)
{
    if (InputFormat == ifDisplay) {
        if (Line.isEmpty())
            return 0;
        double Result = 0;
        if (!RegionalDateTime(Line, Result))
            InvalidText(Line, "date and time");
        return Result;
    }
    const qsizetype Space = Line.indexOf(u' ');
    if (Space < 0)
        return TextToDate(Line, ifIO);
    qsizetype TimeEnd = Line.indexOf(u'\r', Space + 1);
    if (TimeEnd < 0)
        TimeEnd = Line.size();
    return TextToDate(Line.left(Space), ifIO) + TextToTime(Line.mid(Space + 1, TimeEnd - Space - 1), ifIO);
}
