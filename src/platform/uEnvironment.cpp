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

QString TempRoot()
{
    const QString Root = EnvironmentValue("TMPDIR");
    return Root.isEmpty() ? QStringLiteral("/tmp") : Root;
}

QString Stripped(QString Folder)
{
    while (Folder.size() > 1 && Folder.endsWith(u'/'))
        Folder.chop(1);
    return Folder;
}
} // namespace

QString WhyNotPrivate(const QString& Folder)
{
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
    return Pid > 0 && Pid <= INT32_MAX && (kill(pid_t(Pid), 0) == 0 || errno == EPERM);
}

QString ConfigHome()
{
    const QString Config = EnvironmentValue("XDG_CONFIG_HOME");
    if (Config.startsWith(u'/'))
        return Stripped(Config);
    return Stripped(QDir::homePath()) + QStringLiteral("/.config");
}

QString PrivateTempFolder(const QString& Name, QString& Refused)
{
    Refused.clear();
    const QString Runtime = EnvironmentValue("XDG_RUNTIME_DIR");
    const QString Folder = Runtime.isEmpty()
        ? Stripped(TempRoot()) + u'/' + Name + u'-' + QString::number(geteuid())
        : Stripped(Runtime) + u'/' + Name;
    const QByteArray Encoded = QFile::encodeName(Folder);
    if (mkdir(Encoded.constData(), 0700) == 0 || errno == EEXIST) {
        Refused = WhyNotPrivate(Folder);
        if (Refused.isEmpty())
            return Folder;
        Refused = Folder + QStringLiteral(": ") + Refused;
    } else
        Refused = Folder + QStringLiteral(": ") + QString::fromLocal8Bit(strerror(errno));
    // A TMPDIR that cannot take the folder falls back to /tmp.
    for (const QString& Root : {Stripped(TempRoot()), QStringLiteral("/tmp")}) {
        QByteArray Template = QFile::encodeName(Root + u'/' + Name + QStringLiteral("-XXXXXX"));
        if (mkdtemp(Template.data()))
            return QFile::decodeName(Template);
    }
    return QString();
}
