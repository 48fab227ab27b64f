#pragma once
// A languages folder of the tests' own: the program's work folder points to a
// temporary folder while it lives.

#include "files/uFiles.h"
#include "support/TestSupport.h"

#include <QDir>

class TLanguagesFolder {
public:
    TLanguagesFolder() : FSavedWorkFolder(WorkFolder)
    {
        QDir().mkpath(Folder.File(QStringLiteral("Languages")));
        WorkFolder = Folder.Path();
    }
    ~TLanguagesFolder() { WorkFolder = FSavedWorkFolder; }
    TLanguagesFolder(const TLanguagesFolder&) = delete;
    TLanguagesFolder& operator=(const TLanguagesFolder&) = delete;

    void AddLanguage(const QString& Name, const QByteArray& Csv) const
    {
        Folder.Write(QStringLiteral("Languages/") + Name + QStringLiteral(".csv"), Csv);
    }

    TTestFolder Folder;

private:
    QString FSavedWorkFolder;
};

// Points the work folder somewhere else while it lives.
class TWorkFolderAt {
public:
    explicit TWorkFolderAt(const QString& Path) : FSaved(WorkFolder) { WorkFolder = Path; }
    ~TWorkFolderAt() { WorkFolder = FSaved; }
    TWorkFolderAt(const TWorkFolderAt&) = delete;
    TWorkFolderAt& operator=(const TWorkFolderAt&) = delete;

private:
    QString FSaved;
};
