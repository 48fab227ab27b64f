#pragma once
// Files and folders by name on Linux. Every operation that can fail returns
// the errno value of the failing call, 0 on success.

#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <vector>

// The folder part of a file name, with its final "/"; empty without one.
QString FolderOf(const QString& FileName);
// Folder with a final "/"; an empty name stays empty, since no folder is not
// the root.
QString WithSlash(const QString& Folder);

bool PathIsFile(const QString& Name);
bool PathIsFolder(const QString& Name);
int PathMakeFolder(const QString& Name);
int PathDelete(const QString& Name);
// Copies Source to Target through a new file in Target's folder, synced and
// renamed over Target, so that Target always holds its old or its new
// content. An existing Target keeps its permissions; a Target that is a
// symbolic link stays one, its final target is replaced. With FailIfExists an
// existing Target is an error (EEXIST) and stays as it is.
int PathCopy(const QString& Source, const QString& Target, bool FailIfExists);
// Copies Source over Target as PathCopy does. When Target's folder takes no
// new file but Target can be written, Target is rewritten in place after its
// old content was copied to Backup; Backup is removed again unless Target
// could not be restored from it.
int PathReplace(const QString& Source, const QString& Target, const QString& Backup);
// Replaces the existing file Target (at the end of its links) by Content in
// one write: a new file beside it, with its mode, on the disk before it is
// renamed over Target. On failure, also where Target is missing or its
// folder takes no new file, Target stays as it was.
int PathReplaceWith(const QString& Target, QByteArrayView Content);
// Renames, replacing an existing Target; across file systems it copies and
// deletes the source.
int PathMove(const QString& Source, const QString& Target);
// File times in nanoseconds since the Unix epoch; Creation is the birth time
// where the file system keeps one, else the status change time.
int PathTimes(const QString& Name, int64_t& Creation, int64_t& Access, int64_t& Write);
// The canonical absolute path of an existing entry, else an empty string.
QString PathCanonical(const QString& Name);

struct TFolderEntry {
    QString Name;
    bool Folder;
};
// The entries of a folder in the file system's order, without "." and "..".
int PathListFolder(const QString& Folder, std::vector<TFolderEntry>& Entries);
