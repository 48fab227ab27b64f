#include "lang/uCSVFile.h"

#include <utility>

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

void TCSVFile::OpenText(QString Text)
{
    Close();
    FLineIndex = 0;
    FText = std::move(Text);
    FTextPos = 0;
}

bool TCSVFile::Close()
{
    FText.clear();
    FTextPos = -1;
    return !FFile.Opened() || FFile.Close();
}

bool TCSVFile::Opened() const { return FTextPos >= 0 || FFile.Opened(); }

bool TCSVFile::Eof() const { return !Opened() || (FTextPos >= 0 ? FTextPos >= FText.size() : FFile.Eof()); }

// The next line of the text into FLine; a CR is dropped wherever it stands,
// as the file's lines lose it. False at the end of the text.
bool TCSVFile::ReadTextLine()
{
    if (FTextPos >= FText.size())
        return false;
    qsizetype End = FText.indexOf(u'\n', FTextPos);
    if (End < 0)
        End = FText.size();
    FLine.resize(0); // keeps its memory
    FLine.append(QStringView(FText).sliced(FTextPos, End - FTextPos));
    FLine.remove(u'\r');
    FTextPos = End + 1;
    return true;
}

// Reads the next line that holds a record into FLine: empty lines and, unless
// accepted, remarks are passed over. False at the end of the records.
bool TCSVFile::NextRecordLine()
{
    while (FTextPos >= 0 ? ReadTextLine() : FFile.Readln(FLine))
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
    if (!Opened())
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
