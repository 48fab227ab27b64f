#pragma once
// The program's folders and file names, and the file operations that the
// framework shares. Every folder name ends with "/".

#include "files/uFile.h"
#include "messages/uTypes.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <initializer_list>
#include <vector>

extern QString StartFolder;
extern QString ExeFileName;
extern QString WorkFolder; // the executable's folder
extern QString GraphicsFolder;
extern QString SoundsFolder;
extern QString DataFolder;
extern QString SystemFolder;
extern QString WindowsFolder;
extern QString ProgramFilesFolder;
extern QString TempFolder;
extern QString AppDataRootFolder;
extern QString AppDataFolder;
extern bool AppDataFolderExisted; // false on the user's first run
extern QString MainIniFileName;
extern QString MainLogFileName;
extern std::vector<TStringPair> EnvironmentVariables;

// Sets the variables above; a second call does nothing.
void InitFolders();
// Sets TempFolder, reporting a refused folder; part of InitFolders.
void InitTempFolder();
void ReadEnvironmentVariables();

QString ExpandPath(const QString& FileName);
QString ExpandEnvVars(const QString& Text);
QString ShortenPath(const QString& FileName);
QString DelFileExt(const QString& FileName);
QString AddAfterName(const QString& FileName, const QString& Text);

bool FolderCreate(const QString& Folder);
bool FolderCreatePath(const QString& Folder);
bool FileCopy(const QString& Source, const QString& Target, bool FailIfExists = false);
// Puts a copy of Source in Target's place like FileCopy; where Target's
// folder takes no new file, Target is rewritten in place with its old
// content kept in Backup meanwhile.
bool FileReplace(const QString& Source, const QString& Target, const QString& Backup);
bool FileMove(const QString& Source, const QString& Target);
bool FileDelete(const QString& FileName);

// File times are nanoseconds since the Unix epoch (UTC); zero when unknown.
bool GetFileTimes(const QString& FileName, int64_t& CreationTime, int64_t& LastAccessTime, int64_t& LastWriteTime);
int64_t GetFileModified(const QString& FileName);
// -1 when the size cannot be read and the user ignores it.
int64_t GetFileSizeOf(THandle Handle);

void ReadDir(TFileNames& Names, int32_t& Count, const QString& Folder, bool Sorted, bool SubFolders,
             bool ListFolders, bool ListFiles, const QStringList& Extensions = {});

bool ReadStringFromFile(const QString& FileName, QString& Text);
bool WriteStringToFile(const QString& FileName, const QString& Text, bool Append, TFileCharset Charset = fcUTF8);
bool SameFileContent(const QString& FileName, const QByteArray& Bytes);
bool ReadBufferFromFile(const QString& FileName, QByteArray& Buffer, int64_t& Count);
bool WriteBufferToFile(const QString& FileName, const void* Buffer, int64_t Count);
// Replaces FileName by Content through a copy in the temporary folder, as a
// protected rewrite does, but reports nothing and keeps no copy: the errno
// value of the step that failed, 0 on success.
int WriteBufferQuietly(const QString& FileName, QByteArrayView Content);

QString RealFileName(const QString& FileName);
bool SameFileName(const QString& FileName1, const QString& FileName2);
QString ExistingFolderOf(const QString& FileName);
bool FileExistsEx(const QString& FileName);
bool FolderExistsEx(const QString& FolderName);
// The first file Base + "." + one of Extensions (in their order) that
// exists, or nothing.
QString FirstExistingFile(const QString& Base, std::initializer_list<const char*> Extensions);
// The extensions of the pictures the program looks up by name in its
// graphics folder (window texture, logo), in the order tried.
constexpr std::initializer_list<const char*> PictureExtensions = {"png", "gif", "jpg", "jpeg", "ico"};

QString MakeFilter(const QString& Description, const QStringList& Extensions);
QString AllFilesFilter();
// A filter of the forms above as the file dialog takes it: one
// "Description (patterns)" per pair, "*.*" as "*" so that files without a dot
// show too.
QStringList DialogNameFilters(const QString& Filter);
QString MakeFilters(const QStringList& Extensions, const QStringList& Descriptions, bool AddAllFiles = false);
