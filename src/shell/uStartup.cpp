#include "shell/uStartup.h"

#include "files/uFiles.h"
#include "files/uLog.h"
#include "messages/uMsg.h"
#include "platform/uPosixPath.h"
#include "shell/uProjectInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString DefaultParameters = QStringLiteral("-Minimized");

// Characters that make an Exec argument need quotes, and those that need a
// backslash inside the quotes.
const QString ReservedInExec = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
// Each of these is also in ReservedInExec, so an argument that needs a backslash is always quoted.
const QString EscapedInQuotes = QStringLiteral("\"`$\\");

QString LowerInternalName() { return GetProjectInfo(piInternalName).toLower(); }

// A string value of a desktop entry: backslashes and control characters
// escaped, a leading blank kept.
QString EntryValue(const QString& Text)
{
    QString Result;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar C = Text[i];
        if (C == u'\\')
            Result += QStringLiteral("\\\\");
        else if (C == u'\n')
            Result += QStringLiteral("\\n");
        else if (C == u'\t')
            Result += QStringLiteral("\\t");
        else if (C == u'\r')
            Result += QStringLiteral("\\r");
        else if (C == u' ' && i == 0)
            Result += QStringLiteral("\\s");
        else
            Result += C;
    }
    return Result;
}

QString WorkFolderPath()
{
    // Drops the closing slash but leaves the root folder "/" whole.
    return WorkFolder.size() > 1 && WorkFolder.endsWith(u'/') ? WorkFolder.chopped(1) : WorkFolder;
}

QByteArray DesktopEntry(const QString& Parameters)
{
    // Two layers of escaping follow one another: the argument is quoted for Exec here, then
    // EntryValue escapes the whole line as a string. The path /a$b becomes "/a\$b" and is written
    // as "/a\\$b". Leaving out either layer would change what the desktop reads back.
    QString Exec = DesktopExecArgument(ExeFileName);
    // Appended as it is, so that several parameters stay separate; the caller must quote one that
    // holds reserved characters.
    if (!Parameters.isEmpty())
        Exec += u' ' + Parameters;
    const QString Lines[] = {
        QStringLiteral("[Desktop Entry]"),
        QStringLiteral("Type=Application"),
        QStringLiteral("Name=") + EntryValue(GetProjectInfo(piProductName)),
        QStringLiteral("Comment=") + EntryValue(GetProjectInfo(piFileDescription)),
        QStringLiteral("Exec=") + EntryValue(Exec),
        QStringLiteral("Path=") + EntryValue(WorkFolderPath()),
        QStringLiteral("Icon=") + EntryValue(GraphicsFolder + GetProjectInfo(piInternalName) + QStringLiteral(".svg")),
        QStringLiteral("Terminal=false"),
        QStringLiteral("Categories=Utility;"),
    };
    QString Text;
    for (const QString& Line : Lines)
        Text += Line + u'\n';
    return Text.toUtf8();
}

// A desktop file that cannot be written or deleted is no error to show: the
// option shows the true state at the next start. The log keeps why.
bool Logged(int Error, const QString& Failed, const QString& FileName)
{
    if (Error != 0)
        MainLogAdd(Failed + QStringLiteral(" \"") + FileName + QStringLiteral("\": ") + ErrorCodeToStr(Error), mlWarning);
    return Error == 0;
}

bool WriteEntry(const QString& FileName, const QByteArray& Content, bool Executable)
{
    if (!FolderCreatePath(QFileInfo(FileName).path() + u'/')
        || !Logged(WriteBufferQuietly(FileName, Content), QStringLiteral("Cannot write"), FileName))
        return false;
    // File managers start only launchers that are executable.
    return !Executable
        || QFile::setPermissions(FileName, QFile::permissions(FileName) | QFile::ExeOwner | QFile::ExeUser);
}

bool DeleteQuietly(const QString& FileName)
{
    return Logged(PathDelete(FileName), QStringLiteral("Cannot delete"), FileName);
}

// A link to the executable, so the program still finds its data beside it.
bool WriteCommandLink(const QString& FileName)
{
    if (!FolderCreatePath(QFileInfo(FileName).path() + u'/'))
        return false;
    if (QFileInfo(FileName).isSymLink() && !DeleteQuietly(FileName))
        return false;
    QFile Link(ExeFileName);
    if (Link.link(FileName))
        return true;
    MainLogAdd(QStringLiteral("Cannot link \"") + FileName + QStringLiteral("\": ") + Link.errorString(), mlWarning);
    return false;
}

