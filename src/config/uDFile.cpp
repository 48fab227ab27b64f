#include "config/uDFile.h"

#include "files/uWatch.h"
#include "messages/uMsg.h"

#include <QTimer>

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
    // Our own write must not look like another program's change, so the file
    // is out of the watch while it is written and taken in again with its new
    // time, whatever the save did.
    const TWatchFileChangedEx OnChange(this, &TDFile::FileChanged);
    WatchRemoveFile(FFileName, OnChange);
    try {
        RWData(true);
    } catch (const Exception& E) {
        // The tick runs from the event loop, which an exception must not leave.
        LogException(E);
    }
    WatchAddFile(FFileName, OnChange);
}

void TDFile::FileChanged(const QString& /*FileName*/) { RWData(false); }
