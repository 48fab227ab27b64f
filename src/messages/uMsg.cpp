#include "messages/uMsg.h"

#include "files/uLog.h"
#include "messages/uMsgDlg.h"

#include <QObject>

#include <cstring>

// Interim forms: log and show through the message window's entry point.

namespace {
const char* const DlgBtnCaptions[DlgBtnCount] = {
    "OK", "&Yes", "Yes to &All", "&Retry", "&Ignore", "&Abort", "&Delete", "Delete All", "&No", "N&o to All", "Cancel"};

void LevelMessage(const QString& Text, const QStringList& Params, TMessageLevel Level)
{
    MainLogAdd(ReplaceParam(Text, Params), Level);
    MsgDlgEx(Text, Params, false, Level, {QString::fromLatin1(DlgBtnCaptions[mbOK])}, 15);
}

bool RetryMessage(const QString& Text, const QStringList& Params)
{
    const int Answer = MsgDlgEx(Text, Params, true, mlError,
        {QString::fromLatin1(DlgBtnCaptions[mbRetry]), QString::fromLatin1(DlgBtnCaptions[mbIgnore])}, 15);
    return Answer == 0;
}
} // namespace

void Information(const QString& Text, const QStringList& Params) { LevelMessage(Text, Params, mlInformation); }
void Warning(const QString& Text, const QStringList& Params) { LevelMessage(Text, Params, mlWarning); }
void ErrorMsg(const QString& Text, const QStringList& Params) { LevelMessage(Text, Params, mlError); }

void ErrorMsg(int32_t ErrorCode)
{
    if (ErrorCode != 0)
        ErrorMsg(ErrorCodeToStr(ErrorCode));
}

bool ErrorMsgRetry(const QString& Text)
{
    MainLogAdd(Text, mlError);
    return RetryMessage(Text, {});
}

TDlgBtn Confirmation(const QString& Text, TDlgButtons Buttons) { return MsgDlg(Text, mlConfirmation, Buttons); }

void IOError(const QString& FileName, int32_t ErrorCode) { IOErrorMessage(FileName, ErrorCodeToStr(ErrorCode)); }

bool IOErrorRetry(const QString& FileName, int32_t ErrorCode)
{
    return IOErrorMessageRetry(FileName, ErrorCodeToStr(ErrorCode));
}

void IOErrorMessage(const QString& FileName, const QString& ErrorText)
{
    MainLogAdd(ErrorText + QStringLiteral(": ") + FileName, mlError);
    MsgDlgEx(ErrorText + QStringLiteral("\n%1"), {FileName}, false, mlError, {QString::fromLatin1(DlgBtnCaptions[mbOK])}, 15);
}

bool IOErrorMessageRetry(const QString& FileName, const QString& ErrorText)
{
    MainLogAdd(ErrorText + QStringLiteral(": ") + FileName, mlError);
    return RetryMessage(ErrorText + QStringLiteral("\n%1"), {FileName});
}

void LogException(const Exception& E, const QObject* Sender)
{
    QString Line = E.Message();
    if (Sender)
        Line = ReplaceParam(Line + QStringLiteral(" in class %1"), {QString::fromLatin1(Sender->metaObject()->className())});
    MainLogAdd(Line, mlFatalError);
}

QString ErrorCodeToStr(int32_t ErrorCode)
{
    char Buffer[260];
    const char* Text = strerror_r(ErrorCode, Buffer, sizeof Buffer);
    return QStringLiteral("Error Code %1 - %2").arg(ErrorCode).arg(QString::fromLocal8Bit(Text).trimmed());
}

QString ReplaceParam(const QString& Text, const QStringList& Params)
{
    QString Result = Text;
    for (qsizetype i = 0; i < Params.size(); ++i) {
        const QString Placeholder = QLatin1Char('%') + QString::number(i + 1);
        const QString Quoted = QLatin1Char('\'') + Params[i] + QLatin1Char('\'');
        qsizetype From = 0;
        while ((From = Result.indexOf(Placeholder, From)) >= 0) {
            Result.replace(From, Placeholder.size(), Quoted);
            From += Quoted.size();
        }
    }
    return Result;
}

TDlgBtn MsgDlg(const QString& Text, const QStringList& Params, TMessageLevel MsgType, TDlgButtons Buttons)
{
    QStringList Captions;
    QList<TDlgBtn> Members;
    for (int b = 0; b < DlgBtnCount; ++b)
        if (Buttons.Contains(TDlgBtn(b))) {
            Captions += QString::fromLatin1(DlgBtnCaptions[b]);
            Members += TDlgBtn(b);
        }
    const int Answer = MsgDlgEx(Text, Params, false, MsgType, Captions, 15);
    return Answer >= 0 && Answer < Members.size() ? Members[Answer] : mbCancel;
}

TDlgBtn MsgDlg(const QString& Text, TMessageLevel MsgType, TDlgButtons Buttons)
{
    return MsgDlg(Text, {}, MsgType, Buttons);
}
