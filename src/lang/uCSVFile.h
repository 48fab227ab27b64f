#pragma once
// Reader of delimited text: one record per line, fields separated by tab, ","
// or ";", double quotes around a field that holds separators.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

class TCSVFile {
public:
    // ColumnCount 0 takes as many fields as each line has.
    explicit TCSVFile(int32_t ColumnCount);

    bool Open(const QString& FileName);
    // Reads the records from bytes in memory, charset recognised as in a file.
    void OpenBuffer(const QByteArray& Bytes);
    // True when nothing is open any more.
    bool Close();
    // True at the end of the records and when nothing is open.
    bool Eof() const;
    // The fields of the next record: ColumnCount strings (empty ones at the
    // end of the text), or nothing when no file is open.
    QStringList ReadLine();
    int32_t LineIndex() const { return FLineIndex; }

    // When false, lines starting with "#" are remarks and skipped.
    bool AcceptRemark = false;

private:
    bool NextRecordLine(QStringView& Line);
    void StoreField(QStringList& Fields, int32_t Index, const QString& Field) const;

    QString FText;
    qsizetype FPosition = 0;
    bool FOpened = false;
    int32_t FColumnCount;
    int32_t FLineIndex = 0;
};
