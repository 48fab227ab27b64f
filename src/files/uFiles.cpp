/*
 * Works out the program's folders and main file names at start, and offers the shared operations
 * on paths, folders, whole files, directory listings and dialog filters. InitFolders has to run
 * before anything that leans on WorkFolder, because ExpandPath puts that folder in front of
 * relative names, and the ini, log and resource paths are built from it. The folder names and the
 * environment list are global state: ShortenPath reads them to undo what ExpandPath and
 * ExpandEnvVars do. Reading and writing of whole texts and buffers goes mostly through a local
 * TFile, with shortcuts for content that is unchanged or can be replaced in one write. Failures
 * come back as results, and many operations also report them or let the user retry on the way.
 */
#include "files/uFiles.h"

#include "files/uCharset.h"
#include "files/uLog.h"
#include "messages/uMsg.h"
#include "platform/uEnvironment.h"
#include "platform/uLocalTime.h"
#include "platform/uPosixFile.h"
#include "platform/uPosixPath.h"
#include "uVersionInfo.h"
#include "values/uOutputFormat.h"

#include <QCollator>

#include <algorithm>
#include <cerrno>

QString StartFolder;
// Doubles as the mark that InitFolders has run: while it is empty, the folders are still to be
// set.
QString ExeFileName;
QString WorkFolder;
QString GraphicsFolder;
QString SoundsFolder;
QString DataFolder;
QString SystemFolder;
QString WindowsFolder;
QString ProgramFilesFolder;
QString TempFolder;
QString AppDataRootFolder;
QString AppDataFolder;
bool AppDataFolderExisted = false;
QString MainIniFileName;
QString MainLogFileName;
// Split at "=" by ReadEnvironmentVariables and kept in the order the entries came, which is also
// the order in which ShortenPath tries them.
std::vector<TStringPair> EnvironmentVariables;

namespace {
QString Quoted(const QString& FileName) { return u'"' + FileName + u'"'; }

QString InternalName() { return QString::fromUtf8(VersionInfo::InternalName); }

// Where the extension starts in FileName, or its length when there is none;
// a leading dot marks a hidden file, not an extension.
qsizetype ExtensionStart(const QString& FileName)
{
    // Without a slash lastIndexOf gives -1, so the name starts at 0. A dot inside a folder name
    // lies before NameStart and does not count: "dir.d/file" has its dot at 3 and its name at 6,
    // so the length is returned. For "a/.rc" the dot is at NameStart itself and is no extension
    // either, while "x.tar.gz" yields the position of ".gz".
    const qsizetype NameStart = FileName.lastIndexOf(u'/') + 1;
    const qsizetype Dot = FileName.lastIndexOf(u'.');
    return Dot > NameStart ? Dot : FileName.size();
}

} // namespace

// Refused.Folder stays empty unless a folder was turned down. The warning comes after TempFolder
// is set because it names the folder used instead.
void InitTempFolder()
{
    TRefusedFolder Refused;
    TempFolder = WithSlash(PrivateTempFolder(QLatin1Char('_') + InternalName(), Refused));
    if (!Refused.Folder.isEmpty())
        Warning(QStringLiteral("Temporary folder %1 refused: %2. Using %3 instead."),
                {Refused.Folder, Refused.Reason, TempFolder});
    RemoveStaleProtectedCopies(TempFolder);
}

