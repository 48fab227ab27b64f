#include "platform/uRuntimeFolder.h"

#include "platform/uEnvironment.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace {
QString WithSlash(const QString& Folder) { return Folder.endsWith(u'/') ? Folder : Folder + u'/'; }

bool Accept(const QString& Folder, TRuntimeFolder& Result)
{
    const QString Reason = WhyNotPrivate(Folder);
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
