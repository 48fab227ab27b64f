/*
 * Picks a private folder by trying candidates in order: the environment's runtime folder, the
 * user's folder under Sessions, then one made in the temporary folder. Accept checks a candidate
 * and either sets the path or records the folder with its reason, so the result still lists
 * earlier refusals when a later candidate succeeds.
 */
#include "platform/uRuntimeFolder.h"

#include "platform/uEnvironment.h"
#include "platform/uPosixPath.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace {
bool Accept(const QString& Folder, TRuntimeFolder& Result)
{
    const QString Reason = WhyNotPrivate(Folder);
    if (Reason.isEmpty()) {
        Result.Path = WithSlash(Folder);
        return true;
    }
    Result.Refused += TRefusedFolder{Folder, Reason};
    return false;
}

bool Exists(const QString& Path)
{
    struct stat Status;
    return lstat(QFile::encodeName(Path).constData(), &Status) == 0;
}
} // namespace

TRuntimeFolder SessionRuntimeFolder(const QString& Sessions)
{
    TRuntimeFolder Result;
    const QString Runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (Runtime.startsWith(u'/') && Accept(Runtime, Result))
        return Result;
    const QString Standard = WithSlash(Sessions) + QString::number(geteuid());
    // Both names get a final slash first, so a folder already refused as $XDG_RUNTIME_DIR is not
    // checked and listed again.
    if (WithSlash(Standard) != WithSlash(Runtime) && Exists(Standard))
        Accept(Standard, Result);
    return Result;
}

TRuntimeFolder UserRuntimeFolder(const QString& Name, const QString& Sessions)
{
    TRuntimeFolder Result = SessionRuntimeFolder(Sessions);
    if (!Result.Path.isEmpty())
        return Result;
    const QString Private = TempRoot() + Name + u'-' + QString::number(geteuid());
    // An existing folder is checked as it is; mkdir never follows a link.
    mkdir(QFile::encodeName(Private).constData(), 0700);
    Accept(Private, Result);
    return Result;
}
