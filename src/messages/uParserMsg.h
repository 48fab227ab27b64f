#pragma once
// The messages that value readers and the expression parser collect.

#include "messages/uTypes.h"

#include <QStringList>

#include <vector>

struct TParserMessage {
    uint32_t FileNameIndex = 0;
    uint32_t Line = 0; // 0-based
    uint32_t X0 = 0;   // 0-based first and last column of the faulty text
    uint32_t X1 = 0;
    QString Text;
    TMessageLevel MsgType = mlError;
};

class TParserMessages {
public:
    const std::vector<TParserMessage>& Messages() const { return FMessages; }
    int32_t Count() const { return int32_t(FMessages.size()); }

    void Add(uint32_t FileNameIndex, uint32_t Line, uint32_t X0, uint32_t X1, const QString& Text,
             TMessageLevel MsgType);
    void Clear() { FMessages.clear(); }
    QString ToString() const;
    void ToStrings(QStringList& Lines) const;
    // Shows the messages as one error (naming the file when given) and
    // empties the list; nothing when it is empty.
    void ShowAndClear(const QString& FileName);

private:
    std::vector<TParserMessage> FMessages;
};
