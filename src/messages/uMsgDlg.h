#pragma once
// The message window's entry point.

#include "messages/uTypes.h"

#include <functional>

// Queues a message, shows it when needed and returns the position of the
// chosen button, or -1 when there was no answer.
int MsgDlgEx(const QString& Text, const QStringList& Params, bool Retry, TMessageLevel MsgType,
             const QStringList& Buttons, uint16_t TimeLeft);

// Tests answer messages through this hook instead of a person: it gets what
// would be shown and returns the button position (or -1).
using TMsgDlgAnswerHook = std::function<int(const QString& Text, const QStringList& Params,
                                            TMessageLevel MsgType, const QStringList& Buttons)>;
void SetMsgDlgAnswerHook(TMsgDlgAnswerHook Hook);