namespace {
void InitAppDataFolder()
{
    AppDataRootFolder = WithSlash(ConfigHome());
    AppDataFolder = AppDataRootFolder + QString::fromUtf8(VersionInfo::CompanyName) + u'/' + InternalName() + u'/';
    // Has to be asked before the folder is created below, or a first run could not be told from a
    // later one.
    AppDataFolderExisted = PathIsFolder(AppDataFolder);
    if (!AppDataFolderExisted)
        FolderCreatePath(AppDataFolder);
}

void InitMainFileNames()
{
    const QString IniName = InternalName() + QStringLiteral(".ini");
    // An ini file lying beside the executable wins over the one in the user's folder, and the log
    // follows the ini file to the same place. With no ini file beside the executable, both names
    // point into AppDataFolder.
    const QString IniFolder = PathIsFile(WorkFolder + IniName) ? WorkFolder : AppDataFolder;
    MainIniFileName = IniFolder + IniName;
    MainLogFileName = IniFolder + QStringLiteral("Log/") + InternalName() + QStringLiteral(".log");
}

// An empty list lets any name pass. Extensions are wanted without their dot and compared in lower
// case, so "TXT" accepts "notes.txt"; a name without an extension gives an empty string here and
// fails against a list.
bool ExtensionPasses(const QString& Name, const QStringList& Extensions)
{
    if (Extensions.isEmpty())
        return true;
    const QString Extension = Name.mid(ExtensionStart(Name)).toLower();
    return std::any_of(Extensions.begin(), Extensions.end(),
                       [&](const QString& Wanted) { return Extension == u'.' + Wanted.toLower(); });
}

// Collects the entries of one folder, or of a tree, into the caller's name array. It keeps
// references to the array, the count and the extension list, so it must not outlive them; ReadDir
// builds one for a single call.
class TDirLister {
public:
    TDirLister(TFileNames& Names, int32_t& Count, bool SubFolders, bool ListFolders, bool ListFiles,
               const QStringList& Extensions)
        : FNames(Names), FCount(Count), FSubFolders(SubFolders), FListFolders(ListFolders), FListFiles(ListFiles),
          FExtensions(Extensions)
    {
    }

    // Folder is the real path to read, Path the part put in front of listed names when subfolders
    // are included. A folder is listed before its contents, and its contents come before its next
    // sibling, as in a recursive walk.
    void ListUnsorted(const QString& Folder, const QString& Path)
    {
        // The folders gone into, the deepest last, instead of recursion: a
        // tree is as deep as a path can name.
        struct TOpenFolder {
            std::vector<TFolderEntry> Entries;
            // Index of the entry to take next, so that a folder resumes where it was left once an
            // inner folder is finished.
            size_t Next;
            QString Folder, Path;
        };
        std::vector<TOpenFolder> Open;
        Open.push_back({Entries(Folder), 0, Folder, Path});
        while (!Open.empty()) {
            TOpenFolder& Current = Open.back();
            if (Current.Next == Current.Entries.size()) {
                Open.pop_back();
                continue;
            }
            const TFolderEntry& Entry = Current.Entries[Current.Next++];
            const QString Name = Entry.Folder && (FSubFolders || FListFolders) ? Entry.Name + u'/' : Entry.Name;
            const bool Listed = Entry.Folder ? FListFolders : FListFiles;
            // Must stay ahead of the push_back below, since growing Open can move its elements and
            // leave Current and Entry dangling.
            if (Listed && ExtensionPasses(Entry.Name, FExtensions))
                Add(FSubFolders ? Current.Path + Name : Name);
            if (FSubFolders && Entry.Folder) {
                QString Inner = Current.Folder + Entry.Name + u'/';
                QString InnerPath = Current.Path + Entry.Name + u'/';
                // The braces are evaluated from left to right, so Entries reads Inner before Inner
                // is moved from. Nothing may use Current or Entry after this call; the loop
                // fetches the last element anew.
                Open.push_back({Entries(Inner), 0, std::move(Inner), std::move(InnerPath)});
            }
        }
    }

