#pragma once
// The process's surroundings on Linux: executable, environment and the
// user's standard folders.

#include "platform/uRuntimeFolder.h"

#include <QString>

#include <cstdint>

#include <utility>
#include <vector>

// The real path of the running executable.
QString ExecutablePath();
// This process's id.
int64_t ProcessId();
QString CurrentFolder();
// The environment, one "NAME=value" entry per element, in its order; false
// when the process has no environment block.
bool EnvironmentEntries(std::vector<QString>& Entries);
// The user's configuration root: $XDG_CONFIG_HOME when it is an absolute
// path, else ~/.config (without a final "/").
QString ConfigHome();

// Whether a process with this id runs (also one of another user).
bool ProcessRuns(int64_t Pid);

// Empty when the folder is the user's own real folder (no symlink), else why
// it cannot be trusted with private files.
QString WhyNotPrivate(const QString& Folder);

// ${TMPDIR} when it is an absolute path, else "/tmp/"; ends with "/".
QString TempRoot();

// A private temporary folder named Name: <session runtime folder>/Name (see
// uRuntimeFolder) when there is one, else <TempRoot>Name-<uid>, created with
// mode 0700. A folder of that name that is a symlink, no folder, or not the
// user's own is refused: Refused then names it and tells why, and the result
// is a private folder <TempRoot>Name-<uid>-XXXXXX, the one an earlier start
// made when there is one (so refused starts do not pile up folders), else a
// fresh one from mkdtemp. Empty when even that fails.
QString PrivateTempFolder(const QString& Name, TRefusedFolder& Refused, const QString& Sessions = SessionsRoot);
