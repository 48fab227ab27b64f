/*
 * Fetches one address with a blocking GET, driving Qt's asynchronous reply from a local event
 * loop. Each pass of the loop sends one request; a redirection that passes the caller's rules
 * starts another, and anything else ends in a body or a failure.
 */
#include "network/uHttpGet.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace {

bool IsRedirection(int Status)
{
    return Status == 301 || Status == 302 || Status == 303 || Status == 307 || Status == 308;
}

THttpGetResult Failed(THttpGetFailure Failure, const QString& Detail = {})
{
    return {Failure, {}, Detail};
}

THttpGetResult Transfer(const THttpGetRequest& Request)
{
    QNetworkAccessManager Manager;
    QEventLoop Loop;
    QTimer Deadline;
    Deadline.setSingleShot(true);
    QObject::connect(&Deadline, &QTimer::timeout, &Loop, &QEventLoop::quit);
    // Started once, before the loop, so all redirections share the same time.
    Deadline.start(Request.DeadlineMs);
    QUrl Url(Request.Address);
    for (int Redirections = 0;; ++Redirections) {
        QNetworkRequest Message(Url);
        Message.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        // The cap applies to the bytes as they are stored.
        Message.setRawHeader("Accept-Encoding", "identity");
        const std::unique_ptr<QNetworkReply> Reply(Manager.get(Message));
        QByteArray Body;
        bool TooLarge = false;
        const auto Take = [&] {
            // Reading one byte past the cap tells a full body from an oversized one: with MaxSize
            // 100, a 101st byte sets TooLarge.
            Body += Reply->read(Request.MaxSize + 1 - Body.size());
            TooLarge = Body.size() > Request.MaxSize;
            if (TooLarge)
                Reply->abort();
        };
        QObject::connect(Reply.get(), &QNetworkReply::readyRead, &Loop, Take);
        QObject::connect(Reply.get(), &QNetworkReply::finished, &Loop, &QEventLoop::quit);
        // A quit sent before exec is lost, so the loop is entered only while the reply or the
        // deadline can still end it.
        if (!Reply->isFinished() && Deadline.isActive())
            Loop.exec(QEventLoop::ExcludeUserInputEvents);
        if (!Reply->isFinished()) {
            Reply->abort();
            return Failed(THttpGetFailure::hfDeadline);
        }
        // Fetches what arrived without a readyRead of its own.
        if (!TooLarge)
            Take();
        // Tested before error(), because the abort in Take sets a network error too.
        if (TooLarge)
            return Failed(THttpGetFailure::hfTooLarge);
        const int Status = Reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (IsRedirection(Status)) {
            const QUrl Target = Url.resolved(QUrl(QString::fromUtf8(Reply->rawHeader("Location"))));
            // Redirections counts those already followed: with a maximum of 2 the third fails,
            // with 0 the first.
            if (Redirections == Request.MaxRedirections)
                return Failed(THttpGetFailure::hfTooManyRedirections);
            if (!Request.RedirectAllowed(Url, Target))
                return Failed(THttpGetFailure::hfRedirectionRefused, Target.toString());
            Url = Target;
            continue;
        }
        // Qt reports a status such as 404 as an error, so it ends here; the test below catches the
        // likes of 204.
        if (Reply->error() != QNetworkReply::NoError)
            return Failed(THttpGetFailure::hfNetwork, Reply->errorString());
        if (Status != 200)
            return Failed(THttpGetFailure::hfStatus, QString::number(Status));
        return {THttpGetFailure::hfNone, Body, {}};
    }
}

} // namespace

void TarvinHttpGet1(const THttpGetRequest* Request, THttpGetResult* Result) { *Result = Transfer(*Request); }