    // Sorts the top level alone: subfolders are gone into in sorted order, but what lies inside
    // them is listed by ListUnsorted in the order the system gives.
    void ListSorted(const QString& Folder)
    {
        std::vector<TFolderEntry> Chosen;
        // Folders are kept whatever their extension, because they may have to be gone into even
        // when they are not listed themselves.
        for (TFolderEntry& Entry : Entries(Folder))
            if (Entry.Folder || (FListFiles && ExtensionPasses(Entry.Name, FExtensions)))
                Chosen.push_back(std::move(Entry));
        // Letters first by themselves, case only between equal names: b before C.
        QCollator Collator;
        Collator.setCaseSensitivity(Qt::CaseInsensitive);
        // The stable sort leaves names that the collator holds equal, such as those differing only
        // in case, in the order they were found.
        std::stable_sort(Chosen.begin(), Chosen.end(), [&](const TFolderEntry& A, const TFolderEntry& B) {
            return Collator.compare(A.Name, B.Name) < 0;
        });
        for (const TFolderEntry& Entry : Chosen) {
            if (!Entry.Folder)
                Add(Entry.Name);
            else {
                if (FListFolders)
                    Add(Entry.Name + u'/');
                if (FSubFolders)
                    ListUnsorted(Folder + Entry.Name + u'/', Entry.Name + u'/');
            }
        }
    }

private:
    // Hidden entries (names starting with ".") are left out.
    static std::vector<TFolderEntry> Entries(const QString& Folder)
    {
        std::vector<TFolderEntry> Found;
        // An error does not discard what was found before it: the problem is reported and the
        // entries at hand are still returned, so one unreadable folder does not end the listing of
        // a tree.
        const int Error = PathListFolder(Folder, Found);
        std::erase_if(Found, [](const TFolderEntry& Entry) { return Entry.Name.startsWith(u'.'); });
        if (Error != 0)
            IOError(Folder, Error);
        return Found;
    }

    // The array may be longer than the list, as it grows ahead of need; FCount, not the size of
    // FNames, says how many names are valid. Growing in larger steps saves a resize for each name.
    void Add(const QString& Name)
    {
        int64_t Needed = int64_t(FCount) + 1;
        if (GrowCapacity(FNames.size(), Needed))
            FNames.resize(qsizetype(Needed));
        FNames[FCount++] = Name;
    }

    TFileNames& FNames;
    int32_t& FCount;
    const bool FSubFolders, FListFolders, FListFiles;
    const QStringList& FExtensions;
};

// An extension that already holds a dot is taken as a finished pattern: "txt" becomes "*.txt",
// "*.txt" stays, and "*" becomes "*.*".
QString FilterPattern(const QString& Extension)
{
    return Extension.contains(u'.') ? Extension : QStringLiteral("*.") + Extension;
}
} // namespace

// The order matters: WorkFolder falls back on StartFolder, the resource folders are built on
// WorkFolder, and InitMainFileNames needs both WorkFolder and AppDataFolder.
void InitFolders()
{
    if (!ExeFileName.isEmpty())
        return;
    StartFolder = WithSlash(CurrentFolder());
    ExeFileName = ExecutablePath();
    WorkFolder = ExeFileName.contains(u'/') ? FolderOf(ExeFileName) : StartFolder;
    GraphicsFolder = WorkFolder + QStringLiteral("Graphics/");
    SoundsFolder = WorkFolder + QStringLiteral("Sounds/");
    DataFolder = WorkFolder + QStringLiteral("Data/");
    // Fixed places of a Unix system stand in for the folders that these names speak of.
    SystemFolder = QStringLiteral("/usr/lib/");
    WindowsFolder = QStringLiteral("/");
    ProgramFilesFolder = QStringLiteral("/usr/");
    InitTempFolder();
    InitAppDataFolder();
    ReadEnvironmentVariables();
    InitMainFileNames();
}

void ReadEnvironmentVariables()
{
    EnvironmentVariables.clear();
    std::vector<QString> Entries;
    if (!EnvironmentEntries(Entries)) {
        Warning(QStringLiteral("GetEnvironmentStrings failed (%1)"), {ErrorCodeToStr(errno)});
        return;
    }
    for (const QString& Entry : Entries) {
        // The search starts at 1, so a leading "=" counts as part of the name. The first "=" after
        // that divides the entry: "A=b=c" gives the name "A" and the value "b=c". An entry without
        // one is kept with an empty value.
        const qsizetype Equals = Entry.indexOf(u'=', 1);
        if (Equals < 0)
            EnvironmentVariables.push_back({Entry, QString()});
        else
            EnvironmentVariables.push_back({Entry.left(Equals), Entry.mid(Equals + 1)});
    }
}

