#pragma once
// What every helper program needs: the message texts, and every message
// written to standard error (answered with Ignore where offered), since no
// one is there to see a window.

#include "messages/uMsg.h"
#include "messages/uMsgDlg.h"

#include <cstdio>

inline void InitHelperMessages()
{
    InitMessages();
    SetMsgDlgAnswerHook([](const QString& Text, const QStringList& Params, TMessageLevel, const QStringList& Buttons) {
        std::fprintf(stderr, "Message: %s\n", qUtf8Printable(ReplaceParam(Text, Params)));
        return int(Buttons.indexOf(QStringLiteral("&Ignore")));
    });
}
