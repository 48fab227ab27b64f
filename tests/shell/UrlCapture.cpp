/*
 * Records addresses of one scheme under a lock; the handler is registered for the object's
 * lifetime, and Opened returns a copy.
 */
#include "UrlCapture.h"

#include <QDesktopServices>
#include <QMutexLocker>

TUrlCapture::TUrlCapture(QString Scheme) : FScheme(std::move(Scheme))
{
    QDesktopServices::setUrlHandler(FScheme, this, "Open");
}

TUrlCapture::~TUrlCapture() { QDesktopServices::unsetUrlHandler(FScheme); }

QStringList TUrlCapture::Opened() const
{
    QMutexLocker Locker(&FLock);
    return FOpened;
}

void TUrlCapture::Open(const QUrl& Url)
{
    QMutexLocker Locker(&FLock);
    FOpened += Url.toString();
}