// Variables are expanded first, since a value may turn the name into an absolute one. What is
// still relative is taken from the executable's folder, not from the current folder: "Data/a.txt"
// becomes WorkFolder + "Data/a.txt".
QString ExpandPath(const QString& FileName)
{
    if (FileName.isEmpty())
        return WorkFolder;
    const QString Expanded = ExpandEnvVars(FileName);
    return Expanded.startsWith(u'/') ? Expanded : WorkFolder + Expanded;
}

// Replaces each %NAME% by the variable's value as the process has it now, not from
// EnvironmentVariables. A name that is unset or empty stays in the text with its percent signs,
// and so does a single "%".
QString ExpandEnvVars(const QString& Text)
{
    QString Result = Text;
    qsizetype From = 0;
    for (;;) {
        const qsizetype Open = Result.indexOf(u'%', From);
        if (Open < 0)
            return Result;
        const qsizetype Close = Result.indexOf(u'%', Open + 1);
        if (Close < 0)
            return Result;
        const QString Value = qEnvironmentVariable(Result.mid(Open + 1, Close - Open - 1).toLocal8Bit().constData());
        if (Value.isEmpty())
            From = Close + 1;
        else {
            Result.replace(Open, Close - Open + 1, Value);
            // Goes on behind the inserted value, so percent signs inside it are not expanded again
            // and a value that names itself cannot loop forever. With HOME as "/home/u",
            // "%HOME%/a" becomes "/home/u/a" and the search resumes at 7.
            From = Open + Value.size();
        }
    }
}

// The reverse of ExpandPath, for names that are to be stored: a name under WorkFolder loses that
// prefix and becomes relative. In the rest, absolute values of variables are turned back into
// %NAME%, for each variable at its first occurrence. The size test leaves out a value of "/",
// which would match nearly any path.
QString ShortenPath(const QString& FileName)
{
    QString Result = FileName.startsWith(WorkFolder) ? FileName.mid(WorkFolder.size()) : FileName;
    // Absolute folders stand for themselves on another machine only by name.
    for (const TStringPair& Variable : EnvironmentVariables)
        if (Variable.Value.size() > 1 && Variable.Value.startsWith(u'/') && !Variable.Name.isEmpty()) {
            const qsizetype At = Result.indexOf(Variable.Value);
            if (At >= 0)
                Result.replace(At, Variable.Value.size(), u'%' + Variable.Name + u'%');
        }
    return Result;
}

QString DelFileExt(const QString& FileName) { return FileName.left(ExtensionStart(FileName)); }

// Puts Text between name and extension: "a/pic.png" with "_1" gives "a/pic_1.png". Without an
// extension, Text lands at the end.
QString AddAfterName(const QString& FileName, const QString& Text)
{
    return DelFileExt(FileName) + Text + FileName.mid(ExtensionStart(FileName));
}

bool FolderCreate(const QString& Folder)
{
    if (Folder.isEmpty())
        return false;
    if (PathIsFolder(Folder))
        return true;
    const int Error = PathMakeFolder(Folder);
    // The second look covers a folder that something else created between the check and the
    // attempt; it is there, so that counts as success.
    if (Error != 0 && !PathIsFolder(Folder)) {
        IOError(Folder, Error);
        return false;
    }
    return true;
}

bool FolderCreatePath(const QString& Folder)
{
    // Creates the parents from the top down. Starting at 1 skips the root, and a closing slash is
    // left to the last call: "/a/b/" makes "/a/" in the loop and "/a/b/" after it. The first
    // failure ends the work, and parents made before it stay.
    for (qsizetype Slash = Folder.indexOf(u'/', 1); Slash >= 0 && Slash < Folder.size() - 1;
         Slash = Folder.indexOf(u'/', Slash + 1))
        if (!FolderCreate(Folder.left(Slash + 1)))
            return false;
    return FolderCreate(Folder);
}

