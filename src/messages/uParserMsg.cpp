/*
 * Collects messages in the order they are added and formats them as one line each. ShowAndClear
 * hands the joined lines to ErrorMsg as a single message, then empties the list so the same object
 * can gather the next batch.
 */
#include "messages/uParserMsg.h"

#include "messages/uMsg.h"
#include "values/uOutputFormat.h"

namespace {
QString MessageLine(const TParserMessage& Message)
{
    return u'[' + TranslateText(MsgTypeNames[Message.MsgType]) + QStringLiteral("] (")
           + NumberToText(int64_t(Message.Line) + 1, 0, ofDisplay) + QStringLiteral(", ")
           + NumberToText(int64_t(Message.X0) + 1, 0, ofDisplay) + QStringLiteral("..")
           + NumberToText(int64_t(Message.X1) + 1, 0, ofDisplay) + QStringLiteral("): ") + Message.Text;
}
} // namespace

void TParserMessages::Add(uint32_t FileNameIndex, uint32_t Line, uint32_t X0, uint32_t X1, const QString& Text,
                          TMessageLevel MsgType)
{
    FMessages.push_back({FileNameIndex, Line, X0, X1, Text, MsgType});
}

QString TParserMessages::ToString() const
{
    QStringList Lines;
    ToStrings(Lines);
    return Lines.join(QStringLiteral("\r\n"));
}

void TParserMessages::ToStrings(QStringList& Lines) const
{
    // Whatever the caller's list held before is dropped.
    Lines.clear();
    Lines.reserve(qsizetype(FMessages.size()));
    for (const TParserMessage& Message : FMessages)
        Lines += MessageLine(Message);
}

void TParserMessages::ShowAndClear(const QString& FileName)
{
    if (FMessages.empty())
        return;
    if (!FileName.isEmpty())
        ErrorMsg(QStringLiteral("Parsing file %1"), {FileName + u'\n' + ToString()});
    else
        ErrorMsg(QStringLiteral("Parsing\n%1"), {ToString()});
    Clear();
}
