#pragma once
// The check for a newer version published on the project's web page, and the
// download it needs.

#include "files/uFiles.h"
#include "values/uDateTime.h"

#include <QString>
#include <QUrl>

// Where the published version is looked for and what it is compared with.
struct TUpdateSource {
    QString Web;          // the web page address, ending with "/"
    QString Version;      // the running program's product version
    QString InternalName; // names the archive: Web + InternalName + ".zip"
};

// The program's own web page, version and internal name.
TUpdateSource ProgramUpdateSource();

// The whole transfer must end within this time (10 s unless a test says
// otherwise); a server that keeps trickling bytes does not stretch it.
void SetDownloadDeadline(int Milliseconds);
// The largest body accepted.
constexpr int64_t MaxDownloadSize = 64 * 1024;

// Fetches Address with HTTP GET into FileName, replacing it; raises an
// Exception with the reason on any failure. Any thread may call it.
void DownloadFile(const QString& Address, const QString& FileName);

// Whether a redirection from one address to another is followed: only to
// http or https, and never from https to http.
bool RedirectAllowed(const QUrl& From, const QUrl& To);

// The text of Web + "version.txt", or "?" after warning the user that it
// could not be received. No copy is left in the temporary folder.
QString GetWebVersion(const QString& Web);

// Compares the published version with the running one and tells the user;
// the quiet form says nothing when they are equal. A newer version is
// offered for download in the browser.
void CheckForUpdate(bool Interactive, const TUpdateSource& Source = ProgramUpdateSource());

// Whether the automatic check is on and its period has passed since
// LastUpdate (exactly the period is not enough).
bool UpdateCheckDue(TDateTime Now);
// The quiet check at start when due, then LastUpdate = Now even when the
// check failed; says whether it ran.
bool CheckForUpdateWhenDue(TDateTime Now, const TUpdateSource& Source = ProgramUpdateSource());
// The current local date-time.