namespace {
// Repeats a copy while the user chooses Retry.
bool CopyRetried(const QString& Source, const QString& Target, const std::function<int()>& Copy)
{
    return RetryWhileFailing(Copy, [&](int Error) {
        return ErrorCodeToStr(Error) + QStringLiteral("\nDuring copying file \n") + Source + QStringLiteral("\nto\n")
            + Target;
    });
}
} // namespace

bool FileCopy(const QString& Source, const QString& Target, bool FailIfExists)
{
    MainLogAdd(QStringLiteral("Copy file ") + Quoted(Source) + QStringLiteral(" to ") + Quoted(Target), mlDebug);
    return CopyRetried(Source, Target, [&] { return PathCopy(Source, Target, FailIfExists); });
}

bool FileReplace(const QString& Source, const QString& Target, const QString& Backup)
{
    MainLogAdd(QStringLiteral("Replace file ") + Quoted(Target) + QStringLiteral(" by ") + Quoted(Source), mlDebug);
    const bool Replaced = CopyRetried(Source, Target, [&] { return PathReplace(Source, Target, Backup); });
    // A backup still there after a failed replacement may be the one place with the old content,
    // so the user is told where it lies.
    if (!Replaced && PathIsFile(Backup))
        Warning(QStringLiteral("The old content of file %1 is kept in %2."), {Target, Backup});
    return Replaced;
}

bool FileMove(const QString& Source, const QString& Target)
{
    return RetryWhileFailing([&] { return PathMove(Source, Target); },
                             [&](int Error) { return ErrorCodeToStr(Error) + u'\n' + Source + u'\n' + Target; });
}

// Unlike copying and moving, a failed deletion is reported once and not offered for retry.
bool FileDelete(const QString& FileName)
{
    MainLogAdd(QStringLiteral("Delete file ") + Quoted(FileName), mlDebug);
    const int Error = PathDelete(FileName);
    if (Error != 0)
        IOError(FileName, Error);
    return Error == 0;
}

bool GetFileTimes(const QString& FileName, int64_t& CreationTime, int64_t& LastAccessTime, int64_t& LastWriteTime)
{
    const int Error = PathTimes(FileName, CreationTime, LastAccessTime, LastWriteTime);
    if (Error != 0)
        IOError(FileName, Error);
    return Error == 0;
}

int64_t GetFileModified(const QString& FileName)
{
    int64_t Creation, Access, Write;
    // Zero stands for a time that could not be read, so such a file looks older than one changed
    // after 1970.
    return GetFileTimes(FileName, Creation, Access, Write) ? Write : 0;
}

int64_t GetFileSizeOf(THandle Handle)
{
    int64_t Size = -1;
    return RetryWhileFailing([&] { return HandleSize(Handle, Size); }, ErrorCodeToStr) ? Size : -1;
}

// Count is not set back here: new names go behind the first Count names already in the array, and
// the caller clears it for a fresh list. The logged number is therefore the total.
void ReadDir(TFileNames& Names, int32_t& Count, const QString& Folder, bool Sorted, bool SubFolders,
             bool ListFolders, bool ListFiles, const QStringList& Extensions)
{
    const QString Path = WithSlash(ExpandPath(Folder));
    TDirLister Lister(Names, Count, SubFolders, ListFolders, ListFiles, Extensions);
    if (Sorted)
        Lister.ListSorted(Path);
    else
        Lister.ListUnsorted(Path, QString());
    // The level is asked first so that the message is not put together when nobody takes it.
    if (MainLogAccepts(mlDebug))
        MainLogAdd(NumberToText(Count) + QStringLiteral(" files found in folder ") + Folder + u'.', mlDebug);
}

