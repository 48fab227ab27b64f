/*
 * Turns the text of two kernel files into an average idle time and a set of byte counts. Each
 * public reader fetches the whole file and hands the text to a parser, which works on any text and
 * so can be called without /proc. Both parsers walk the text line by line, split each line at
 * blanks and pick lines by their first field. The fields are views into the text, so it has to
 * outlive the parsing; no state is kept between calls.
 */
#include "platform/uSystemStatus.h"

#include <QFile>
#include <QList>

#include <algorithm>

#include <sys/resource.h>
#include <unistd.h>

namespace {

QByteArray ReadProcFile(const char* FileName)
{
    QFile File(QString::fromLatin1(FileName));
    // The kernel reports no size for these files: read them to their end.
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

// Runs of blanks count as one separator: "cpu  10 20" gives "cpu", "10" and "20". The results
// point into Line and are valid only as long as its text.
QList<QByteArrayView> Fields(QByteArrayView Line)
{
    QList<QByteArrayView> Result;
    qsizetype Start = -1;
    // Goes one step past the end, which counts as a blank, so that a field reaching the end of the
    // line is closed too.
    for (qsizetype i = 0; i <= Line.size(); ++i) {
        const bool Blank = i == Line.size() || Line[i] == ' ' || Line[i] == '\t';
        if (Blank && Start >= 0) {
            Result.append(Line.sliced(Start, i - Start));
            Start = -1;
        } else if (!Blank && Start < 0)
            Start = i;
    }
    return Result;
}

// None for text that is not a whole number, for a negative one and for one beyond 64 bits.
std::optional<int64_t> ToNumber(QByteArrayView Text)
{
    bool Ok = false;
    const qlonglong Value = Text.toLongLong(&Ok);
    return Ok && Value >= 0 ? std::optional<int64_t>(Value) : std::nullopt;
}

// The last line needs no line break; an empty line between two others is still handed over.
template <typename Handler>
void ForEachLine(QByteArrayView Text, Handler&& Handle)
{
    while (!Text.isEmpty()) {
        const qsizetype End = Text.indexOf('\n');
        Handle(End < 0 ? Text : Text.first(End));
        Text = End < 0 ? QByteArrayView() : Text.sliced(End + 1);
    }
}

} // namespace

std::optional<int64_t> ProcessorIdleTime()
{
    return ParseProcessorIdleTime(ReadProcFile("/proc/stat"), sysconf(_SC_CLK_TCK));
}

std::optional<int64_t> ParseProcessorIdleTime(QByteArrayView ProcStat, int64_t TicksPerSecond)
{
    std::optional<int64_t> Ticks;
    int64_t Processors = 0;
    ForEachLine(ProcStat, [&](QByteArrayView Line) {
        const QList<QByteArrayView> Field = Fields(Line);
        if (Field.isEmpty() || !Field[0].startsWith("cpu"))
            return;
        // Lines such as "cpu0" only count the processors; their times are already in the "cpu"
        // line.
        if (Field[0] != "cpu") {
            ++Processors;
            return;
        }
        // user nice system idle iowait ...; kernels before 2.6 had no iowait.
        const std::optional<int64_t> Idle = Field.size() > 4 ? ToNumber(Field[4]) : std::nullopt;
        // A missing field counts as 0, but one that is present and unreadable leaves the result
        // empty.
        const std::optional<int64_t> IOWait = Field.size() > 5 ? ToNumber(Field[5]) : 0;
        if (Idle && IOWait)
            Ticks = *Idle + *IOWait;
    });
    // 4000 ticks at 100 a second on 2 processors give 4000 * 10,000,000 / 200 = 200,000,000 units,
    // or 20 seconds.
    if (!Ticks || TicksPerSecond <= 0)
        return std::nullopt;
    // The "cpu" line sums every processor: the share of the elapsed time is
    // that of the average one. Long double keeps long uptimes on many
    // processors from overflowing.
    const long double Time = static_cast<long double>(*Ticks) * 10'000'000.0L /
        (static_cast<long double>(TicksPerSecond) * static_cast<long double>(std::max<int64_t>(Processors, 1)));
    return int64_t(Time);
}

bool ReadMemoryStatus(TMemoryStatus& Status)
{
    // Filled apart and copied at the end, so that a failure leaves the caller's values alone.
    TMemoryStatus Read;
    if (!ParseMemInfo(ReadProcFile("/proc/meminfo"), Read))
        return false;
    rlimit Limit{};
    // The limit is unsigned and is capped before it goes into a signed number.
    if (getrlimit(RLIMIT_AS, &Limit) == 0 && Limit.rlim_cur != RLIM_INFINITY)
        Read.AddressSpaceLimit = int64_t(std::min<rlim_t>(Limit.rlim_cur, INT64_MAX));
    Status = Read;
    return true;
}

bool ParseMemInfo(QByteArrayView MemInfo, TMemoryStatus& Status)
{
    std::optional<int64_t> Total, Available, CommitLimit, Committed;
    ForEachLine(MemInfo, [&](QByteArrayView Line) {
        const QList<QByteArrayView> Field = Fields(Line);
        if (Field.size() < 2)
            return;
        // Values are in KiB ("kB").
        const std::optional<int64_t> Value = ToNumber(Field[1]);
        // Checked before the multiplication, which could overflow otherwise.
        if (!Value || *Value > INT64_MAX / 1024)
            return;
        const int64_t Bytes = *Value * 1024;
        if (Field[0] == "MemTotal:")
            Total = Bytes;
        else if (Field[0] == "MemAvailable:")
            Available = Bytes;
        else if (Field[0] == "CommitLimit:")
            CommitLimit = Bytes;
        else if (Field[0] == "Committed_AS:")
            Committed = Bytes;
    });
    if (!Total || !Available)
        return false;
    // Without a commit limit the total is 0; without a committed size the whole limit counts as
    // available. The address-space limit is not touched here.
    Status.TotalPhys = *Total;
    Status.AvailPhys = *Available;
    Status.TotalPageFile = CommitLimit.value_or(0);
    Status.AvailPageFile = Status.TotalPageFile - Committed.value_or(0);
    return true;
}
