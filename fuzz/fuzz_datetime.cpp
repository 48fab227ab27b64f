// The date and time readers. Machine dates are 0 or a real day from year 1 to
// 9999 and write back to themselves; machine times of a day do the same; the
// regional forms give a finite value or raise EConvertError.
#include "FuzzSupport.h"
#include "files/uLogger.h"
#include "messages/uTypes.h"
#include "values/uInputFormat.h"
#include "values/uOutputFormat.h"

#include <QDate>
#include <cmath>
#include <functional>

namespace {
constexpr double MsPerDay = 86400000.0;
const QDate DateBase(1899, 12, 30);

class TCountingLogger : public TLogger {
public:
    void Add(const QString&, TMessageLevel) override { ++Count; }
    void Add(double, const QString&, TMessageLevel) override { ++Count; }
    int Count = 0;
};

void CheckMachineDate(const QString& Text)
{
    TCountingLogger Logger;
    const double Days = TextToDate(Text, ifIO, &Logger);
    FUZZ_CHECK(Days == std::trunc(Days));
    FUZZ_CHECK(Days >= DateBase.daysTo(QDate(1, 1, 1)) && Days <= DateBase.daysTo(QDate(9999, 12, 31)));
    if (Days != 0) {
        FUZZ_CHECK(Logger.Count == 0);
        FUZZ_CHECK(TextToDate(DateToText(Days, ofIO), ifIO, &Logger) == Days);
    }
}

void CheckMachineTime(const QString& Text)
{
    const int32_t Ms = TextToTimeMs(Text, ifIO);
    FUZZ_CHECK(Ms >= 0);
    FUZZ_CHECK(TextToTime(Text, ifIO) == Ms / MsPerDay);
    if (Ms < MsPerDay)
        FUZZ_CHECK(TextToTimeMs(TimeToText(Ms / MsPerDay, 3, ofIO), ifIO) == Ms);
}

void CheckRegional(const std::function<double()>& Read)
{
    try {
        FUZZ_CHECK(std::isfinite(Read()));
    } catch (const EConvertError&) {
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    InitFuzzing(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const QString Text = QString::fromUtf8(reinterpret_cast<const char*>(Data), qsizetype(Size));
    CheckMachineDate(Text);
    CheckMachineTime(Text);
    FUZZ_CHECK(std::isfinite(TextToDateTime(Text, ifIO)));
    CheckRegional([&] { return TextToDate(Text, ifDisplay); });
    CheckRegional([&] { return TextToTime(Text, ifDisplay); });
    CheckRegional([&] { return TextToDateTime(Text, ifDisplay); });
    return 0;
}
