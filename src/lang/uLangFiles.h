#pragma once
// Interim file access of the translation units: whole files through QFile,
// until the framework's text-file class takes over (the three functions below
// are the only places that touch files).

#include <QByteArray>
#include <QString>

// The bytes of a whole file; a failure is reported with a Retry/Ignore
// question and gives false.
bool ReadWholeFile(const QString& FileName, QByteArray& Bytes);

// The text of a text file's bytes: a byte order mark selects UTF-8 or
// UTF-16LE; without one each line is UTF-8 when it is valid UTF-8 and
// windows-1250 otherwise, so files from older installs keep working.
QString DecodeText(const QByteArray& Bytes);

// Writes Text as UTF-8 with a byte order mark, replacing the file only when
// all of it has been written; a failure is reported and gives false.
bool WriteUtf8File(const QString& FileName, const QString& Text);
