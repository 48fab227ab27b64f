#pragma once
// Takes the place of the desktop's opener for one scheme while it lives and
// records every address handed to it, from any thread.

#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QUrl>

class TUrlCapture : public QObject {
    Q_OBJECT
public:
    explicit TUrlCapture(QString Scheme);
    ~TUrlCapture() override;
    QStringList Opened() const;

public slots:
    void Open(const QUrl& Url);

private:
    QString FScheme;
    mutable QMutex FLock;
    QStringList FOpened;
};
