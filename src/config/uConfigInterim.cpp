#include "config/uConfigInterim.h"

#include "messages/uMsg.h"
#include "messages/uTypes.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QScreen>
#include <QWidget>

#include <sys/stat.h>

#include <cmath>

namespace Interim {

namespace {
const QDate DateOrigin(1899, 12, 30);
const QByteArray Utf8Bom("\xEF\xBB\xBF");
constexpr int64_t MsPerDay = 86400000;

bool SameFileContent(const QString& FileName, const QByteArray& Bytes)
{
    QFile File(FileName);
    return File.open(QIODevice::ReadOnly) && File.readAll() == Bytes;
}
} // namespace

bool FileExistsEx(const QString& FileName) { return QFileInfo(FileName).isFile(); }

int64_t GetFileModified(const QString& FileName)
{
    struct stat Info;
    if (stat(QFile::encodeName(FileName).constData(), &Info) != 0)
        return 0;
    return int64_t(Info.st_mtim.tv_sec) * 1000000000 + Info.st_mtim.tv_nsec;
}

double FileTimeToLocal(int64_t FileTime)
{
    const QDateTime Local = QDateTime::fromMSecsSinceEpoch(FileTime / 1000000).toLocalTime();
    return double(DateOrigin.daysTo(Local.date())) + double(Local.time().msecsSinceStartOfDay()) / MsPerDay;
}

bool SameFileName(const QString& A, const QString& B)
{
    const QString RealA = QFileInfo(A).canonicalFilePath();
    const QString RealB = QFileInfo(B).canonicalFilePath();
    return (RealA.isEmpty() ? A : RealA) == (RealB.isEmpty() ? B : RealB);
}

bool ReadStringFromFile(const QString& FileName, QString& Text)
{
    Text.clear();
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly))
        return false;
    QByteArray Bytes = File.readAll();
    if (Bytes.startsWith(Utf8Bom))
        Bytes.remove(0, Utf8Bom.size());
    Text = QString::fromUtf8(Bytes);
    return true;
}

bool WriteStringToFile(const QString& FileName, const QString& Text, bool Append)
{
    const QByteArray Bytes = Utf8Bom + Text.toUtf8();
    if (!Append && SameFileContent(FileName, Bytes))
        return true;
    QSaveFile File(FileName);
    if (!File.open(QIODevice::WriteOnly) || File.write(Bytes) != Bytes.size() || !File.commit()) {
        IOErrorMessage(FileName, File.errorString());
        return false;
    }
    return true;
}

QString MainIniFileName()
{
    const QString Portable = QCoreApplication::applicationDirPath() + QStringLiteral("/Tarvin.ini");
    if (QFileInfo::exists(Portable))
        return Portable;
    QString Root = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (Root.isEmpty())
        Root = QDir::homePath() + QStringLiteral("/.config");
    const QString Folder = Root + QStringLiteral("/Velkor/Tarvin/");
    QDir().mkpath(Folder);
    return Folder + QStringLiteral("Tarvin.ini");
}

QString RealToText(long double Value, TOutputFormat /*Format*/)
{
    return QString::number(double(Value), 'g', QLocale::FloatingPointShortest);
}

QString DateToText(double Value, TOutputFormat /*Format*/)
{
    if (Value == 0)
        return {};
    return DateOrigin.addDays(int64_t(std::floor(Value))).toString(QStringLiteral("yyyy-MM-dd"));
}

QString TimeToText(double Value, int32_t /*Decimals*/, TOutputFormat /*Format*/)
{
    const int64_t Ms = std::llround(Value * MsPerDay);
    QString Text = QStringLiteral("%1:%2:%3")
                       .arg(Ms / 3600000, 2, 10, QLatin1Char('0'))
                       .arg(Ms / 60000 % 60, 2, 10, QLatin1Char('0'))
                       .arg(Ms / 1000 % 60, 2, 10, QLatin1Char('0'));
    if (Ms % 1000 != 0) {
        QString Fraction = QStringLiteral("%1").arg(Ms % 1000, 3, 10, QLatin1Char('0'));
        while (Fraction.endsWith(u'0'))
            Fraction.chop(1);
        Text += u'.' + Fraction;
    }
    return Text;
}

QString DateTimeToText(double Value, int32_t Decimals, TOutputFormat Format)
{
    if (Value == 0)
        return {};
    const double Days = std::floor(Value);
    if (Format == ofDisplay) {
        const QDateTime Moment(DateOrigin.addDays(int64_t(Days)),
                               QTime::fromMSecsSinceStartOfDay(int(std::llround((Value - Days) * MsPerDay))));
        return QLocale::system().toString(Moment, QLocale::ShortFormat);
    }
    return DateToText(Days, Format) + u' ' + TimeToText(Value - Days, Decimals, Format);
}

long double TextToReal(const QString& Line, long double MinVal, long double DefVal, long double MaxVal)
{
    if (Line.isEmpty())
        return DefVal;
    bool Ok = false;
    const long double Value = QString(Line).remove(u',').toDouble(&Ok);
    if (!Ok)
        throw EConvertError(QStringLiteral("Invalid number %1").arg(Line));
    return std::clamp(Value, MinVal, MaxVal);
}

double TextToDate(const QString& Line)
{
    if (Line.isEmpty())
        return 0;
    const QDate Date = QDate::fromString(Line, QStringLiteral("yyyy-MM-dd"));
    if (!Date.isValid()) {
        ErrorMsg(QStringLiteral("Invalid date %1."), {Line});
        return 0;
    }
    return double(DateOrigin.daysTo(Date));
}

double TextToTime(const QString& Line)
{
    const QStringList Parts = Line.split(u':');
    double Seconds = 0;
    for (const QString& Part : Parts)
        Seconds = Seconds * 60 + Part.toDouble();
    return std::round(Seconds * 1000) / MsPerDay;
}

double TextToDateTime(const QString& Line)
{
    const qsizetype Space = Line.indexOf(u' ');
    if (Space < 0)
        return TextToDate(Line);
    return TextToDate(Line.left(Space)) + TextToTime(Line.mid(Space + 1));
}

QString AddEscape(const QString& Text)
{
    QString Result;
    for (const QChar C : Text) {
        switch (C.unicode()) {
        case u'\\': Result += QStringLiteral("\\\\"); break;
        case u'\n': Result += QStringLiteral("\\n"); break;
        case u'\r': Result += QStringLiteral("\\r"); break;
        case u'\t': Result += QStringLiteral("\\t"); break;
        default: Result += C;
        }
    }
    return Result;
}

QString RemoveEscape(const QString& Text)
{
    QString Result;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        if (Text[i] != u'\\') {
            Result += Text[i];
            continue;
        }
        if (++i == Text.size())
            break;
        switch (Text[i].unicode()) {
        case u'n': Result += u'\n'; break;
        case u'r': Result += u'\r'; break;
        case u't': Result += u'\t'; break;
        default: Result += Text[i];
        }
    }
    return Result;
}

QPoint CenterPoint(const QWidget* Form)
{
    const QWidget* Over = QApplication::activeWindow();
    QRect Area;
    if (Over && Over != Form)
        Area = Over->frameGeometry();
    else if (const QScreen* Screen = Form->screen())
        Area = Screen->availableGeometry();
    return {Area.left() + (Area.width() - Form->width()) / 2, Area.top() + (Area.height() - Form->height()) / 2};
}

} // namespace Interim
