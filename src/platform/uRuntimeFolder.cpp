#include "platform/uRuntimeFolder.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Why the folder can't be trusted, or empty when it can.
QString Distrust(const QString& Folder)
{
    struct stat Status;
    if (lstat(QFile::encodeName(Folder).constData(), &Status) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    if (S_ISLNK(Status.st_mode))
        return QStringLiteral("a symbolic link");
    if (!S_ISDIR(Status.st_mode))
        return QStringLiteral("not a folder");
    if (Status.st_uid != geteuid())
        return QStringLiteral("owned by another user");
    return {};
}

QString WithSlash(const QString& Folder) { return Folder.endsWith(u'/') ? Folder : Folder + u'/'; }

bool Accept(const QString& Folder, TRuntimeFolder& Result)
{
    const QString Reason = Distrust(Folder);
    if (Reason.isEmpty()) {
        Result.Path = WithSlash(Folder);
        return true;
    }
    Result.Refused += Folder + QStringLiteral(": ") + Reason;
    return false;
}

QString TemporaryRoot()
{
    const QString Root = qEnvironmentVariable("TMPDIR");
    return Root.startsWith(u'/') ? WithSlash(Root) : QStringLiteral("/tmp/");
}
} // namespace

TRuntimeFolder UserRuntimeFolder(const QString& Name)
{
    TRuntimeFolder Result;
    const QString Runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (Runtime.startsWith(u'/') && Accept(Runtime, Result))
        return Result;
    const QString Private = TemporaryRoot() + Name + u'-' + QString::number(geteuid());
    // An existing folder is checked as it is; mkdir never follows a link.
    mkdir(QFile::encodeName(Private).constData(), 0700);
    Accept(Private, Result);
    return Result;
}
