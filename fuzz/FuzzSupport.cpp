/*
 * Sets up the process the readers run in and hands them their input. InitFuzzing comes first,
 * since it installs the hook that counts and answers messages; after it, fuzz bytes reach a reader
 * as a string or through a file in the process's one temporary folder. A condition that does not
 * hold ends the process with abort.
 */
#include "FuzzSupport.h"

#include "messages/uMsgDlg.h"
#include "shell/uUnits.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
int MessageCount = 0;

QTemporaryDir& TempFolder()
{
    static QTemporaryDir Folder;
    return Folder;
}
} // namespace

void InitFuzzing(int* argc, char*** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Lives until the process ends: libFuzzer never returns to main.
    new QApplication(*argc, *argv);
    InitializeUnits();
    SetMsgDlgAnswerHook([](const QString&, const QStringList&, TMessageLevel, const QStringList& Buttons) {
        ++MessageCount;
        return int(Buttons.indexOf(QStringLiteral("&Ignore")));
    });
}

int FuzzMessageCount() { return MessageCount; }

void FuzzFailure(const char* Condition, const char* File, int Line)
{
    std::fprintf(stderr, "%s:%d: check failed: %s\n", File, Line, Condition);
    std::abort();
}

QByteArray FuzzBytes(const uint8_t* Data, size_t Size)
{
    return QByteArray(reinterpret_cast<const char*>(Data), qsizetype(Size));
}

QString FuzzUtf16(const uint8_t* Data, size_t Size)
{
    QString Text(qsizetype(Size / 2), Qt::Uninitialized);
    // Five bytes give two code units and copy four bytes. With no code unit to copy, Data may be
    // null, which memcpy must not get even for a length of 0.
    if (!Text.isEmpty())
        std::memcpy(Text.data(), Data, size_t(Text.size()) * 2);
    return Text;
}

QString FuzzTempFile(const QString& Name) { return TempFolder().filePath(Name); }

void FuzzWriteFile(const QString& FileName, const QByteArray& Bytes)
{
    // The destructor closes the file on return, which flushes it before a reader opens it by name.
    QFile File(FileName);
    if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate) || File.write(Bytes) != Bytes.size())
        FuzzFailure("the temporary file is written", __FILE__, __LINE__);
}