// A link to a program that is gone counts as absent but is still removed.
bool Delete(const QString& FileName)
{
    if (!FileExistsEx(FileName) && !QFileInfo(FileName).isSymLink())
        return true;
    return DeleteQuietly(FileName);
}

} // namespace

QString DesktopExecArgument(const QString& Argument)
{
    // An empty argument must be written as "" or it would vanish from the command line.
    bool Quote = Argument.isEmpty();
    for (const QChar C : Argument)
        Quote = Quote || ReservedInExec.contains(C);
    QString Result;
    for (const QChar C : Argument) {
        // The backslash goes in before the character. A percent sign is doubled with or without
        // quotes: 50% gives 50%%, unquoted, as it isn't a reserved character.
        if (Quote && EscapedInQuotes.contains(C))
            Result += u'\\';
        Result += C;
        // "%" starts a field code.
        if (C == u'%')
            Result += u'%';
    }
    return Quote ? u'"' + Result + u'"' : Result;
}

QString ShortcutFileName(TShortcutKind Kind)
{
    switch (Kind) {
    case skStartMenu:
        return WithSlash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
            + QStringLiteral("applications/") + LowerInternalName() + QStringLiteral(".desktop");
    case skDesktop:
        return WithSlash(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation))
            + GetProjectInfo(piProductName) + QStringLiteral(".desktop");
    case skQuickLaunch:
        // No extension, because the link's name is what the user types as the command.
        return WithSlash(QDir::homePath()) + QStringLiteral(".local/bin/") + LowerInternalName();
    }
    return {};
}

QString StartupEntryFileName()
{
    // Keeps the internal name's case, unlike the start menu entry and the command link.
    return WithSlash(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        + QStringLiteral("autostart/") + GetProjectInfo(piInternalName) + QStringLiteral(".desktop");
}

bool ProgramShortcut(TShortcutKind Kind, TShortcutAction Action)
{
    const QString FileName = ShortcutFileName(Kind);
    switch (Action) {
    case saTest:
        return FileExistsEx(FileName);
    case saCreate:
        // The desktop entry alone gets the executable bit; the start menu's is read by the menu,
        // not started as a file.
        return Kind == skQuickLaunch ? WriteCommandLink(FileName)
                                     : WriteEntry(FileName, DesktopEntry({}), Kind == skDesktop);
    case saDelete:
        return Delete(FileName);
    }
    return false;
}

bool StartupEntry(TShortcutAction Action, const QString& Parameters)
{
    const QString FileName = StartupEntryFileName();
    switch (Action) {
    case saTest:
        return FileExistsEx(FileName);
    case saCreate:
        return WriteEntry(FileName, DesktopEntry(Parameters.isEmpty() ? DefaultParameters : Parameters), false);
    case saDelete:
        return Delete(FileName);
    }
    return false;
}

void ReadDesktopStates()
{
    // Relies on the three icon options standing together in the order of TShortcutKind, beginning
    // with goStartMenuIcon. A value of -1 means present, 0 absent, so entries removed by hand show
    // up as switched off.
    for (int Kind = 0; Kind < ShortcutKindCount; ++Kind)
        CommonParams[goStartMenuIcon + Kind].Num = ProgramShortcut(TShortcutKind(Kind), saTest) ? -1 : 0;
    CommonParams[goRunAfterStartUp].Num = StartupEntry(saTest) ? -1 : 0;
}

void ApplyDesktopOption(TGlobalOption Option)
{
    // Any value other than 0 counts as on. Creating again rewrites an existing entry with the
    // current paths.
    const TShortcutAction Action = CommonParams[Option].Num != 0 ? saCreate : saDelete;
    switch (Option) {
    case goStartMenuIcon:
    case goDesktopIcon:
    case goQuickLaunchIcon:
        // The reverse of the mapping in ReadDesktopStates; the case labels keep the difference
        // within TShortcutKind.
        ProgramShortcut(TShortcutKind(Option - goStartMenuIcon), Action);
        break;
    case goRunAfterStartUp:
        // Without parameters, so the entry starts the program with DefaultParameters.
        StartupEntry(Action);
        break;
    default:
        break;
    }
}
