#pragma once
// A whole-content file that saves itself periodically and reloads when
// another program changes it.

#include "config/uRWFile.h"

#include <QString>

#include <cstdint>
#include <memory>

class QTimer;

class TDFile : public TRWFile {
public:
    TDFile();
    ~TDFile() override;

    uint32_t SaveInterval() const { return FSaveInterval; }
    void SetSaveInterval(uint32_t Milliseconds);

    // The timer's tick: writes the data and watches the file from then on.
    void PeriodicSave();

private:
    void FileChanged(const QString& FileName);

    uint32_t FSaveInterval = 60000;
    std::unique_ptr<QTimer> FTimer;
};
