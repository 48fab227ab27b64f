// Appends entries to a log as one more process would: LogWriter <log file>
// <tag> <count>. Each entry reads "<tag> <number> " and a long tail, so that
// a line written in pieces or over another one shows; two writers of 10,000
// entries stay below the size at which a starting copy moves the log aside.

#include "files/uLog.h"
#include "files/uFile.h"
#include "messages/uMsg.h"

#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: LogWriter <log file> <tag> <count>\n");
        return 2;
    }
    InitMessages();
    InitFileModeNames();
    const QString Tag = QString::fromLocal8Bit(argv[2]);
    const int Count = QString::fromLocal8Bit(argv[3]).toInt();
    const QString Tail(50, u'ž');
    TLog Log(QString::fromLocal8Bit(argv[1]), mlInformation, true);
    Log.SetFollowInterval({});
    for (int i = 0; i < Count; ++i)
        Log.Add(Tag + u' ' + QString::number(i) + u' ' + Tail, mlWarning);
    return Log.Opened() ? 0 : 1;
}