// Reads the whole content at once and decodes it by the charset found on opening. Text is emptied
// first, so it is empty when the file cannot be opened or its charset is not supported. After a
// failed read or close it may hold something all the same; the result decides whether it may be
// used.
bool ReadStringFromFile(const QString& FileName, QString& Text)
{
    Text.clear();
    QByteArray Bytes;
    TFile File;
    if (!File.Open(FileName, fmReadOnly, FILE_FLAG_SEQUENTIAL_SCAN))
        return false;
    Bytes.resize(qsizetype(File.FileSize()));
    const bool Read = File.BlockRead(Bytes.data(), uint32_t(Bytes.size()));
    const TFileCharset Charset = File.Charset;
    const bool Closed = File.Close();
    switch (Charset) {
    case fcAnsi: AnsiToString(Bytes, Text); break;
    case fcUTF8: DecodeUtf8(Bytes, Text); break;
    case fcUTF16LE:
        if (Bytes.size() % 2 != 0)
            MainLogAdd(QStringLiteral("Odd last byte of UTF-16 file ") + FileName + QStringLiteral(" left out."),
                       mlWarning);
        Utf16LeToString(Bytes, Text);
        break;
    default:
        // Bytes of another charset read as text would be written back as garbage.
        Warning(QStringLiteral("Unsupported charset in file %1"), {FileName});
        return false;
    }
    return Read && Closed;
}

namespace {
// A whole text over an existing file goes into a new file beside it, which
// is renamed over it once it is on the disk: one write instead of the
// protected copy's two. Where that fails (a folder that takes no new file, a
// full disk) the file is as it was, and the protected rewrite tries again,
// asking the user and keeping its copy.
bool ReplaceInOneWrite(const QString& FileName, TFileCharset Charset, const QByteArray& Bytes)
{
    const QString Target = ExpandPath(FileName);
    if (!PathIsFile(Target))
        return false;
    const std::string_view Mark = ByteOrderMarks[Charset];
    QByteArray Content;
    Content.reserve(qsizetype(Mark.size()) + Bytes.size());
    Content.append(Mark.data(), qsizetype(Mark.size())).append(Bytes);
    // The failure is not reported here, because the caller goes on to the protected rewrite, which
    // tries the same content again.
    if (PathReplaceWith(Target, Content) != 0)
        return false;
    // This write does not pass through TFile, so it is entered in the transfer counters by hand,
    // with the byte order mark included: three bytes of text in UTF-8 count as six.
    ++WriteCount;
    WriteBytes += uint64_t(Content.size());
    if (MainLogAccepts(mlDebug))
        MainLogAdd(QStringLiteral("Replacing ") + Target + QStringLiteral(" by ") + SizeToText(Content.size(), ofIO),
                   mlDebug);
    return true;
}
} // namespace

bool WriteStringToFile(const QString& FileName, const QString& Text, bool Append, TFileCharset Charset)
{
    QByteArray Bytes;
    if (Charset == fcAnsi)
        Bytes = StringToAnsi(Text);
    else if (Charset == fcUTF8)
        Bytes = EncodeUtf8(Text);
    else {
        // Writing nothing would wipe the file's content.
        Warning(QStringLiteral("Unsupported charset."));
        return false;
    }
    // A rewrite first tries the cheaper ways. Equal content is not written at all, which also
    // leaves the file's modification time alone; otherwise one write beside the file is tried.
    // Neither suits appending, which must keep what is there.
    if (!Append && (SameFileContent(FileName, Bytes) || ReplaceInOneWrite(FileName, Charset, Bytes)))
        return true;
    TFile File;
    File.Charset = Charset;
    if (!File.Open(FileName, Append ? fmAppend : fmRewrite, FILE_FLAG_SEQUENTIAL_SCAN))
        return false;
    if (!File.WriteNoConversion(Bytes.constData(), int32_t(Bytes.size()))) {
        // The write has failed already, so the result of closing no longer matters and false is
        // returned either way.
        File.Close(true, true);
        return false;
    }
    return File.Close();
}

