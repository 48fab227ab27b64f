/*
 * Copies and replacements are built in a new file beside the target, which is filled, given its
 * mode and synced before a rename puts it in place. The public functions resolve symbolic links
 * first, because the rename would otherwise replace the link itself. FillNewFile hands the new
 * file's name on to RenameOver, and whichever of the two fails deletes that file. A folder that
 * takes no new file is reported through Refused, which sends PathReplace to its fallback of
 * backing up the target and overwriting it in place.
 */
#include "platform/uPosixPath.h"

#include "platform/uFileCalls.h"
#include "platform/uPosixFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QByteArray Encoded(const QString& Name) { return QFile::encodeName(Name); }

bool StatOf(const QString& Name, struct stat& Status) { return stat(Encoded(Name).constData(), &Status) == 0; }

int64_t Nanoseconds(const struct statx_timestamp& Time) { return int64_t(Time.tv_sec) * 1000000000 + Time.tv_nsec; }

// Copies the whole content of one descriptor to another; Copied tells how
// many bytes.
int CopyContent(int From, int To, int64_t& Copied)
{
    std::unique_ptr<char[]> Block(new char[FileBlockSize]);
    // Copied is also the offset of the next block in both files: 300000 bytes move as 131072,
    // 131072 and 37856, then a read of nothing ends the loop.
    Copied = 0;
    for (;;) {
        size_t Got;
        if (const int Error = HandleRead(From, Block.get(), FileBlockSize, Copied, Got))
            return Error;
        if (Got == 0)
            return 0;
        size_t Put;
        if (const int Error = HandleWrite(To, Block.get(), Got, Copied, Put))
            return Error;
        Copied += int64_t(Got);
    }
}

