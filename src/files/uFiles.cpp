#include "files/uFiles.h"

#include <QFileInfo>

QString WorkFolder;
QString DataFolder;

void InitFolders()
{
    WorkFolder = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() + u'/';
    DataFolder = WorkFolder + QStringLiteral("Data/");
}
