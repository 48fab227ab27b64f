#include "shell/uWebUpdate.h"

#include "files/uLog.h"
#include "lang/uDictionary.h"
#include "messages/uMsg.h"
#include "network/uHttpGet.h"
#include "shell/uCommon.h"
#include "shell/uMenus.h"
#include "shell/uProjectInfo.h"
#include "shell/uProjectVersion.h"

#include <QLibrary>
#include <QRegularExpression>

#include <atomic>

namespace {

std::atomic<int> DownloadDeadline = 10000;
constexpr int MaxRedirections = 5;

const QString VersionFileName = QStringLiteral("version.txt");
const QString NotReceived = QStringLiteral("?");

[[noreturn]] void Fail(const char* Text, const QStringList& Params = {})
{
    throw Exception(ReplaceParam(TranslateText(QString::fromLatin1(Text)), Params));
}

// The transfer's entry point in the network module beside the executable.
// The first call loads the module; it stays loaded, since the network
// library keeps threads and caches of its own.
THttpGet HttpGet()
{
    // Checked first: for a missing file the loader would name the last of
    // the variants of the name it tried.
    const QString FileName = WorkFolder + QStringLiteral("libTarvinNetwork.so");
    if (!FileExistsEx(FileName))
        Fail("The network module %1 is missing.", {FileName});
    QLibrary Module(FileName);
    Module.setLoadHints(QLibrary::PreventUnloadHint);
    if (!Module.load())
        Fail("The network module %1 can't be loaded: %2", {FileName, Module.errorString()});
    const auto Entry = reinterpret_cast<THttpGet>(Module.resolve(HttpGetEntry));
    if (!Entry)
        Fail("The network module %1 has no entry point %2.", {FileName, QString::fromLatin1(HttpGetEntry)});
    return Entry;
}

// The body of a GET of Address with status 200, or an Exception with the
// reason.
QByteArray Fetch(const QString& Address)
{
    const THttpGetRequest Request{Address, DownloadDeadline, MaxDownloadSize, MaxRedirections, RedirectAllowed};
    THttpGetResult Result;
    HttpGet()(&Request, &Result);
    switch (Result.Failure) {
    case THttpGetFailure::hfNone:
        break;
    case THttpGetFailure::hfDeadline:
        Fail("The download did not end in time.");
    case THttpGetFailure::hfTooLarge:
        Fail("The answer is larger than 64 KiB.");
    case THttpGetFailure::hfTooManyRedirections:
        Fail("Too many redirections.");
    case THttpGetFailure::hfRedirectionRefused:
        Fail("Redirection to %1 refused.", {Result.Detail});
    case THttpGetFailure::hfNetwork:
        throw Exception(Result.Detail);
    case THttpGetFailure::hfStatus:
        Fail("The server answered with status %1.", {Result.Detail});
    }
    return Result.Body;
}

// Up to four whole numbers joined by ".", the last optionally followed by
// "+" and a tag, with blanks or a line break around. A page of anything else
// (an error page served with status 200) is not a version.
bool IsVersionText(const QString& Text)
{
    static const QRegularExpression Version(QStringLiteral(R"(^\d+(\.\d+){0,3}(\+\S*)?$)"));
    return Version.match(Text.trimmed()).hasMatch();
}

void DeleteIfExists(const QString& FileName)
{
    if (FileExistsEx(FileName))
        FileDelete(FileName);
}

} // namespace

TUpdateSource ProgramUpdateSource()
{
    return {GetProjectInfo(piWeb), GetProjectInfo(piProductVersion), GetProjectInfo(piInternalName)};
}

void SetDownloadDeadline(int Milliseconds) { DownloadDeadline = Milliseconds; }

bool RedirectAllowed(const QUrl& From, const QUrl& To)
{
    if (To.scheme() == QStringLiteral("https"))
        return true;
    return To.scheme() == QStringLiteral("http") && From.scheme() != QStringLiteral("https");
}

void DownloadFile(const QString& Address, const QString& FileName)
{
    MainLogAdd(QStringLiteral("Download file \"") + Address + u'"', mlDebug);
    // An old copy that stays would be read as if it had just arrived.
    if (FileExistsEx(FileName) && !FileDelete(FileName))
        Fail("Can not delete file %1.", {FileName});
    const QByteArray Body = Fetch(Address);
    if (!WriteBufferToFile(FileName, Body.constData(), Body.size()))
        Fail("Can not write file %1.", {FileName});
}

QString GetWebVersion(const QString& Web)
{
    const QString Address = Web + VersionFileName;
    const QString LocalCopy = TempFolder + VersionFileName;
    QString Result;
    try {
        DownloadFile(Address, LocalCopy);
        if (!ReadStringFromFile(LocalCopy, Result))
            Fail("Can not read file %1.", {LocalCopy});
        if (!IsVersionText(Result))
            Fail("The answer holds no version number.");
    } catch (const Exception& E) {
        DeleteIfExists(LocalCopy);
        Warning(QStringLiteral("%1, can not receive project version from %2!"), {E.Message().trimmed(), Address});
        return NotReceived;
    }
    DeleteIfExists(LocalCopy);
    return Result;
}

void CheckForUpdate(bool Interactive, const TUpdateSource& Source)
{
    const QString WebVersion = GetWebVersion(Source.Web);
    if (WebVersion == NotReceived)
        return;
    switch (CompareVersion(WebVersion, Source.Version)) {
    case -1:
        Warning(QStringLiteral("You are using newer version %1 that version %2 on the web!"),
                {Source.Version, WebVersion});
        break;
    case 1:
        if (MsgDlg(QStringLiteral("New version %1 is available. Your version is %2. Do you want to download it?"),
                   {WebVersion, Source.Version}, mlConfirmation, {mbYes, mbNo})
            == mbYes)
            OpenDocument(Source.Web + Source.InternalName + QStringLiteral(".zip"));
        break;
    default:
        if (Interactive)
            Information(QStringLiteral("You are using the latest version %1."), {Source.Version});
    }
}

bool UpdateCheckDue(TDateTime Now)
{
    return CommonParams[goAutomaticallyCheckForUpdate].Num != 0
        && Now - LastUpdate > CommonParams[goCheckForUpdateDaysPeriod].Num;
}

bool CheckForUpdateWhenDue(TDateTime Now, const TUpdateSource& Source)
{
    if (!UpdateCheckDue(Now))
        return false;
    CheckForUpdate(false, Source);
    LastUpdate = Now;
    return true;
}
