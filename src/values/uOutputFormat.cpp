#include "values/uOutputFormat.h"

#include <QLocale>

// Interim form: whole numbers only, grouped as the user's locale groups them.

TNumberFormatSettings NumberFormatSettings;

void ReadNumberFormatSettings()
{
    const QLocale Locale = QLocale::system();
    NumberFormatSettings.DecimalSeparator = Locale.decimalPoint();
    NumberFormatSettings.ThousandSeparator = Locale.groupSeparator();
    NumberFormatSettings.NegativeSign = Locale.negativeSign();
}

QString NumberToText(int64_t Value, int32_t /*Decimals*/, TOutputFormat Format)
{
    if (Format == ofIO)
        return QString::number(Value);
    return QLocale::system().toString(qlonglong(Value));
}

QString NumberToText(int32_t Value, int32_t Decimals, TOutputFormat Format)
{
    return NumberToText(int64_t(Value), Decimals, Format);
}
