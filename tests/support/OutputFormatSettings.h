/*
 * Swaps the global number format settings while a scoped object lives, and supplies the locales
 * and plain settings to make one from.
 */
#pragma once
// Regional settings for one test, the program's own put back afterwards.

#include "support/TestSupport.h"
#include "values/uOutputFormat.h"

class TScopedNumberFormat {
public:
    explicit TScopedNumberFormat(const TNumberFormatSettings& Settings) : FSaved(NumberFormatSettings)
    {
        NumberFormatSettings = Settings;
    }
    explicit TScopedNumberFormat(const QLocale& Locale) : TScopedNumberFormat(LocaleNumberFormatSettings(Locale)) {}
    ~TScopedNumberFormat()
    {
        NumberFormatSettings = FSaved;
        // Base and grouping go back to fixed values, not to what they were at construction: a test
        // may change them freely, but a different value set beforehand is lost.
        NumberBase = 10;
        UseDigitGrouping = true;
    }
    TScopedNumberFormat(const TScopedNumberFormat&) = delete;
    TScopedNumberFormat& operator=(const TScopedNumberFormat&) = delete;

private:
    TNumberFormatSettings FSaved;
};

inline QLocale CzechLocale() { return QLocale(QLocale::Czech, QLocale::Czechia); }
inline QLocale GermanLocale() { return QLocale(QLocale::German, QLocale::Germany); }
inline QLocale AmericanLocale() { return QLocale(QLocale::English, QLocale::UnitedStates); }
// The regional form of the worked examples: "." and ",", groups of 3.
inline TNumberFormatSettings PlainSettings() { return TNumberFormatSettings(); }
