/*
 * Cuts a command line into pieces, strips quotes and the switch sign from each, and passes what
 * follows a registered name to that name's handler. Text that matches no name goes to the file or
 * number handler, or ends in a warning. Handlers have to be registered before the command line is
 * read, because the lookup sees only what the table holds at that moment. The help texts are built
 * from the same table.
 */
#include "files/uParams.h"

#include "files/uCharTable.h"
#include "files/uFiles.h"
#include "files/uLog.h"
#include "messages/uMsg.h"

#include <QCoreApplication>
#include <QFileInfo>

// The three lists run in parallel: one index stands for the same parameter in each, so they must
// grow and be cleared together.
QStringList ParamNames;
QStringList ParamDescriptions;
std::vector<TParamProcedure> ParamProcedures;
int32_t FileParamIndex = -1;
int32_t NumberParamIndex = -1;

namespace {
const QString FileParamName = QStringLiteral("--file");
const QString NumberParamName = QStringLiteral("--number");
constexpr QChar Quote = u'"';

// Each end is treated on its own, because a quote may open in mid-text: -Log="a b" loses its last
// quote in ReadParam, and ValueAfterName later removes the one after the equals sign, which leaves
// a b.
void RemoveEnclosingQuotes(QString& Text)
{
    if (Text.startsWith(Quote))
        Text.remove(0, 1);
    if (Text.endsWith(Quote))
        Text.chop(1);
}

// Only the letters a to z compare without regard to case.
bool StartsWithName(const QString& Text, const QString& Name)
{
    if (Name.size() > Text.size())
        return false;
    for (qsizetype i = 0; i < Name.size(); ++i)
        if (UpperAscii(Text[i]) != UpperAscii(Name[i]))
            return false;
    return true;
}

bool IsCatchAll(int32_t Index) { return Index == FileParamIndex || Index == NumberParamIndex; }

// The first registered match wins, and a name need only begin the text. A name that begins with
// another one therefore has to be registered before the shorter one.
int32_t FindParam(const QString& Text)
{
    for (int32_t i = 0; i < int32_t(ParamNames.size()); ++i)
        if (!IsCatchAll(i) && StartsWithName(Text, ParamNames[i]))
            return i;
    return -1;
}

// An Exception from a handler is logged here, so the remaining parameters are still read.
void CallHandler(int32_t Index, const QString& Value)
{
    try {
        ParamProcedures[size_t(Index)](Value);
    } catch (const Exception& E) {
        LogException(E);
    }
}

// The equals sign is optional: Log=Debug and LogDebug both give Debug.
QString ValueAfterName(const QString& Text, const QString& Name)
{
    QString Value = Text.mid(Name.size());
    if (Value.startsWith(u'='))
        Value.remove(0, 1);
    RemoveEnclosingQuotes(Value);
    return Value;
}

// Param must not be empty, as its first character is read; ReadParam sees to that. The file check
// uses the expanded path, but the handler gets the text as it was typed.
void ReadUnnamedParam(const QString& Param, bool IsSwitch)
{
    if (!IsSwitch && FileParamIndex >= 0) {
        const QString FileName = ExpandPath(Param);
        if (QFileInfo::exists(FileName))
            CallHandler(FileParamIndex, Param);
        else
            Warning(QStringLiteral("Command line file %1 not found."), {FileName});
    } else if (!IsSwitch && NumberParamIndex >= 0 && Param[0] >= u'0' && Param[0] <= u'9')
        CallHandler(NumberParamIndex, Param);
    else
        Warning(QStringLiteral("Illegal %1 command line parameter."), {Param});
}

QString LevelNames()
{
    QStringList Names;
    for (int Level = 0; Level < MessageLevelCount; ++Level)
        Names += MessageLevelName(TMessageLevel(Level));
    return Names.join(u'|');
}

QString LogSyntax() { return QStringLiteral("Log[") + LevelNames() + u']'; }
} // namespace

