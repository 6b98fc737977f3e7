// The one path module of the system. Paths stored in workspace files keep the Windows form
// (relative, '\' separators, ".\" prefix) so that workspaces move between machines; every
// function here accepts both '\' and '/' on input. The text functions (canonicalise, combine,
// relativise, split) never touch the file system; the file functions go through
// LuPathToNative, which maps a stored path onto this machine and looks up names whose case
// differs from the stored one.
#pragma once

#include "LuUnicode.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// '\' or '/'.
LU_WIN32_API bool LuPathIsSeparator(char16_t c);

// Absolute: starts with a separator ("\x", "/x", "\\server\share"), or with a drive letter and
// a colon ("C:\x", "C:/x", and the drive-relative "C:x", which must not be joined to another
// folder either). Everything else, including the empty path, is relative.
LU_WIN32_API bool LuPathIsAbsolute(const std::u16string &path);
LU_WIN32_API bool LuPathIsRelative(const std::u16string &path);

// Removes "." segments, resolves ".." against the segment before it and collapses repeated
// separators. Rules:
// - ".\x" -> "x"; "a\b\..\c" -> "a\c"; "a\b\.." -> "a\" (a final "." or ".." names a folder,
//   so the result keeps a trailing separator); "a\.." and "." -> "" (the current folder).
// - ".." never climbs above a root ("\..\x" -> "\x", "C:\..\x" -> "C:\x"); a leading ".." of a
//   relative path stays ("..\..\x" -> "..\..\x", "a\..\..\x" -> "..\x").
// - The root is kept: "\", "C:\", "C:" (drive-relative), or "\\server\share\" for the
//   double-separator forms, whose leading pair is not collapsed.
// - A trailing separator of the input is kept.
// - Separator style: a path that contains '/' and no '\' is written with '/', any other with '\'.
LU_WIN32_API std::u16string LuPathCanonicalize(const std::u16string &path);

// An absolute file is returned canonicalised; otherwise dir, one separator and file,
// canonicalised in dir's separator style (file's style when dir has no separator). An empty dir gives the canonical file; an empty file gives dir with a
// trailing separator.
LU_WIN32_API std::u16string LuPathCombine(const std::u16string &dir, const std::u16string &file);

// The path of toFile relative to the folder fromDir (a trailing separator of fromDir is
// optional). Both are canonicalised first; the common part is compared by whole segments,
// ignoring ASCII case and separator kind. The result uses '\': one ".." per segment of fromDir
// after the common part, then the rest of toFile; it starts with ".\" when it does not start
// with "..". When toFile is fromDir itself the result is ".". Empty (failure) when the two
// have no common root: different drives or servers, one absolute and one relative, or two
// relative paths whose first segments differ.
LU_WIN32_API std::u16string LuPathRelativePathTo(const std::u16string &fromDir,
                                                 const std::u16string &toFile);

// Appends a separator unless the path is empty or already ends with one; the separator is '/'
// when the path contains '/' and no '\', otherwise '\'.
LU_WIN32_API std::u16string LuPathAddSeparator(const std::u16string &path);
// Removes one trailing separator, except from a root ("\", "/", "C:\").
LU_WIN32_API std::u16string LuPathRemoveSeparator(const std::u16string &path);
// The part after the last separator (or after "C:").
LU_WIN32_API std::u16string LuPathGetFileName(const std::u16string &path);
// Everything up to and including the last separator (or "C:"); empty when there is none.
LU_WIN32_API std::u16string LuPathGetDirectory(const std::u16string &path);
// The text after the last '.' of the file name, without the dot; empty when it has none.
LU_WIN32_API std::u16string LuPathGetExtension(const std::u16string &path);
// The file name without its last extension; a name whose only dot is its first character
// (".hidden") is kept whole.
LU_WIN32_API std::u16string LuPathGetBaseName(const std::u16string &path);

// The UTF-8 path to hand to the operating system: both separators become '/', a drive prefix
// "X:" is dropped, and each component that does not exist with its exact case is replaced by
// the first entry of its (existing) parent folder, in byte order, that matches it ignoring
// ASCII case. Components after the first one that cannot be found are kept as written.
// Relative paths stay relative to the current folder.
LU_WIN32_API std::string LuPathToNative(const std::u16string &path);
// A path as the user reads it on this machine (messages, the Output pane, menus): every
// separator becomes '/'. Nothing else changes; files keep the stored form.
LU_WIN32_API std::u16string LuPathForDisplay(const std::u16string &path);
// A native UTF-8 path as text; separators are left as they are.
LU_WIN32_API std::u16string LuPathFromNative(const std::string &path);

// True for existing files and folders.
LU_WIN32_API bool LuPathFileExists(const std::u16string &path);
LU_WIN32_API bool LuPathIsDirectory(const std::u16string &path);
// fopen through LuPathToNative. The Windows text-mode letter 't' is accepted and ignored (files
// are always read and written byte for byte); the handle is not inherited by child processes.
LU_WIN32_API FILE *LuPathOpenFile(const std::u16string &path, const char *mode);
// Last modification time in seconds since 1970; false when the path cannot be examined.
LU_WIN32_API bool LuPathGetModifiedTime(const std::u16string &path, int64_t &seconds);

// The process's current folder, with a trailing '/'; empty when it cannot be read.
LU_WIN32_API std::u16string LuPathGetCurrentDirectory();
// The folder of the running executable, with a trailing '/'.
LU_WIN32_API std::u16string LuPathGetModuleDirectory();

struct LuDirEntry
{
    std::u16string name;
    bool isDirectory = false; // the entry is a folder, or a link to one
    bool isSymlink = false;   // the entry itself is a symbolic link
};

// The entries of a folder, sorted by the byte order of their UTF-8 names, without "." and "..".
// ok is false (and the list empty) when the folder cannot be opened.
LU_WIN32_API std::vector<LuDirEntry> LuPathListDirectory(const std::u16string &dir, bool &ok);
// The canonical absolute path with every link resolved (to recognise a folder already visited);
// false when the path does not exist.
LU_WIN32_API bool LuPathRealPath(const std::u16string &path, std::u16string &out);

// Creates one folder; false when it exists already or its parent is missing.
LU_WIN32_API bool LuPathCreateDirectory(const std::u16string &path);
// Deletes a file (never a folder).
LU_WIN32_API bool LuPathDeleteFile(const std::u16string &path);
// Renames from to to, atomically replacing an existing file of that name (for saving through a
// temporary file in the same folder).
LU_WIN32_API bool LuPathRename(const std::u16string &from, const std::u16string &to);
// The name of the temporary file a save of path goes through: beside it (so the rename over it
// is atomic) and named after the process, so two programs saving one file do not share it.
LU_WIN32_API std::u16string LuPathTemporaryFor(const std::u16string &path);
// Writes size bytes as the whole content of path: into LuPathTemporaryFor(path), then renamed
// over it, so a failed write keeps the old file. False, with the temporary file gone, on any
// failure.
LU_WIN32_API bool LuPathWriteFileReplacing(const std::u16string &path, const void *data,
                                           size_t size);
// Copies a file with its permission bits. With failIfExists an existing target is left alone and
// the copy fails; otherwise the target is replaced only once the whole copy is written. Copying
// a file onto itself fails and leaves it intact.
LU_WIN32_API bool LuPathCopyFile(const std::u16string &from, const std::u16string &to,
                                 bool failIfExists);
