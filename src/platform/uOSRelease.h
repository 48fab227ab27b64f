#pragma once
// Which operating system runs: the distribution's name and the kernel.

#include <QByteArrayView>
#include <QString>

struct TOSRelease {
    QString Name;    // "Debian GNU/Linux 12 (bookworm)", else the kernel's name ("Linux")
    QString Release; // the kernel release, "6.1.0-18-amd64"
};

TOSRelease ReadOSRelease();

// PRETTY_NAME of an os-release file's text, its shell quoting removed; empty
// when it has none.
QString ParsePrettyName(QByteArrayView OSRelease);
