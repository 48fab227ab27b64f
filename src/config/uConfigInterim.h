#pragma once
// Temporary stand-ins for file and value helpers that are still being built.
// Each carries the name of the function it stands for; callers name them
// Interim::X so that the swap to the real one is a search and replace.

#include "values/uOutputFormat.h"

#include <QPoint>
#include <QString>

#include <cstdint>

class QWidget;

namespace Interim {

// files/uFiles.h: FileExistsEx
bool FileExistsEx(const QString& FileName);
// files/uFiles.h: GetFileModified (ns since the epoch, 0 when unknown)
int64_t GetFileModified(const QString& FileName);
// files/uFiles.h: FileTimeToLocal
double FileTimeToLocal(int64_t FileTime);
// files/uFiles.h: SameFileName
bool SameFileName(const QString& A, const QString& B);
// files/uFiles.h: ReadStringFromFile
bool ReadStringFromFile(const QString& FileName, QString& Text);
// files/uFiles.h: WriteStringToFile (charset fcUTF8)
bool WriteStringToFile(const QString& FileName, const QString& Text, bool Append);
// files/uFiles.h: MainIniFileName
QString MainIniFileName();

// values/uOutputFormat.h: RealToText
QString RealToText(long double Value, TOutputFormat Format);
// values/uOutputFormat.h: DateToText
QString DateToText(double Value, TOutputFormat Format);
// values/uOutputFormat.h: TimeToText
QString TimeToText(double Value, int32_t Decimals, TOutputFormat Format);
// values/uOutputFormat.h: DateTimeToText
QString DateTimeToText(double Value, int32_t Decimals, TOutputFormat Format);

// values/uInputFormat.h: TextToReal (ifIO, no message list)
long double TextToReal(const QString& Line, long double MinVal, long double DefVal, long double MaxVal);
// values/uInputFormat.h: TextToDate (ifIO, no logger)
double TextToDate(const QString& Line);
// values/uInputFormat.h: TextToTime (ifIO)
double TextToTime(const QString& Line);
// values/uInputFormat.h: TextToDateTime (ifIO)
double TextToDateTime(const QString& Line);

// files/uEscape.h: AddEscape (KeepNonAscii true)
QString AddEscape(const QString& Text);
// files/uEscape.h: RemoveEscape
QString RemoveEscape(const QString& Text);

// shell/uDForm.h: TDForm::CenterPoint
QPoint CenterPoint(const QWidget* Form);

} // namespace Interim
