#pragma once
// Reader of delimited text: one record per line, fields separated by tab, ","
// or ";", double quotes around a field that holds separators.

#include "files/uFile.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class TCSVFile {
public:
    // ColumnCount 0 takes as many fields as each line has.
    explicit TCSVFile(int32_t ColumnCount);
    // Closes the file: the reader owns it.
    ~TCSVFile();
    TCSVFile(const TCSVFile&) = delete;
    TCSVFile& operator=(const TCSVFile&) = delete;

    // The charset comes from the file's byte order mark; without one the
    // text is ANSI.
    bool Open(const QString& FileName);
    // Reads the records of a text in memory, its lines split as a file's are.
    void OpenText(QString Text);
    // True when nothing is open any more.
    bool Close();
    // True at the end of the records and when nothing is open.
    bool Eof() const;
    // The fields of the next record: ColumnCount strings (empty ones at the
    // end of the text), or nothing when nothing is open.
    QStringList ReadLine();
    int32_t LineIndex() const { return FLineIndex; }

    // When false, lines starting with "#" are remarks and skipped.
    bool AcceptRemark = false;

private:
    bool Opened() const;
    bool ReadTextLine();
    bool NextRecordLine();
    void StoreField(QStringList& Fields, int32_t Index, const QString& Field) const;

    TFile FFile;
    QString FText;
    qsizetype FTextPos = -1; // the next line of FText; -1 while no text is open
    QString FLine; // the line being split, its memory reused from line to line
    int32_t FColumnCount;
    int32_t FLineIndex = 0;
};
