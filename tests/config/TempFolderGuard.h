#pragma once
// Points the protected rewrite's temporary copies into a test's own folder,
// so that test programs running side by side never share a copy.

#include "files/uFiles.h"

#include <QDir>

class TTempFolderGuard {
public:
    explicit TTempFolderGuard(const QString& Folder) : FSaved(TempFolder)
    {
        TempFolder = Folder + QStringLiteral("tmp/");
        QDir().mkpath(TempFolder);
    }
    ~TTempFolderGuard() { TempFolder = FSaved; }
    TTempFolderGuard(const TTempFolderGuard&) = delete;
    TTempFolderGuard& operator=(const TTempFolderGuard&) = delete;

private:
    QString FSaved;
};
