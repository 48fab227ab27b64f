#include "messages/uMsgDlg.h"

#include <cstdio>

// Interim form: writes the message to standard error and answers Ignore when
// that is offered, so that nothing waits on a person.

namespace {
TMsgDlgAnswerHook AnswerHook;
}

void SetMsgDlgAnswerHook(TMsgDlgAnswerHook Hook) { AnswerHook = std::move(Hook); }

int MsgDlgEx(const QString& Text, const QStringList& Params, bool /*Retry*/, TMessageLevel MsgType,
             const QStringList& Buttons, uint16_t /*TimeLeft*/)
{
    if (AnswerHook)
        return AnswerHook(Text, Params, MsgType, Buttons);
    std::fprintf(stderr, "%s [%s]\n", qUtf8Printable(Text), qUtf8Printable(Params.join(QStringLiteral(", "))));
    return int(Buttons.indexOf(QStringLiteral("&Ignore")));
}