// A missing or unreadable file counts as different, which makes the caller write it. The check for
// existence comes first so that a missing file is not opened, and the sizes are compared before
// any content is read.
bool SameFileContent(const QString& FileName, const QByteArray& Bytes)
{
    if (!PathIsFile(ExpandPath(FileName)))
        return false;
    TFile File;
    if (!File.Open(FileName, fmReadOnly, FILE_FLAG_SEQUENTIAL_SCAN))
        return false;
    bool Same = File.FileSize() == Bytes.size();
    QByteArray Block;
    for (int64_t Offset = 0; Same && Offset < Bytes.size(); Offset += FileBlockSize) {
        // The last block is cut to what remains, which keeps the comparison inside Bytes: two and
        // a half blocks are read as a full one, another full one and a half. The loop ends at the
        // first block that differs or cannot be read.
        const int64_t Length = std::min(FileBlockSize, int64_t(Bytes.size()) - Offset);
        Block.resize(qsizetype(Length));
        Same = File.BlockRead(Block.data(), uint32_t(Length)) &&
               std::equal(Block.begin(), Block.end(), Bytes.begin() + Offset);
    }
    File.Close();
    return Same;
}

// Count is 0 when the file cannot be opened. Once it is open, Count gets the file's size even if
// reading fails, so the result has to be checked before Buffer is used.
bool ReadBufferFromFile(const QString& FileName, QByteArray& Buffer, int64_t& Count)
{
    Count = 0;
    TFile File;
    if (!File.Open(FileName, fmReadOnly, FILE_FLAG_SEQUENTIAL_SCAN))
        return false;
    Buffer.resize(qsizetype(File.FileSize()));
    const bool Read = File.BlockRead(Buffer.data(), uint32_t(Buffer.size()));
    Count = File.FileSize();
    // Close stands first because && would skip it after a failed read.
    return File.Close() && Read;
}

bool WriteBufferToFile(const QString& FileName, const void* Buffer, int64_t Count)
{
    TFile File;
    File.Charset = fcAnsi;
    if (!File.Open(FileName, fmRewrite, FILE_FLAG_SEQUENTIAL_SCAN))
        return false;
    if (!File.BlockWrite(Buffer, uint32_t(Count)) || !File.Truncate()) {
        File.Close(true, true);
        return false;
    }
    return File.Close();
}

// The target is not touched until the whole content has been written to the copy and the copy has
// been closed without error. A failure before that leaves the old file as it was.
int WriteBufferQuietly(const QString& FileName, QByteArrayView Content)
{
    const QString Copy = TFile::ProtectedCopyName(FileName);
    THandle Handle;
    int Error = HandleOpen(Copy, TAccess::Write, true, Handle);
    if (Error != 0)
        return Error;
    size_t Done;
    Error = HandleWrite(Handle, Content.data(), size_t(Content.size()), 0, Done);
    // The handle is closed whatever the write did, but its error is taken over only if the write
    // succeeded, so the first failure is the one returned.
    if (const int Closed = HandleClose(Handle); Error == 0)
        Error = Closed;
    if (Error == 0)
        Error = PathCopy(Copy, ExpandPath(FileName), false);
    // Runs after success and failure alike, and its own result is dropped, since a leftover copy
    // does not change whether the target was written.
    PathDelete(Copy);
    return Error;
}

// Gives an existing file its canonical path, with symbolic links and ".." resolved. A name that is
// no file, or cannot be resolved, comes back as it was given.
QString RealFileName(const QString& FileName)
{
    if (!PathIsFile(FileName))
        return FileName;
    const QString Canonical = PathCanonical(FileName);
    return Canonical.isEmpty() ? FileName : Canonical;
}

// Two spellings of one existing file are recognized as the same. For files that do not exist yet
// the plain texts are compared, so "a/../b" and "b" then differ.
bool SameFileName(const QString& FileName1, const QString& FileName2)
{
    return RealFileName(FileName1) == RealFileName(FileName2);
}

