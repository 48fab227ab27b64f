#pragma once
// The user's private runtime folder, for files that must be found again by
// other processes of the same user and by no one else.

#include <QList>
#include <QString>

// A folder found unsafe, and why.
struct TRefusedFolder {
    QString Folder;
    QString Reason;
};

struct TRuntimeFolder {
    QString Path; // ends with "/"; empty when no usable folder was found
    QList<TRefusedFolder> Refused;
};

// Where the login manager keeps each user's runtime folder.
inline const QString SessionsRoot = QStringLiteral("/run/user/");

// The session's runtime folder: $XDG_RUNTIME_DIR, else <Sessions><uid>, the
// first that is the user's own real folder. A script, cron job or ssh command
// often runs without the variable, and must find the same folder as the
// desktop session. A folder that exists but is unsafe is refused; a missing
// <Sessions><uid> is no refusal. Empty path when there is none.
TRuntimeFolder SessionRuntimeFolder(const QString& Sessions = SessionsRoot);

// The session's runtime folder, else ${TMPDIR:-/tmp}/<Name>-<uid>/ created
// with mode 0700.
TRuntimeFolder UserRuntimeFolder(const QString& Name, const QString& Sessions = SessionsRoot);
