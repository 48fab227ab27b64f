#pragma once
// Makes file calls fail as a disk or a folder would: the Nth write and
// those after it fail with ENOSPC, no new file can be made in one folder,
// and files cannot be cut shorter. The system's calls come back when it goes.

#include "platform/uFileCalls.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
#include <climits>

class TFailingFileCalls {
public:
    TFailingFileCalls()
    {
        State() = TState();
        FileCalls.PWrite = CountedWrite;
        FileCalls.MkOsTemp = RefusingMkOsTemp;
        FileCalls.FTruncate = Truncate;
        FileCalls.Unlink = RefusingUnlink;
    }
    ~TFailingFileCalls() { FileCalls = SystemFileCalls; }
    TFailingFileCalls(const TFailingFileCalls&) = delete;
    TFailingFileCalls& operator=(const TFailingFileCalls&) = delete;

    // Count writes from N on (1 = the next one) fail with ENOSPC.
    void FailWrites(int N, int Count = INT_MAX)
    {
        State().Writes = 0;
        State().FailFrom = N;
        State().FailTo = Count == INT_MAX ? INT_MAX : N + Count - 1;
    }
    // mkostemp fails with EACCES for new files in Folder (ending with "/").
    void RefuseNewFilesIn(const QString& Folder) { State().Refused = QFile::encodeName(Folder); }
    void RefuseNoNewFiles() { State().Refused.clear(); }
    // unlink fails with EACCES for the files in Folder (ending with "/").
    void RefuseDeletesIn(const QString& Folder) { State().RefusedDeletes = QFile::encodeName(Folder); }
    // ftruncate fails with EIO.
    void FailTruncates() { State().FailTruncates = true; }
    int Writes() const { return State().Writes; }

private:
    struct TState {
        int Writes = 0;
        int FailFrom = 0;
        int FailTo = 0;
        QByteArray Refused;
        QByteArray RefusedDeletes;
        bool FailTruncates = false;
    };
    static TState& State()
    {
        static TState Armed;
        return Armed;
    }

    static ssize_t CountedWrite(int Handle, const void* Buffer, size_t Count, off_t Offset)
    {
        TState& Armed = State();
        ++Armed.Writes;
        if (Armed.Writes >= Armed.FailFrom && Armed.Writes <= Armed.FailTo) {
            errno = ENOSPC;
            return -1;
        }
        return SystemFileCalls.PWrite(Handle, Buffer, Count, Offset);
    }

    static int Truncate(int Handle, off_t Size)
    {
        if (State().FailTruncates) {
            errno = EIO;
            return -1;
        }
        return SystemFileCalls.FTruncate(Handle, Size);
    }

    static bool InFolder(const QByteArray& Name, const QByteArray& Folder)
    {
        return !Folder.isEmpty() && Name.startsWith(Folder) && !Name.mid(Folder.size()).contains('/');
    }

    static int RefusingMkOsTemp(char* Template, int Flags)
    {
        if (InFolder(Template, State().Refused)) {
            errno = EACCES;
            return -1;
        }
        return SystemFileCalls.MkOsTemp(Template, Flags);
    }

    static int RefusingUnlink(const char* Name)
    {
        if (InFolder(Name, State().RefusedDeletes)) {
            errno = EACCES;
            return -1;
        }
        return SystemFileCalls.Unlink(Name);
    }
};
