#pragma once
// A web server on 127.0.0.1 whose answers a test scripts: each request's path
// goes to the script, which writes whatever it likes to the socket.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTcpServer>

#include <functional>

class QTcpSocket;

class TScriptedHttpServer {
public:
    using TScript = std::function<void(QTcpSocket* Socket, const QString& Path)>;

    TScriptedHttpServer();
    // "http://127.0.0.1:<port>/"
    QString Web() const;
    // The paths asked for, in order.
    const QStringList& Paths() const { return FPaths; }
    // Header lines of the last request, lower case.
    const QByteArray& LastHeaders() const { return FLastHeaders; }

    TScript Script;

    // A whole answer; the connection stays open for the next request.
    static void Answer(QTcpSocket* Socket, int Status, const QByteArray& Body, const QByteArray& Headers = {});

private:
    void Read(QTcpSocket* Socket);

    QTcpServer FServer;
    QStringList FPaths;
    QByteArray FLastHeaders;
};