// A rename changes the folder's entries, which syncing the file itself does not cover, so the
// folder is opened and synced as well.
int SyncFolderOf(const QString& Name)
{
    const int Folder = open(Encoded(QFileInfo(Name).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Folder < 0)
        return LastError();
    const int Error = FileCalls.FSync(Folder) == 0 ? 0 : LastError();
    close(Folder);
    return Error;
}

// Where a write to Name lands: the file at the end of a chain of symbolic
// links (dotfiles kept elsewhere), so that the links stay links.
QString WriteTarget(const QString& Name)
{
    QByteArray Path = Encoded(Name);
    // The bound ends a cycle of links. A link to a missing file stops at the missing name, so the
    // write creates the file there.
    for (int Depth = 0; Depth < 40; ++Depth) {
        struct stat Status;
        if (lstat(Path.constData(), &Status) != 0 || !S_ISLNK(Status.st_mode))
            break;
        QByteArray Link(PATH_MAX, Qt::Uninitialized);
        const ssize_t Length = readlink(Path.constData(), Link.data(), size_t(Link.size()));
        // readlink cuts a long name without an error, so a completely filled buffer may hold only
        // part of it.
        if (Length < 0 || Length >= Link.size())
            break;
        Link.truncate(Length);
        // A relative link counts from the folder of the link: /home/u/.rc pointing to dots/rc
        // becomes /home/u/dots/rc. Without a slash in Path, lastIndexOf gives -1 and the prefix is
        // empty.
        if (!Link.startsWith('/'))
            Link.prepend(Path.left(Path.lastIndexOf('/') + 1));
        Path = Link;
    }
    return QFile::decodeName(Path);
}

// The new file sits beside the target so that the final rename stays within
// one file system; the dot keeps a leftover of a crash out of listings.
// Fill writes its content; the file gets Mode and reaches the disk before
// it is closed. Refused tells that the folder would take no new file.
int FillNewFile(const QString& Target, mode_t Mode, QByteArray& NewName, bool& Refused,
                const std::function<int(int New)>& Fill)
{
    const QFileInfo TargetInfo(Target);
    NewName = Encoded(TargetInfo.absolutePath() + QStringLiteral("/.") + TargetInfo.fileName() + QStringLiteral(".XXXXXX"));
    // The call writes the chosen name over the X's in NewName, which is how the caller learns it.
    const int New = FileCalls.MkOsTemp(NewName.data(), O_CLOEXEC);
    if (New < 0) {
        // Refused is only written on this path, so callers set it to false beforehand. Other
        // failures, such as a full disk, leave it false.
        Refused = errno == EACCES || errno == EPERM;
        return LastError();
    }
    int Error = Fill(New);
    // mkostemp creates the file for its owner alone, so wider permissions apply only once the
    // content is complete. Unlike a mode given at creation, fchmod is not cut by the umask.
    if (Error == 0 && fchmod(New, Mode) != 0)
        Error = LastError();
    if (Error == 0 && FileCalls.FSync(New) != 0)
        Error = LastError();
    // On Linux an interrupted close has still released the descriptor, so EINTR is no failure
    // here. An earlier error takes precedence.
    if (close(New) != 0 && Error == 0 && errno != EINTR)
        Error = LastError();
    if (Error != 0)
        unlink(NewName.constData());
    return Error;
}

int CopyIntoNewFile(int Source, const QString& Target, mode_t Mode, QByteArray& NewName, bool& Refused)
{
    return FillNewFile(Target, Mode, NewName, Refused, [Source](int New) {
        int64_t Copied;
        const int Error = CopyContent(Source, New, Copied);
        struct stat SourceStatus;
        // The times are set after the content, since each write would move the modification time
        // again. Failing to carry them over does not fail the copy.
        if (Error == 0 && fstat(Source, &SourceStatus) == 0) {
            const struct timespec Times[2] = {SourceStatus.st_atim, SourceStatus.st_mtim};
            futimens(New, Times);
        }
        return Error;
    });
}

// Puts the new file in Target's place in one atomic step, and makes the
// step itself reach the disk.
int RenameOver(const QByteArray& NewName, const QString& Target, bool FailIfExists)
{
    // RENAME_NOREPLACE checks and renames in one step, so a Target created since CopyOver looked
    // is still kept and gives EEXIST.
    const int Renamed = FailIfExists
        ? renameat2(AT_FDCWD, NewName.constData(), AT_FDCWD, Encoded(Target).constData(), RENAME_NOREPLACE)
        : FileCalls.Rename(NewName.constData(), Encoded(Target).constData());
    if (Renamed != 0) {
        const int Error = LastError();
        unlink(NewName.constData());
        return Error;
    }
    return SyncFolderOf(Target);
}

int CopyOver(const QString& Source, const QString& Target, bool FailIfExists, bool& Refused)
{
    Refused = false;
    THandle From;
    if (const int Error = HandleOpen(Source, TAccess::Read, false, From))
        return Error;
    struct stat Status;
    // Status ends up describing Target if it exists, else Source: a 0600 target stays 0600 when a
    // 0644 file is copied over it. The mask 07777 drops the file type bits.
    const bool TargetExists = StatOf(Target, Status);
    int Error = 0;
    if (TargetExists && FailIfExists)
        Error = EEXIST;
    if (Error == 0 && !TargetExists && fstat(From, &Status) != 0)
        Error = LastError();
    QByteArray NewName;
    if (Error == 0)
        Error = CopyIntoNewFile(From, Target, Status.st_mode & 07777, NewName, Refused);
    HandleClose(From);
    if (Error != 0)
        return Error;
    return RenameOver(NewName, Target, FailIfExists);
}

// Overwrites Target with the content of Source: written, cut to its length,
// synced. Not atomic: only for a target whose folder takes no new file.
int RewriteInPlace(const QString& Source, const QString& Target)
{
    THandle From, To;
    if (const int Error = HandleOpen(Source, TAccess::Read, false, From))
        return Error;
    int Error = HandleOpen(Target, TAccess::Write, false, To);
    if (Error == 0) {
        int64_t Copied;
        Error = CopyContent(From, To, Copied);
        // Cutting comes after writing: 300 bytes over a file of 500 replace the first 300, and the
        // truncation removes the other 200.
        if (Error == 0)
            Error = HandleTruncate(To, Copied);
        if (Error == 0)
            Error = HandleSync(To);
        // To is closed even after a failure, but the result of closing counts only if nothing
        // failed before.
        if (const int Closed = HandleClose(To); Error == 0)
            Error = Closed;
    }
    HandleClose(From);
    return Error;
}
} // namespace

// Without a slash lastIndexOf gives -1, so left(0) returns an empty string; "a/b.txt" gives "a/".
QString FolderOf(const QString& FileName) { return FileName.left(FileName.lastIndexOf(u'/') + 1); }

QString WithSlash(const QString& Folder)
{
    return Folder.isEmpty() || Folder.endsWith(u'/') ? Folder : Folder + u'/';
}

bool PathIsFile(const QString& Name)
{
    struct stat Status;
    // stat follows links, so a link to a regular file counts as one, and a broken link does not.
    return StatOf(Name, Status) && S_ISREG(Status.st_mode);
}

bool PathIsFolder(const QString& Name)
{
    struct stat Status;
    return StatOf(Name, Status) && S_ISDIR(Status.st_mode);
}

