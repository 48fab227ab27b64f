/*
 * Answers questions about the process and its folders, and finds a private place for temporary
 * files. PrivateTempFolder tries the session or temporary root first, checks what it finds there
 * with WhyNotPrivate, and turns to a substitute folder when that is refused. Variables naming a
 * folder count only when they hold an absolute path.
 */
#include "platform/uEnvironment.h"

#include "platform/uPosixPath.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

extern char** environ;

namespace {
QString EnvironmentValue(const char* Name) { return QFile::decodeName(qgetenv(Name)); }

QString Stripped(QString Folder)
{
    // Stops at one character so that the root stays: "/a//" becomes "/a", and "/" is kept.
    while (Folder.size() > 1 && Folder.endsWith(u'/'))
        Folder.chop(1);
    return Folder;
}
} // namespace

QString WhyNotPrivate(const QString& Folder)
{
    // lstat looks at the link itself; stat would follow it and the link would go unnoticed.
    struct stat Status;
    if (lstat(QFile::encodeName(Folder).constData(), &Status) != 0)
        return QString::fromLocal8Bit(strerror(errno));
    if (S_ISLNK(Status.st_mode))
        return QStringLiteral("it is a symbolic link");
    if (!S_ISDIR(Status.st_mode))
        return QStringLiteral("it is not a folder");
    if (Status.st_uid != geteuid())
        return QStringLiteral("it belongs to another user");
    return QString();
}

QString ExecutablePath() { return PathCanonical(QStringLiteral("/proc/self/exe")); }

int64_t ProcessId() { return getpid(); }

QString CurrentFolder() { return QDir::currentPath(); }

bool EnvironmentEntries(std::vector<QString>& Entries)
{
    Entries.clear();
    if (!environ)
        return false;
    for (char** Entry = environ; *Entry && **Entry; ++Entry)
        Entries.push_back(QFile::decodeName(*Entry));
    return true;
}

bool ProcessRuns(int64_t Pid)
{
    // Signal 0 only tests for the process, and EPERM means that it exists but may not be
    // signalled. The range comes first because kill takes zero and negative numbers for groups of
    // processes.
    return Pid > 0 && Pid <= INT32_MAX && (kill(pid_t(Pid), 0) == 0 || errno == EPERM);
}

QString ConfigHome()
{
    const QString Config = EnvironmentValue("XDG_CONFIG_HOME");
    if (Config.startsWith(u'/'))
        return Stripped(Config);
    return Stripped(QDir::homePath()) + QStringLiteral("/.config");
}

QString TempRoot()
{
    const QString Root = EnvironmentValue("TMPDIR");
    return Root.startsWith(u'/') ? Stripped(Root) + u'/' : QStringLiteral("/tmp/");
}

namespace {
bool IsPrivateFolder(const QString& Folder)
{
    // The mode must give nothing to group or others: 0700 & 077 is 0, while 0750 & 077 leaves 050
    // and fails.
    struct stat Status;
    return WhyNotPrivate(Folder).isEmpty() && lstat(QFile::encodeName(Folder).constData(), &Status) == 0
        && (Status.st_mode & 077) == 0;
}

// A folder that an earlier start made in place of a refused one, else a new one.
QString SubstituteFolder(const QString& Root, const QString& Prefix)
{
    const QDir Folder(Root);
    for (const QString& Entry : Folder.entryList({Prefix + QStringLiteral("??????")}, QDir::Dirs | QDir::Hidden, QDir::Name))
        if (IsPrivateFolder(Root + Entry))
            return Root + Entry;
    // mkdtemp writes the name it chose over the X's in this buffer, so Template is the result.
    QByteArray Template = QFile::encodeName(Root + Prefix + QStringLiteral("XXXXXX"));
    return mkdtemp(Template.data()) ? QFile::decodeName(Template) : QString();
}
} // namespace

QString PrivateTempFolder(const QString& Name, TRefusedFolder& Refused, const QString& Sessions)
{
    Refused = {};
    const QString Owner = QString::number(geteuid());
    const QString Session = SessionRuntimeFolder(Sessions).Path;
    const QString Folder = Session.isEmpty() ? TempRoot() + Name + u'-' + Owner : Session + Name;
    const QByteArray Encoded = QFile::encodeName(Folder);
    // An existing folder is normal after an earlier start, but anyone could have made it, so both
    // cases go through the check.
    if (mkdir(Encoded.constData(), 0700) == 0 || errno == EEXIST) {
        const QString Reason = WhyNotPrivate(Folder);
        if (Reason.isEmpty())
            return Folder;
        Refused = {Folder, Reason};
    } else
        Refused = {Folder, QString::fromLocal8Bit(strerror(errno))};
    // A TMPDIR that cannot take the folder falls back to /tmp.
    const QString Prefix = Name + u'-' + Owner + u'-';
    // Without a usable TMPDIR both roots are /tmp/, and the second round repeats the first.
    for (const QString& Root : {TempRoot(), QStringLiteral("/tmp/")}) {
        const QString Substitute = SubstituteFolder(Root, Prefix);
        if (!Substitute.isEmpty())
            return Substitute;
    }
    return QString();
}