void RegisterParam(const QString& Name, const QString& Description, TParamProcedure Handler)
{
    // Taken before the lists grow, so it is the index of the new entry.
    const auto Index = int32_t(ParamNames.size());
    if (Name == FileParamName)
        FileParamIndex = Index;
    else if (Name == NumberParamName)
        NumberParamIndex = Index;
    ParamNames += QString(Name).remove(u' ');
    ParamDescriptions += Description;
    ParamProcedures.push_back(std::move(Handler));
}

void RegisterHelpParam()
{
    RegisterParam(QStringLiteral("Help"), QStringLiteral("Displays this help dialog"), ShowParamsHelp);
}

void RegisterLogParam(TParamProcedure SetLogLevel)
{
    RegisterParam(QStringLiteral("Log"), QStringLiteral("Logging level: ") + LogSyntax(), std::move(SetLogLevel));
}

void ReadCommandLine(const QString& Text)
{
    MainLogAdd(QStringLiteral("Reading command line: ") + Text, mlInformation);
    QStringList Pieces;
    QString Piece;
    bool InQuotes = false;
    for (const QChar C : Text) {
        if (C == Quote)
            InQuotes = !InQuotes;
        // Quotes stay in the piece and only keep spaces from splitting it. Repeated spaces give
        // empty pieces, which the length test below drops along with single characters.
        if (C == u' ' && !InQuotes) {
            Pieces += Piece;
            Piece.clear();
        } else
            Piece += C;
    }
    Pieces += Piece;
    for (qsizetype i = 1; i < Pieces.size(); ++i)
        if (Pieces[i].size() >= 2)
            ReadParam(Pieces[i]);
}

void ReadParam(const QString& Param)
{
    QString P = Param;
    RemoveEnclosingQuotes(P);
    if (P.isEmpty())
        return;
    const bool IsSwitch = P[0] == u'-' || P[0] == u'/';
    if (IsSwitch) {
        P.remove(0, 1);
        if (P.isEmpty())
            return;
    }
    const int32_t Index = FindParam(P);
    if (Index >= 0)
        CallHandler(Index, ValueAfterName(P, ParamNames[Index]));
    else
        ReadUnnamedParam(P, IsSwitch);
}

QString ParamsHelpText()
{
    QString Text = QStringLiteral("Parameter\tDescription\n") + QString(78, u'-') + u'\n';
    for (qsizetype i = 0; i < ParamNames.size(); ++i)
        Text += ParamNames[i] + QStringLiteral("\t\t") + ParamDescriptions[i] + u'\n';
    return Text + u'.';
}

void ShowParamsHelp(const QString&)
{
    // The names, and a syntax such as "Log[Debug|...]", are what the command
    // line takes: they go in as parameters, which are never translated; the
    // descriptions around them are.
    QString Text = QStringLiteral("Parameter\tDescription\n") + QString(78, u'-') + u'\n';
    QStringList Params;
    const auto Placeholder = [&Params](const QString& Value) {
        Params += Value;
        return u'%' + QString::number(Params.size());
    };
    for (qsizetype i = 0; i < ParamNames.size(); ++i) {
        const QString Name = Placeholder(ParamNames[i]);
        QString Description = ParamDescriptions[i];
        // For Log, registered first, the name becomes %1 and the description "Logging level: %2".
        // This works only while the syntax in the description starts with the registered name and
        // a bracket.
        if (const qsizetype At = Description.indexOf(ParamNames[i] + u'['); At >= 0)
            Description = Description.left(At) + Placeholder(Description.mid(At));
        Text += Name + QStringLiteral("\t\t") + Description + u'\n';
    }
    Information(Text + u'.', Params);
}

QString ProgramCommandLine()
{
    QStringList Arguments = QCoreApplication::arguments();
    for (QString& Argument : Arguments)
        if (Argument.contains(u' '))
            Argument = Quote + Argument + Quote;
    return Arguments.join(u' ');
}

void FreeParams()
{
    ParamNames.clear();
    ParamDescriptions.clear();
    ParamProcedures.clear();
    // Left at an old value, an index would make FindParam skip an ordinary entry of a refilled
    // table.
    FileParamIndex = -1;
    NumberParamIndex = -1;
}
