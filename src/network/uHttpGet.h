#pragma once
// The HTTP transfer of the version check. It is a module of its own
// (libTarvinNetwork.so beside the executable), loaded at the first download,
// so that the network libraries are not loaded at every start. It links only
// Qt: the caller passes its rules in and turns a failure into its own text.

#include <QByteArray>
#include <QString>

#include <QtGlobal>

class QUrl;

struct THttpGetRequest {
    QString Address;
    int DeadlineMs = 0;  // for the whole transfer, redirections included
    qint64 MaxSize = 0;  // the largest body accepted
    int MaxRedirections = 0;
    // Whether a redirection is followed.
    bool (*RedirectAllowed)(const QUrl& From, const QUrl& To) = nullptr;
};

enum class THttpGetFailure {
    hfNone,
    hfDeadline,
    hfTooLarge,
    hfTooManyRedirections,
    hfRedirectionRefused, // Detail: the refused address
    hfNetwork,            // Detail: the network's own description
    hfStatus,             // Detail: the status other than 200
};

struct THttpGetResult {
    THttpGetFailure Failure = THttpGetFailure::hfNone;
    QByteArray Body;
    QString Detail;
};

// The body of a GET of Request.Address with status 200, or the failure.
// Any thread may call it; it waits in a local event loop of its own. The
// number in the name changes whenever the structures above do, so that a
// module of another build is refused instead of misread.
extern "C" Q_DECL_EXPORT void TarvinHttpGet1(const THttpGetRequest* Request, THttpGetResult* Result);
using THttpGet = decltype(&TarvinHttpGet1);
inline constexpr char HttpGetEntry[] = "TarvinHttpGet1";
