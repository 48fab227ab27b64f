#include "config/uDFile.h"

#include "files/uFiles.h"
#include "files/uWatch.h"
#include "messages/uMsg.h"

#include <QThread>
#include <QTimer>

namespace {
// A modification time no file has: the next check of the record sees a change.
constexpr int64_t UnseenChange = -1;

// The main loop is the first level; a modal window runs its own above it.
bool InModalLoop() { return QThread::currentThread()->loopLevel() > 1; }
} // namespace

int64_t FileStamp(const QString& FileName) { return FileExistsEx(FileName) ? GetFileModified(FileName) : 0; }

TDFile::TDFile() : FTimer(std::make_unique<QTimer>())
{
    FTimer->setInterval(int(FSaveInterval));
    QObject::connect(FTimer.get(), &QTimer::timeout, [this] { PeriodicSave(); });
    FTimer->start();
}

TDFile::~TDFile()
{
    FTimer.reset();
    WatchRemoveFile(FFileName, TWatchFileChangedEx(this, &TDFile::FileChanged));
}

void TDFile::SetSaveInterval(uint32_t Milliseconds)
{
    FSaveInterval = Milliseconds;
    FTimer->setInterval(int(Milliseconds));
}

void TDFile::PeriodicSave()
{
    // The timer ticks on in the modal loop of a save's own question.
    if (FSaving || Refused())
        return;
    const bool Outside = OutsideEditsPending();
    // The modal window may be the question whether to reload another
    // program's change: the file is left alone until it is answered.
    if (Outside && InModalLoop())
        return;
    // Our own write must not look like another program's change, so the file
    // is out of the watch while it is written and taken in again with its new
    // time, whatever the save did. A change of another program that the watch
    // has not seen yet stays unseen: the save merged it into the file without
    // reading it, and the next activation still offers the reload.
    const TWatchFileChangedEx OnChange(this, &TDFile::FileChanged);
    const TWatchedFile* Watched = FindWatch(OnChange);
    const bool Unseen = Outside && (Watched ? Watched->LastWriteTime != FileStamp(FFileName) : ChangedOutside());
    WatchRemoveFile(FFileName, OnChange);
    try {
        RWData(true);
    } catch (const Exception& E) {
        // The tick runs from the event loop, which an exception must not leave.
        LogException(E);
    }
    if (Refused())
        return;
    WatchAddFile(FFileName, OnChange);
    if (TWatchedFile* Added = FindWatch(OnChange); Added && Unseen)
        Added->LastWriteTime = UnseenChange;
}

TWatchedFile* TDFile::FindWatch(const TWatchFileChangedEx& OnChange) const
{
    for (TWatchedFile& Record : WatchedFiles)
        if (Record.OnChangeEx == OnChange && SameFileName(Record.FileName, FFileName))
            return &Record;
    return nullptr;
}

void TDFile::FileChanged(const QString& /*FileName*/) { RWData(false); }
