/*
 * Serves scripted HTTP on a free loopback port: bytes that arrive are gathered per socket, cut
 * into request heads, recorded, and handed to Script, which may reply through Answer. It runs on
 * Qt signals, so the thread that owns the server needs a running event loop.
 */
#include "ScriptedHttpServer.h"

#include <QTcpSocket>

#include <stdexcept>

TScriptedHttpServer::TScriptedHttpServer()
{
    if (!FServer.listen(QHostAddress::LocalHost))
        throw std::runtime_error("cannot listen on 127.0.0.1");
    QObject::connect(&FServer, &QTcpServer::newConnection, &FServer, [this] {
        while (QTcpSocket* Socket = FServer.nextPendingConnection())
            QObject::connect(Socket, &QTcpSocket::readyRead, Socket, [this, Socket] { Read(Socket); });
    });
}

QString TScriptedHttpServer::Web() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(FServer.serverPort());
}

void TScriptedHttpServer::Read(QTcpSocket* Socket)
{
    // The unfinished rest is kept as a property of the socket, so a head split over two reads is
    // joined here.
    QByteArray Request = Socket->property("Request").toByteArray() + Socket->readAll();
    // Several heads in one read are served in turn; a request body would be taken as the start of
    // the next head.
    for (qsizetype End; (End = Request.indexOf("\r\n\r\n")) >= 0; Request.remove(0, End + 4)) {
        const QByteArray Head = Request.left(End);
        const QList<QByteArray> RequestLine = Head.left(Head.indexOf("\r\n")).split(' ');
        FPaths += QString::fromLatin1(RequestLine.value(1));
        FLastHeaders = Head.toLower();
        if (Script)
            Script(Socket, FPaths.last());
    }
    Socket->setProperty("Request", Request);
}

namespace {
QByteArray ReasonPhrase(int Status)
{
    switch (Status) {
    case 200: return "OK";
    case 302: return "Found";
    case 404: return "Not Found";
    default: return "Other";
    }
}
} // namespace

void TScriptedHttpServer::Answer(QTcpSocket* Socket, int Status, const QByteArray& Body, const QByteArray& Headers)
{
    Socket->write("HTTP/1.1 " + QByteArray::number(Status) + ' ' + ReasonPhrase(Status) + "\r\nContent-Length: "
                  + QByteArray::number(Body.size()) + "\r\n" + Headers + "\r\n" + Body);
}