// Climbs from the name to the nearest folder that exists, for instance as a start for a dialog. If
// only "/a" exists, "/a/b/c.txt" goes to "/a/b/" and then to "/a/". An existing folder is returned
// itself.
QString ExistingFolderOf(const QString& FileName)
{
    QString Folder = RealFileName(ExpandPath(FileName));
    while (Folder.size() > 1 && !PathIsFolder(Folder)) {
        // Without removing the slash, FolderOf would give the same folder again and the loop would
        // not end.
        if (Folder.endsWith(u'/'))
            Folder.chop(1);
        Folder = FolderOf(Folder);
    }
    return Folder.isEmpty() ? QStringLiteral("/") : Folder;
}

bool FileExistsEx(const QString& FileName) { return PathIsFile(ExpandPath(FileName)); }

bool FolderExistsEx(const QString& FolderName) { return PathIsFolder(ExpandPath(FolderName)); }

QString FirstExistingFile(const QString& Base, std::initializer_list<const char*> Extensions)
{
    for (const char* Extension : Extensions) {
        // The expanded path is tested, but the name is returned as built from Base, so a relative
        // Base gives a relative result.
        const QString FileName = Base + u'.' + QLatin1String(Extension);
        if (FileExistsEx(FileName))
            return FileName;
    }
    return {};
}

// Builds one pair of description and patterns, divided by "|": "Pictures" with png and gif gives
// "Pictures (*.png;*.gif)|*.png;*.gif".
QString MakeFilter(const QString& Description, const QStringList& Extensions)
{
    QStringList Patterns;
    for (const QString& Extension : Extensions)
        Patterns += FilterPattern(Extension);
    const QString Joined = Patterns.join(u';');
    return Description + QStringLiteral(" (") + Joined + QStringLiteral(")|") + Joined;
}

QString AllFilesFilter() { return MakeFilter(QStringLiteral("All Files"), {QStringLiteral("*")}); }

QStringList DialogNameFilters(const QString& Filter)
{
    const QStringList Parts = Filter.split(u'|');
    QStringList Result;
    // Takes the parts two at a time. A last part without a partner is passed over, such as the
    // empty one behind the closing "|" that MakeFilters leaves when no entry for all files
    // follows.
    for (qsizetype i = 0; i + 1 < Parts.size(); i += 2) {
        QString Description = Parts[i];
        // The patterns in the description are cut off because they are added again below in the
        // dialog's form, divided by spaces: "Pictures (*.png;*.gif)" ends up as "Pictures (*.png
        // *.gif)".
        const qsizetype Open = Description.lastIndexOf(QStringLiteral(" ("));
        if (Open >= 0)
            Description.truncate(Open);
        QString Patterns = Parts[i + 1];
        Patterns.replace(u';', u' ');
        if (Patterns == QLatin1String("*.*"))
            Patterns = u'*';
        Result += Description + QStringLiteral(" (") + Patterns + u')';
    }
    return Result;
}

// Builds one pair for each extension, led by a joint "Any" pair when there are at least two: png
// and gif start with "Any (png, gif)|*.png;*.gif|". Extensions must come bare here, as "*." is put
// in front of each without the check that FilterPattern makes.
QString MakeFilters(const QStringList& Extensions, const QStringList& Descriptions, bool AddAllFiles)
{
    QString Result;
    if (Extensions.size() >= 2) {
        QStringList Patterns;
        for (const QString& Extension : Extensions)
            Patterns += QStringLiteral("*.") + Extension;
        Result = QStringLiteral("Any (") + Extensions.join(QStringLiteral(", ")) + QStringLiteral(")|") +
                 Patterns.join(u';') + u'|';
    }
    // value(i) gives an empty text where Descriptions is shorter than Extensions, so the lists may
    // differ in length.
    for (qsizetype i = 0; i < Extensions.size(); ++i)
        Result += Descriptions.value(i) + QStringLiteral(" (*.") + Extensions[i] + QStringLiteral(")|*.") +
                  Extensions[i] + u'|';
    if (AddAllFiles)
        Result += AllFilesFilter();
    return Result;
}
