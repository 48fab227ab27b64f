#pragma once
// A file whose whole content is read or written by one operation.

#include <QString>

class TRWFile {
public:
    TRWFile() = default;
    virtual ~TRWFile() = default;
    TRWFile(const TRWFile&) = delete;
    TRWFile& operator=(const TRWFile&) = delete;

    // Save false reads the data again, true writes them.
    virtual void RWData(bool Save) = 0;

    const QString& FileName() const { return FFileName; }
    // A new name is stored and the data are read again from it.
    void SetFileName(const QString& Value);
    bool Open(const QString& FileName);

protected:
    QString FFileName;
};
