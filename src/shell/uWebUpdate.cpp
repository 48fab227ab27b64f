#include "shell/uWebUpdate.h"

#include "files/uLog.h"
#include "lang/uDictionary.h"
#include "messages/uMsg.h"
#include "shell/uCommon.h"
#include "shell/uMenus.h"
#include "shell/uProjectInfo.h"
#include "shell/uProjectVersion.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTimer>

#include <atomic>
#include <memory>

namespace {

std::atomic<int> DownloadDeadline = 10000;
constexpr int MaxRedirections = 5;

const QString VersionFileName = QStringLiteral("version.txt");
const QString NotReceived = QStringLiteral("?");

[[noreturn]] void Fail(const char* Text, const QStringList& Params = {})
{
    throw Exception(ReplaceParam(TranslateText(QString::fromLatin1(Text)), Params));
}

bool IsRedirection(int Status)
{
    return Status == 301 || Status == 302 || Status == 303 || Status == 307 || Status == 308;
}

// The body of a GET of Address with status 200, or an Exception with the
// reason. Redirections are followed here, each judged by RedirectAllowed.
// The caller's thread waits in a local event loop.
QByteArray Fetch(const QString& Address)
{
    QNetworkAccessManager Manager;
    QEventLoop Loop;
    QTimer Deadline;
    Deadline.setSingleShot(true);
    QObject::connect(&Deadline, &QTimer::timeout, &Loop, &QEventLoop::quit);
    Deadline.start(DownloadDeadline);
    QUrl Url(Address);
    for (int Redirections = 0;; ++Redirections) {
        QNetworkRequest Request(Url);
        Request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        // The cap applies to the bytes as they are stored.
        Request.setRawHeader("Accept-Encoding", "identity");
        const std::unique_ptr<QNetworkReply> Reply(Manager.get(Request));
        QByteArray Body;
        bool TooLarge = false;
        const auto Take = [&] {
            Body += Reply->read(MaxDownloadSize + 1 - Body.size());
            TooLarge = Body.size() > MaxDownloadSize;
            if (TooLarge)
                Reply->abort();
        };
        QObject::connect(Reply.get(), &QNetworkReply::readyRead, &Loop, Take);
        QObject::connect(Reply.get(), &QNetworkReply::finished, &Loop, &QEventLoop::quit);
        if (!Reply->isFinished() && Deadline.isActive())
            Loop.exec(QEventLoop::ExcludeUserInputEvents);
        if (!Reply->isFinished()) {
            Reply->abort();
            Fail("The download did not end in time.");
        }
        if (!TooLarge)
            Take();
        if (TooLarge)
            Fail("The answer is larger than 64 KiB.");
        const int Status = Reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (IsRedirection(Status)) {
            const QUrl Target = Url.resolved(QUrl(QString::fromUtf8(Reply->rawHeader("Location"))));
            if (Redirections == MaxRedirections)
                Fail("Too many redirections.");
            if (!RedirectAllowed(Url, Target))
                Fail("Redirection to %1 refused.", {Target.toString()});
            Url = Target;
            continue;
        }
        if (Reply->error() != QNetworkReply::NoError)
            throw Exception(Reply->errorString());
        if (Status != 200)
            Fail("The server answered with status %1.", {QString::number(Status)});
        return Body;
    }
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
