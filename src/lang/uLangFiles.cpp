/*
 * Moves whole text files between disk and memory and settles their encoding. Reading takes two
 * calls: ReadWholeFile gets the raw bytes, then DecodeText turns them into text. WriteUtf8File
 * goes the other way, and the mark it puts in front makes DecodeText take its UTF-8 branch later.
 */
#include "lang/uLangFiles.h"

#include "messages/uMsg.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace {
const QByteArray Utf8Bom("\xEF\xBB\xBF");
const QByteArray Utf16LeBom("\xFF\xFE");

// A byte E8 before a line end is broken UTF-8, so that line is decoded again as windows-1250 and
// gives "č". Where that decoder can't be had, the first result stays, with replacement characters.
QString DecodeLine(QByteArrayView Line)
{
    QStringDecoder Utf8(QStringDecoder::Utf8);
    QString Text = Utf8.decode(Line);
    if (!Utf8.hasError())
        return Text;
    QStringDecoder Ansi("windows-1250");
    return Ansi.isValid() ? Ansi.decode(Line) : Text;
}

// Lines end at LF or CR; the end marks themselves are kept, so that the
// caller's line splitting sees the text as it was.
QString DecodeLinesWithoutBom(QByteArrayView Bytes)
{
    QString Text;
    qsizetype Start = 0;
    for (qsizetype i = 0; i < Bytes.size(); ++i)
        if (Bytes[i] == '\n' || Bytes[i] == '\r') {
            Text += DecodeLine(Bytes.sliced(Start, i + 1 - Start));
            Start = i + 1;
        }
    Text += DecodeLine(Bytes.sliced(Start));
    return Text;
}
} // namespace

bool ReadWholeFile(const QString& FileName, QByteArray& Bytes)
{
    Bytes.clear();
    QFile File(FileName);
    while (!File.open(QIODevice::ReadOnly))
        if (!IOErrorMessageRetry(FileName, File.errorString()))
            return false;
    Bytes = File.readAll();
    if (File.error() == QFileDevice::NoError)
        return true;
    IOErrorMessage(FileName, File.errorString());
    return false;
}

QString DecodeText(const QByteArray& Bytes)
{
    if (Bytes.startsWith(Utf8Bom))
        return QString::fromUtf8(QByteArrayView(Bytes).sliced(Utf8Bom.size()));
    if (Bytes.startsWith(Utf16LeBom)) {
        QStringDecoder Utf16(QStringDecoder::Utf16LE);
        return Utf16.decode(QByteArrayView(Bytes).sliced(Utf16LeBom.size()));
    }
    return DecodeLinesWithoutBom(Bytes);
}

bool WriteUtf8File(const QString& FileName, const QString& Text)
{
    for (;;) {
        // A new object for each try: one destroyed without commit() leaves the old file as it was.
        QSaveFile File(FileName);
        if (File.open(QIODevice::WriteOnly) && File.write(Utf8Bom + Text.toUtf8()) >= 0 && File.commit())
            return true;
        if (!IOErrorMessageRetry(FileName, File.errorString()))
            return false;
    }
}
