#include "lang/uCSVFile.h"

#include "lang/uLangFiles.h"

namespace {
bool IsSeparator(QChar C) { return C == u'\t' || C == u',' || C == u';'; }
} // namespace

TCSVFile::TCSVFile(int32_t ColumnCount) : FColumnCount(ColumnCount) {}

bool TCSVFile::Open(const QString& FileName)
{
    Close();
    QByteArray Bytes;
    if (!ReadWholeFile(FileName, Bytes))
        return false;
    OpenBuffer(Bytes);
    return true;
}

void TCSVFile::OpenBuffer(const QByteArray& Bytes)
{
    FText = DecodeText(Bytes);
    FPosition = 0;
    FLineIndex = 0;
    FOpened = true;
}

bool TCSVFile::Close()
{
    FText.clear();
    FPosition = 0;
    FOpened = false;
    return true;
}

bool TCSVFile::Eof() const { return !FOpened || FPosition >= FText.size(); }

// The next line that holds a record: empty lines and, unless accepted,
// remarks are passed over. False at the end of the text.
bool TCSVFile::NextRecordLine(QStringView& Line)
{
    while (FPosition < FText.size()) {
        qsizetype End = FPosition;
        while (End < FText.size() && FText[End] != u'\n' && FText[End] != u'\r')
            ++End;
        Line = QStringView(FText).sliced(FPosition, End - FPosition);
        FPosition = End;
        if (FPosition < FText.size() && FText[FPosition] == u'\r')
            ++FPosition;
        if (FPosition < FText.size() && FText[FPosition] == u'\n')
            ++FPosition;
        if (!Line.isEmpty() && (AcceptRemark || Line.front() != u'#'))
            return true;
    }
    return false;
}

void TCSVFile::StoreField(QStringList& Fields, int32_t Index, const QString& Field) const
{
    if (FColumnCount == 0)
        Fields += Field;
    else if (Index < FColumnCount)
        Fields[Index] = Field;
}

QStringList TCSVFile::ReadLine()
{
    if (!FOpened)
        return {};
    QStringList Fields(FColumnCount);
    QStringView Line;
    if (!NextRecordLine(Line))
        return Fields;

    QString Field;
    int32_t Index = 0;
    bool Quoted = false;
    for (qsizetype i = 0; i < Line.size(); ++i) {
        const QChar C = Line[i];
        if (Quoted) {
            if (C != u'"')
                Field += C;
            else if (i + 1 < Line.size() && Line[i + 1] == u'"')
                Field += Line[++i];
            else
                Quoted = false;
        } else if (C == u'"') {
            Quoted = true;
        } else if (IsSeparator(C)) {
            StoreField(Fields, Index++, Field);
            Field.clear();
        } else {
            Field += C;
        }
    }
    StoreField(Fields, Index, Field);
    ++FLineIndex;
    return Fields;
}
