#pragma once
// The program's folders and file names.

#include <QString>

extern QString WorkFolder; // the executable's folder, ending with "/"
extern QString DataFolder; // WorkFolder + "Data/"

void InitFolders();
