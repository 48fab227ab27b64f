#include "files/uWatch.h"

#include "files/uFiles.h"
#include "messages/uMsg.h"
#include "values/uDateTime.h"
#include "values/uOutputFormat.h"

#include <QGuiApplication>

#include <algorithm>

std::vector<TWatchedFile> WatchedFiles;

namespace {
QMetaObject::Connection ActivationHook;
// Checks asked for while one runs: at most one more pass follows.
uint32_t CheckDepth = 0;
uint64_t LastSerial = 0;

QString ChangedQuestion(const QString& FileName, int64_t WriteTime)
{
    return FileName + QStringLiteral("\nhas been modified ")
           + DateTimeToText(FileTimeToLocal(WriteTime), 0, ofDisplay)
           + QStringLiteral(" outside of the application\nReload it?");
}

void Reload(const TWatchedFile& Watched)
{
    try {
        if (Watched.OnChange)
            Watched.OnChange(Watched.FileName);
        if (Watched.OnChangeEx.Assigned())
            Watched.OnChangeEx(Watched.FileName);
    } catch (const Exception& E) {
        LogException(E);
    }
}

TWatchedFile* FindRecord(uint64_t Serial)
{
    const auto Found = std::find_if(WatchedFiles.begin(), WatchedFiles.end(),
                                    [&](const TWatchedFile& Record) { return Record.Serial == Serial; });
    return Found == WatchedFiles.end() ? nullptr : &*Found;
}

// The owner still watches the file: the same record, or one it added again
// meanwhile (the INI engine does so around its own saves). Otherwise the
// owner may be gone and must not be called.
bool StillWatched(const TWatchedFile& Changed)
{
    return std::any_of(WatchedFiles.begin(), WatchedFiles.end(), [&](const TWatchedFile& Record) {
        return Record.Serial == Changed.Serial
               || (Record.OnChange == Changed.OnChange && Record.OnChangeEx == Changed.OnChangeEx
                   && SameFileName(Record.FileName, Changed.FileName));
    });
}

void CheckPass()
{
    bool ReloadAll = false;
    // Reading a time may report an error, the question runs an event loop
    // and a reload runs foreign code: each may add or remove records. So the
    // pass takes the records present at its start by serial number, finds
    // each again after every such call and keeps no reference across one.
    std::vector<uint64_t> Serials;
    Serials.reserve(WatchedFiles.size());
    for (const TWatchedFile& Record : WatchedFiles)
        Serials.push_back(Record.Serial);
    for (const uint64_t Serial : Serials) {
        const TWatchedFile* Listed = FindRecord(Serial);
        if (!Listed)
            continue;
        const QString FileName = Listed->FileName;
        if (!FileExistsEx(FileName))
            continue;
        const int64_t WriteTime = GetFileModified(FileName);
        TWatchedFile* Record = FindRecord(Serial);
        if (!Record || WriteTime == 0 || WriteTime == Record->LastWriteTime)
            continue;
        const bool FirstSeen = Record->LastWriteTime == 0;
        // Remembered before asking, so that No ignores this change for good.
        Record->LastWriteTime = WriteTime;
        if (FirstSeen)
            continue;
        const TWatchedFile Changed = *Record;
        if (!ReloadAll) {
            switch (Confirmation(ChangedQuestion(Changed.FileName, WriteTime), {mbYes, mbYesToAll, mbNo, mbNoToAll})) {
            case mbYes: break;
            case mbYesToAll: ReloadAll = true; break;
            case mbNoToAll: return;
            default: continue;
            }
            if (!StillWatched(Changed))
                continue;
        }
        Reload(Changed);
    }
}

void CheckWatchedFiles()
{
    CheckDepth = std::min<uint32_t>(CheckDepth + 1, 2);
    if (CheckDepth != 1)
        return;
    while (CheckDepth > 0) {
        CheckPass();
        --CheckDepth;
    }
}

void InstallHook()
{
    if (ActivationHook)
        return;
    auto* Application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!Application)
        return;
    ActivationHook = QObject::connect(Application, &QGuiApplication::applicationStateChanged, Application,
                                      [](Qt::ApplicationState State) {
                                          if (State == Qt::ApplicationActive)
                                              CheckWatchedFiles();
                                      });
}

template <class Match>
void RemoveFirst(Match Matches)
{
    const auto Found = std::find_if(WatchedFiles.begin(), WatchedFiles.end(), Matches);
    if (Found != WatchedFiles.end())
        WatchedFiles.erase(Found);
}
} // namespace

void WatchAddFile(const QString& FileName, TWatchFileChangedEx OnChangeEx)
{
    InstallHook();
    TWatchedFile Record;
    Record.FileName = FileName;
    Record.OnChangeEx = OnChangeEx;
    Record.Serial = ++LastSerial;
    if (FileExistsEx(FileName))
        Record.LastWriteTime = GetFileModified(FileName);
    WatchedFiles.push_back(std::move(Record));
}

void WatchRemoveFile(const QString& FileName)
{
    RemoveFirst([&](const TWatchedFile& Record) { return SameFileName(Record.FileName, FileName); });
}

void WatchRemoveFile(const QString& FileName, const TWatchFileChangedEx& OnChangeEx)
{
    RemoveFirst([&](const TWatchedFile& Record) {
        return Record.OnChangeEx == OnChangeEx && SameFileName(Record.FileName, FileName);
    });
}

void FinalizeWatch()
{
    QObject::disconnect(ActivationHook);
    ActivationHook = {};
    WatchedFiles.clear();
}
