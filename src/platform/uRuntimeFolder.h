#pragma once
// The user's private runtime folder, for files that must be found again by
// other processes of the same user and by no one else.

#include <QString>
#include <QStringList>

struct TRuntimeFolder {
    QString Path; // ends with "/"; empty when no usable folder was found
    QStringList Refused; // folders found unsafe, each with the reason
};

// $XDG_RUNTIME_DIR, else ${TMPDIR:-/tmp}/<Name>-<uid>/ created with mode 0700.
// A folder that is a symbolic link, is no folder or belongs to another user is
// refused.
TRuntimeFolder UserRuntimeFolder(const QString& Name);
