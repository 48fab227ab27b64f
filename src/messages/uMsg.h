#pragma once
// The message API: every message to the user is logged at its level and shown
// in the message window.

#include "messages/uTypes.h"

class QObject;

void Information(const QString& Text, const QStringList& Params = {});
void Warning(const QString& Text, const QStringList& Params = {});
void ErrorMsg(const QString& Text, const QStringList& Params = {});
void ErrorMsg(int32_t ErrorCode);
bool ErrorMsgRetry(const QString& Text);
TDlgBtn Confirmation(const QString& Text, TDlgButtons Buttons);
void IOError(const QString& FileName, int32_t ErrorCode);
bool IOErrorRetry(const QString& FileName, int32_t ErrorCode);
void IOErrorMessage(const QString& FileName, const QString& ErrorText);
bool IOErrorMessageRetry(const QString& FileName, const QString& ErrorText);
void LogException(const Exception& E, const QObject* Sender = nullptr);
QString ErrorCodeToStr(int32_t ErrorCode);
QString ReplaceParam(const QString& Text, const QStringList& Params);
TDlgBtn MsgDlg(const QString& Text, const QStringList& Params, TMessageLevel MsgType, TDlgButtons Buttons);
TDlgBtn MsgDlg(const QString& Text, TMessageLevel MsgType, TDlgButtons Buttons);
