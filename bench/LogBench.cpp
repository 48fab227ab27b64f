// Writes 200,000 entries through a direct-write TLog and the very same bytes
// with one plain write() per entry, and prints both times and their ratio:
// the cost of time stamp, escaping, encoding and locking on top of the write
// that each entry needs anyway.
//
// The machine is shared, so the two writers take turns in blocks of entries:
// a busy spell then slows both alike.

#include "files/uFile.h"
#include "files/uLog.h"
#include "messages/uMsg.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

namespace {
using TClock = std::chrono::steady_clock;
constexpr int EntryCount = 200000;
constexpr int BlockSize = 10000;

double Seconds(TClock::time_point Start) { return std::chrono::duration<double>(TClock::now() - Start).count(); }

// The lines a reader finds behind its position, each with its line end.
QList<QByteArray> NewLines(QFile& Reader)
{
    QList<QByteArray> Lines = Reader.readAll().split('\n');
    Lines.removeLast();
    for (QByteArray& Line : Lines)
        Line += '\n';
    return Lines;
}

struct TTimes {
    double Log = 0;
    double Plain = 0;
    qsizetype Entries = 0;
};

void WriteBlock(TLog& Log, QFile& Reader, int Plain, int First, TTimes& Times)
{
    const QString Text = QStringLiteral("Opening for Read Only /home/user/.config/Tarvin/Tarvin.ini\tentry ");
    auto Start = TClock::now();
    for (int i = First; i < First + BlockSize; ++i)
        Log.Add(Text + QString::number(i), mlInformation);
    Times.Log += Seconds(Start);

    const QList<QByteArray> Lines = NewLines(Reader);
    Times.Entries += Lines.size();
    Start = TClock::now();
    for (const QByteArray& Line : Lines)
        if (write(Plain, Line.constData(), size_t(Line.size())) != Line.size())
            break;
    Times.Plain += Seconds(Start);
}
} // namespace

int main()
{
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
    std::printf("TLog direct write: %.3f s (%.2f us per entry)\n", Times.Log, Times.Log / EntryCount * 1e6);
    std::printf("plain write():     %.3f s (%.2f us per entry)\n", Times.Plain, Times.Plain / EntryCount * 1e6);
    std::printf("ratio:             %.2f (limit 1.5)\n", Times.Log / Times.Plain);
    return 0;
}
