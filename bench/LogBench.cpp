// Writes 200,000 entries through a direct-write TLog and the very same bytes
// with one plain write() per entry, and prints both times and their ratio:
// the cost of time stamp, escaping, encoding and locking on top of the write
// that each entry needs anyway.
//
// The machine is shared, so the two writers take turns in blocks of entries:
// a busy spell then slows both alike. Beside the totals come the best block
// of each and the processor time, both less disturbed by a busy machine.

#include "files/uCharset.h"
#include "files/uFile.h"
#include "files/uLog.h"
#include "messages/uMsg.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace {
using TClock = std::chrono::steady_clock;
constexpr int EntryCount = 200000;
constexpr int BlockSize = 10000;

double Seconds(TClock::time_point Start) { return std::chrono::duration<double>(TClock::now() - Start).count(); }

double CpuSeconds(std::clock_t Start) { return double(std::clock() - Start) / CLOCKS_PER_SEC; }

// The lines a reader finds behind its position, each with its line end.
QList<QByteArray> NewLines(QFile& Reader)
{
    QList<QByteArray> Lines = Reader.readAll().split('\n');
    Lines.removeLast();
    for (QByteArray& Line : Lines)
        Line += '\n';
    return Lines;
}

// Wall-clock time in total and of the best block, and processor time.
struct TTime {
    double Total = 0;
    double BestBlock = 1e9;
    double Cpu = 0;

    void Add(double Time, double CpuTime)
    {
        Total += Time;
        BestBlock = std::min(BestBlock, Time);
        Cpu += CpuTime;
    }
};

struct TTimes {
    TTime Log;
    TTime Plain;
    qsizetype Entries = 0;
};

void WriteBlock(TLog& Log, QFile& Reader, int Plain, int First, TTimes& Times)
{
    const QString Text = QStringLiteral("Opening for Read Only /home/user/.config/Tarvin/Tarvin.ini\tentry ");
    // The texts are made before the clock starts: they are the caller's work.
    QStringList Texts;
    for (int i = First; i < First + BlockSize; ++i)
        Texts += Text + QString::number(i);
    auto Start = TClock::now();
    std::clock_t CpuStart = std::clock();
    for (const QString& Entry : Texts)
        Log.Add(Entry, mlInformation);
    Times.Log.Add(Seconds(Start), CpuSeconds(CpuStart));

    const QList<QByteArray> Lines = NewLines(Reader);
    Times.Entries += Lines.size();
    Start = TClock::now();
    CpuStart = std::clock();
    for (const QByteArray& Line : Lines)
        if (write(Plain, Line.constData(), size_t(Line.size())) != Line.size())
            break;
    Times.Plain.Add(Seconds(Start), CpuSeconds(CpuStart));
}
} // namespace

int main()
{
    InitCharset(); // the decoders the program reads text with
    InitMessages();
    InitFileModeNames();
    QTemporaryDir Folder;
    const QString LogName = Folder.filePath(QStringLiteral("Tarvin.log"));
    const int Plain = open(QFile::encodeName(Folder.filePath(QStringLiteral("plain.log"))).constData(),
                           O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    TTimes Times;
    {
        TLog Log(LogName, mlInformation, true);
        QFile Reader(LogName);
        if (Plain < 0 || !Reader.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
            std::fprintf(stderr, "Cannot open the files.\n");
            return 1;
        }
        NewLines(Reader); // header and "Started"
        for (int First = 0; First < EntryCount; First += BlockSize)
            WriteBlock(Log, Reader, Plain, First, Times);
    }
    close(Plain);
    if (Times.Entries != EntryCount) {
        std::fprintf(stderr, "The log holds %lld entries instead of %d.\n", static_cast<long long>(Times.Entries),
                     EntryCount);
        return 1;
    }
    std::printf("%d entries, %lld bytes\n", EntryCount, static_cast<long long>(QFile(LogName).size()));
    for (const auto& [Name, Time] : {std::pair{"TLog direct write:", Times.Log}, {"plain write():    ", Times.Plain}})
        std::printf("%s %.3f s (%.2f us per entry); best block %.2f us per entry; processor %.3f s\n", Name, Time.Total,
                    Time.Total / EntryCount * 1e6, Time.BestBlock / BlockSize * 1e6, Time.Cpu);
    std::printf("ratio:             %.2f, of the best blocks %.2f, of processor time %.2f (goal 1.3)\n",
                Times.Log.Total / Times.Plain.Total, Times.Log.BestBlock / Times.Plain.BestBlock,
                Times.Log.Cpu / Times.Plain.Cpu);
    return 0;
}
