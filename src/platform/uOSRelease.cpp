/*
 * Finds the distribution's name in the first os-release file that opens, strips its quoting, and
 * takes the kernel's details from uname.
 */
#include "platform/uOSRelease.h"

#include <QFile>

#include <sys/utsname.h>

namespace {

// A value in the shell's quoting: within double quotes a backslash escapes
// the next character; within single quotes everything is literal.
QByteArray Unquoted(QByteArrayView Value)
{
    // Quote holds the quote character now open, or 0 outside quotes. The other kind of quote
    // inside is kept as text, and so is a backslash that ends the value.
    QByteArray Result;
    char Quote = 0;
    for (qsizetype i = 0; i < Value.size(); ++i) {
        const char C = Value[i];
        if (Quote == 0 && (C == '"' || C == '\''))
            Quote = C;
        else if (C == Quote)
            Quote = 0;
        else if (C == '\\' && Quote != '\'' && i + 1 < Value.size())
            Result += Value[++i];
        else
            Result += C;
    }
    return Result;
}

} // namespace

QString ParsePrettyName(QByteArrayView OSRelease)
{
    // The first matching line wins; 12 is the length of "PRETTY_NAME=".
    for (const QByteArray& Line : OSRelease.toByteArray().split('\n'))
        if (Line.startsWith("PRETTY_NAME="))
            return QString::fromUtf8(Unquoted(QByteArrayView(Line).sliced(12).trimmed()));
    return QString();
}

TOSRelease ReadOSRelease()
{
    TOSRelease Result;
    for (const char* FileName : {"/etc/os-release", "/usr/lib/os-release"}) {
        QFile File(QString::fromLatin1(FileName));
        if (File.open(QIODevice::ReadOnly)) {
            Result.Name = ParsePrettyName(File.readAll());
            // A file that opens ends the search even when it holds no name; the kernel's name then
            // steps in below.
            break;
        }
    }
    utsname Names{};
    if (uname(&Names) == 0) {
        if (Result.Name.isEmpty())
            Result.Name = QString::fromUtf8(Names.sysname);
        Result.Release = QString::fromUtf8(Names.release);
    }
    return Result;
}
