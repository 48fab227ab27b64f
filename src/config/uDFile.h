#pragma once
// A whole-content file that saves itself periodically and reloads when
// another program changes it.

#include "config/uRWFile.h"
#include "files/uWatch.h"

#include <QString>

#include <cstdint>
#include <memory>

class QTimer;

// The file's modification time, 0 when there is no such file.
int64_t FileStamp(const QString& FileName);

class TDFile : public TRWFile {
public:
    TDFile();
    ~TDFile() override;

    uint32_t SaveInterval() const { return FSaveInterval; }
    void SetSaveInterval(uint32_t Milliseconds);

    // The timer's tick: writes the data and watches the file from then on.
    void PeriodicSave();

    // The file could not be loaded: it is neither saved nor watched.
    virtual bool Refused() const { return false; }

protected:
    // Another program changed the file since the data were last read or
    // written.
    virtual bool ChangedOutside() { return false; }
    // The file holds changes of another program that the data have not
    // taken in: a new change, or one a save merged without a reload.
    virtual bool OutsideEditsPending() { return false; }

    // A save runs, or a question it asked is open: no other save starts.
    bool FSaving = false;

private:
    void FileChanged(const QString& FileName);
    TWatchedFile* FindWatch(const TWatchFileChangedEx& OnChange) const;

    uint32_t FSaveInterval = 60000;
    std::unique_ptr<QTimer> FTimer;
};
