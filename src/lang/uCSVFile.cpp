#include "lang/uCSVFile.h"

namespace {
bool IsSeparator(QChar C) { return C == u'\t' || C == u',' || C == u';'; }
} // namespace

TCSVFile::TCSVFile(int32_t ColumnCount) : FColumnCount(ColumnCount) {}

TCSVFile::~TCSVFile() { Close(); }

bool TCSVFile::Open(const QString& FileName)
{
    Close();
    FLineIndex = 0;
    return FFile.Open(FileName, fmReadOnly, FILE_FLAG_SEQUENTIAL_SCAN);
}

bool TCSVFile::Close() { return !FFile.Opened() || FFile.Close(); }

bool TCSVFile::Eof() const { return !FFile.Opened() || FFile.Eof(); }

// Reads the next line that holds a record into FLine: empty lines and, unless
// accepted, remarks are passed over. False at the end of the file.
bool TCSVFile::NextRecordLine()
{
    while (FFile.Readln(FLine))
        if (!FLine.isEmpty() && (AcceptRemark || FLine.front() != u'#'))
            return true;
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
    if (!FFile.Opened())
        return {};
    QStringList Fields(FColumnCount);
    if (!NextRecordLine())
        return Fields;
    const QStringView Line(FLine);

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