int PathMakeFolder(const QString& Name) { return mkdir(Encoded(Name).constData(), 0777) == 0 ? 0 : LastError(); }

int PathDelete(const QString& Name) { return FileCalls.Unlink(Encoded(Name).constData()) == 0 ? 0 : LastError(); }

int PathCopy(const QString& Source, const QString& Target, bool FailIfExists)
{
    bool Refused;
    return CopyOver(Source, WriteTarget(Target), FailIfExists, Refused);
}

int PathReplace(const QString& Source, const QString& Target, const QString& Backup)
{
    const QString Final = WriteTarget(Target);
    bool Refused;
    const int Error = CopyOver(Source, Final, false, Refused);
    // Only a refused new file leads on to the fallback, and only where a regular file exists to be
    // overwritten.
    if (!Refused || !PathIsFile(Final))
        return Error;
    // The backup must be complete before the first byte of Final is overwritten; if it fails,
    // Final is still untouched.
    if (const int Saved = CopyOver(Final, Backup, false, Refused))
        return Saved;
    const int Rewritten = RewriteInPlace(Source, Final);
    // A failed rewrite puts the old content back; the backup stays if even
    // that fails.
    if (Rewritten == 0 || RewriteInPlace(Backup, Final) == 0)
        PathDelete(Backup);
    // The caller gets the rewrite's error even when the old content was restored.
    return Rewritten;
}

int PathReplaceWith(const QString& Target, QByteArrayView Content)
{
    const QString Final = WriteTarget(Target);
    struct stat Status;
    if (!StatOf(Final, Status))
        return LastError();
    // A rename would put a regular file in the place of a device or pipe, so those are turned
    // away.
    if (!S_ISREG(Status.st_mode))
        return EINVAL;
    QByteArray NewName;
    bool Refused = false;
    const int Error = FillNewFile(Final, Status.st_mode & 07777, NewName, Refused, [Content](int New) {
        size_t Put;
        return HandleWrite(New, Content.data(), size_t(Content.size()), 0, Put);
    });
    return Error != 0 ? Error : RenameOver(NewName, Final, false);
}

int PathMove(const QString& Source, const QString& Target)
{
    if (FileCalls.Rename(Encoded(Source).constData(), Encoded(Target).constData()) == 0)
        return 0;
    if (errno != EXDEV)
        return LastError();
    if (const int Error = PathCopy(Source, Target, false))
        return Error;
    // The source goes only after the copy has succeeded; if deleting fails, both files remain.
    return PathDelete(Source);
}

int PathTimes(const QString& Name, int64_t& Creation, int64_t& Access, int64_t& Write)
{
    Creation = Access = Write = 0;
    struct statx Status;
    if (statx(AT_FDCWD, Encoded(Name).constData(), 0, STATX_BASIC_STATS | STATX_BTIME, &Status) != 0)
        return LastError();
    // stx_mask tells which fields were really filled in, so the birth time is read only when its
    // bit is set.
    Creation = Nanoseconds((Status.stx_mask & STATX_BTIME) ? Status.stx_btime : Status.stx_ctime);
    Access = Nanoseconds(Status.stx_atime);
    Write = Nanoseconds(Status.stx_mtime);
    return 0;
}

QString PathCanonical(const QString& Name)
{
    char Buffer[PATH_MAX];
    if (!realpath(Encoded(Name).constData(), Buffer))
        return QString();
    return QFile::decodeName(Buffer);
}

int PathListFolder(const QString& Folder, std::vector<TFolderEntry>& Entries)
{
    Entries.clear();
    DIR* Dir = opendir(Encoded(Folder).constData());
    if (!Dir)
        return LastError();
    const QString Prefix = WithSlash(Folder);
    int Error = 0;
    for (;;) {
        // readdir returns null both at the end and on failure, and only errno tells them apart, so
        // an old value must not linger.
        errno = 0;
        const dirent* Entry = readdir(Dir);
        if (!Entry) {
            Error = errno;
            break;
        }
        const QString Name = QFile::decodeName(Entry->d_name);
        if (Name == QLatin1String(".") || Name == QLatin1String(".."))
            continue;
        bool IsFolder = Entry->d_type == DT_DIR;
        // Some file systems do not report a type, and a link is judged by what it points to; both
        // need a stat, which the other entries are spared.
        if (Entry->d_type == DT_UNKNOWN || Entry->d_type == DT_LNK)
            IsFolder = PathIsFolder(Prefix + Name);
        Entries.push_back({Name, IsFolder});
    }
    closedir(Dir);
    return Error;
}
