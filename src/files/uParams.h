#pragma once
// Named command-line parameters: a table of names, descriptions and handlers,
// and the reader that calls the handler of every parameter a command line names.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

// Gets the text that followed the parameter's name.
using TParamProcedure = std::function<void(const QString& Value)>;

// The table, in registration order (names without spaces).
extern QStringList ParamNames;
extern QStringList ParamDescriptions;
extern std::vector<TParamProcedure> ParamProcedures;
// Indexes of the catch-all handlers "--file" and "--number"; -1 while none.
extern int32_t FileParamIndex;
extern int32_t NumberParamIndex;

void RegisterParam(const QString& Name, const QString& Description, TParamProcedure Handler);
// "Help"; the shell adds its own standard parameters after it.
void RegisterHelpParam();
// The log registers its level parameter "Log" here when it is created, before
// the standard parameters, so that it heads the help.
void RegisterLogParam(TParamProcedure SetLogLevel);

// Acts on a whole command line, program path first (which is skipped).
void ReadCommandLine(const QString& Text);
void ReadParam(const QString& Param);
// Shows the parameter help; ignores its value, so it serves as a handler too.
void ShowParamsHelp(const QString& Value = QString());
QString ParamsHelpText();

// This process's command line, rebuilt from its arguments with every argument
// that holds a space in double quotes, so that ReadCommandLine splits it back.
QString ProgramCommandLine();

// Empties the table (unit finalization).
void FreeParams();
