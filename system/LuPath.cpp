/*
 * Handles stored paths as text and carries out file operations on them. Canonicalising, combining
 * and relativising split a path with ParsePath into root, segments and a trailing flag, and work
 * on those parts. File operations first turn their path into a native one with LuPathToNative,
 * which consults the disk to settle upper and lower case, and then make POSIX calls. Nothing is
 * cached between calls, so a resolved name is only as current as the folders it was looked up in.
 * Replacing a file means writing a temporary file beside it and renaming that over the target.
 */
#include "LuPath.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsAsciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Folds A to Z only, so the result does not depend on the locale, and the bytes of multi-byte
// UTF-8 characters pass through unchanged. The template serves both UTF-16 segments and UTF-8
// directory entries.
template <typename Char> Char AsciiLower(Char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<Char>(c - 'A' + 'a') : c;
}

template <typename Text> bool EqualNoCase(const Text &a, const Text &b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) {
            return false;
        }
    }
    return true;
}

// Also true for the drive-relative "C:x"; a caller that needs a rooted path must check the third
// character itself.
bool HasDrive(const std::u16string &path)
{
    return path.size() >= 2 && IsAsciiLetter(path[0]) && path[1] == u':';
}

// '/' for a path written with '/' only, '\' for every other path (including one without any
// separator).
char16_t StyleOf(const std::u16string &path)
{
    bool slash = path.find(u'/') != std::u16string::npos;
    bool backslash = path.find(u'\\') != std::u16string::npos;
    return (slash && !backslash) ? u'/' : u'\\';
}

bool HasSeparator(const std::u16string &path)
{
    return path.find_first_of(u"\\/") != std::u16string::npos;
}

// A path taken apart: its root (written with the chosen separator), the segments after it with
// "." and ".." resolved, and whether the folder form (trailing separator) applies.
struct ParsedPath
{
    std::u16string root;
    bool rooted = false; // ".." cannot climb above the root
    std::vector<std::u16string> segments;
    // Set only when there are segments; a bare root already carries any separator it needs.
    bool trailing = false;
};

// Takes the root off first, then uses segments as a stack: a name is pushed and ".." pops the name
// before it. For "a\b\..\c" the stack runs a; a, b; a; a, c.
ParsedPath ParsePath(const std::u16string &path, char16_t sep)
{
    ParsedPath out;
    const size_t n = path.size();
    size_t i = 0;
    auto nextSeparator = [&](size_t from) {
        while (from < n && !LuPathIsSeparator(path[from])) {
            ++from;
        }
        return from;
    };
    if (n >= 2 && LuPathIsSeparator(path[0]) && LuPathIsSeparator(path[1])) {
        // "\\server\share\": server and share belong to the root.
        out.rooted = true;
        out.root.assign(2, sep);
        // For "\\srv\share\x" the first search stops at 5 and the second at 11, so the root
        // becomes "\\srv\share\" and the segments start at 12.
        size_t j = nextSeparator(2);
        out.root += path.substr(2, j - 2);
        i = j;
        if (i < n) {
            size_t k = nextSeparator(i + 1);
            out.root += sep;
            out.root += path.substr(i + 1, k - i - 1);
            i = k;
            if (i < n) {
                out.root += sep;
                ++i;
            }
        }
    } else if (HasDrive(path)) {
        out.root = path.substr(0, 2);
        i = 2;
        // Without a separator after the colon rooted stays false, so "C:..\x" keeps its ".."
        // instead of dropping it.
        if (i < n && LuPathIsSeparator(path[i])) {
            out.root += sep;
            out.rooted = true;
            ++i;
        }
    } else if (n >= 1 && LuPathIsSeparator(path[0])) {
        out.root.assign(1, sep);
        out.rooted = true;
        i = 1;
    }

    bool finalDotConsumed = false;
    while (i < n) {
        size_t j = nextSeparator(i);
        std::u16string segment = path.substr(i, j - i);
        i = j < n ? j + 1 : j;
        // Cleared for each segment so that only the last one counts: "a\b\.." ends in a consumed
        // ".." and becomes "a\", while "a\..\b" ends in a name and gets no separator.
        finalDotConsumed = false;
        if (segment.empty()) {
            continue;
        }
        if (segment == u".") {
            finalDotConsumed = true;
        } else if (segment == u"..") {
            // A ".." already kept must not be popped by the next one, or "..\..\x" would shrink to
            // "x".
            if (!out.segments.empty() && out.segments.back() != u"..") {
                out.segments.pop_back();
                finalDotConsumed = true;
            } else if (out.rooted) {
                finalDotConsumed = true;
            } else {
                out.segments.push_back(segment);
            }
        } else {
            out.segments.push_back(segment);
        }
    }
    bool endsWithSeparator = n > 0 && LuPathIsSeparator(path[n - 1]) && n > out.root.size();
    // With no segments left the flag stays false: "a\.." must become "" and not "\", which would
    // name the root.
    out.trailing = !out.segments.empty() && (endsWithSeparator || finalDotConsumed);
    return out;
}

std::u16string Assemble(const ParsedPath &parsed, char16_t sep)
{
    std::u16string out = parsed.root;
    for (size_t i = 0; i < parsed.segments.size(); ++i) {
        if (i > 0) {
            out += sep;
        }
        out += parsed.segments[i];
    }
    if (parsed.trailing) {
        out += sep;
    }
    return out;
}

// The root as compared between two paths: separators unified, ASCII case folded.
std::u16string RootKey(const std::u16string &root)
{
    std::u16string key = root;
    for (char16_t &c : key) {
        c = LuPathIsSeparator(c) ? u'\\' : AsciiLower(c);
    }
    return key;
}

// Replacing bytes after the conversion is sound because no byte of a multi-byte UTF-8 character
// equals '\'. The drive letter and colon are ASCII, so they take exactly the first two bytes.
std::string NativeDrop(const std::u16string &path)
{
    std::string native = LuUtf16ToUtf8(path);
    std::replace(native.begin(), native.end(), '\\', '/');
    if (HasDrive(path)) {
        native.erase(0, 2);
    }
    return native;
}

// Using lstat makes a dangling symbolic link count as present, so its name is kept as written
// rather than looked up again.
bool Exists(const std::string &native)
{
    struct stat st;
    return lstat(native.c_str(), &st) == 0;
}

// The first entry of folder (in byte order) equal to name ignoring ASCII case; empty when none.
std::string FindNoCase(const std::string &folder, const std::string &name)
{
    DIR *dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) {
        return std::string();
    }
    std::string best;
    while (dirent *entry = readdir(dir)) {
        std::string candidate = entry->d_name;
        // readdir promises no order, so the smallest match is kept to make the choice repeatable:
        // with "Foo" and "foo" both present, "FOO" finds "Foo".
        if (EqualNoCase(candidate, name) && (best.empty() || candidate < best)) {
            best = candidate;
        }
    }
    closedir(dir);
    return best;
}

// write may accept fewer bytes than asked, so the loop advances by the count returned and repeats
// a call that a signal interrupted.
bool WriteAll(int fd, const char *data, size_t size)
{
    while (size > 0) {
        ssize_t written = write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Copies from the current offset until read returns 0. On failure out may hold part of the data,
// so the caller has to remove it.
bool CopyContents(int in, int out)
{
    char buffer[65536];
    for (;;) {
        ssize_t got = read(in, buffer, sizeof(buffer));
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (got == 0) {
            return true;
        }
        if (!WriteAll(out, buffer, static_cast<size_t>(got))) {
            return false;
        }
    }
}

} // namespace

bool LuPathIsSeparator(char16_t c)
{
    return c == u'\\' || c == u'/';
}

bool LuPathIsAbsolute(const std::u16string &path)
{
    return (!path.empty() && LuPathIsSeparator(path[0])) || HasDrive(path);
}

bool LuPathIsRelative(const std::u16string &path)
{
    return !LuPathIsAbsolute(path);
}

std::u16string LuPathCanonicalize(const std::u16string &path)
{
    char16_t sep = StyleOf(path);
    return Assemble(ParsePath(path, sep), sep);
}

std::u16string LuPathCombine(const std::u16string &dir, const std::u16string &file)
{
    // An empty dir must leave here as well, because joined.back() below needs at least one
    // character.
    if (LuPathIsAbsolute(file) || dir.empty()) {
        return LuPathCanonicalize(file);
    }
    // The style is settled before joining, so the added separator cannot influence it: "a" with
    // "b/c" gives "a/b/c", and "a/b" with "c\d" gives "a/b/c/d".
    char16_t sep = HasSeparator(dir) ? StyleOf(dir) : StyleOf(file);
    std::u16string joined = dir;
    if (!LuPathIsSeparator(joined.back())) {
        joined += sep;
    }
    joined += file;
    ParsedPath parsed = ParsePath(joined, sep);
    if (file.empty() && !parsed.segments.empty()) {
        parsed.trailing = true;
    }
    return Assemble(parsed, sep);
}

// Both paths are parsed with '\' so that the separator kind cannot make equal roots differ. The
// trailing flags are not used: from "C:\a" to "C:\a\b\" gives ".\b".
std::u16string LuPathRelativePathTo(const std::u16string &fromDir, const std::u16string &toFile)
{
    ParsedPath from = ParsePath(fromDir, u'\\');
    ParsedPath to = ParsePath(toFile, u'\\');
    if (RootKey(from.root) != RootKey(to.root)) {
        return std::u16string();
    }
    size_t common = 0;
    while (common < from.segments.size() && common < to.segments.size() &&
           EqualNoCase(from.segments[common], to.segments[common])) {
        ++common;
    }
    // Without a root, nothing shows that two relative paths start from related folders until their
    // first segments match.
    if (from.root.empty() && common == 0) {
        return std::u16string();
    }
    std::u16string out;
    // From "C:\a\b" to "C:\a\c\f" common is 1, so b adds one "..", rest becomes "c\f" and the
    // result is "..\c\f".
    for (size_t i = common; i < from.segments.size(); ++i) {
        out += out.empty() ? u".." : u"\\..";
    }
    std::u16string rest;
    for (size_t i = common; i < to.segments.size(); ++i) {
        if (!rest.empty()) {
            rest += u'\\';
        }
        rest += to.segments[i];
    }
    if (out.empty()) {
        return rest.empty() ? u"." : u".\\" + rest;
    }
    return rest.empty() ? out : out + u'\\' + rest;
}

std::u16string LuPathAddSeparator(const std::u16string &path)
{
    if (path.empty() || LuPathIsSeparator(path.back())) {
        return path;
    }
    return path + StyleOf(path);
}

std::u16string LuPathRemoveSeparator(const std::u16string &path)
{
    if (path.empty() || !LuPathIsSeparator(path.back())) {
        return path;
    }
    // In "C:\" the separator is what makes the path rooted; removing it would leave the
    // drive-relative "C:".
    if (path.size() == 1 || (path.size() == 3 && HasDrive(path))) {
        return path;
    }
    return path.substr(0, path.size() - 1);
}

std::u16string LuPathGetFileName(const std::u16string &path)
{
    size_t pos = path.find_last_of(u"\\/");
    if (pos != std::u16string::npos) {
        return path.substr(pos + 1);
    }
    return HasDrive(path) ? path.substr(2) : path;
}

// Cuts at the same place as LuPathGetFileName, so the two results joined together give path back.
std::u16string LuPathGetDirectory(const std::u16string &path)
{
    size_t pos = path.find_last_of(u"\\/");
    if (pos != std::u16string::npos) {
        return path.substr(0, pos + 1);
    }
    return HasDrive(path) ? path.substr(0, 2) : std::u16string();
}

std::u16string LuPathGetExtension(const std::u16string &path)
{
    std::u16string name = LuPathGetFileName(path);
    // Searching the file name alone keeps dots in folder names out: "a.b\c" has no extension. For
    // ".hidden" the result is "hidden", although LuPathGetBaseName keeps that name whole.
    size_t dot = name.find_last_of(u'.');
    return dot == std::u16string::npos ? std::u16string() : name.substr(dot + 1);
}

std::u16string LuPathGetBaseName(const std::u16string &path)
{
    std::u16string name = LuPathGetFileName(path);
    size_t dot = name.find_last_of(u'.');
    if (dot != std::u16string::npos && dot > 0) {
        name.resize(dot);
    }
    return name;
}

std::u16string LuPathForDisplay(const std::u16string &path)
{
    std::u16string shown = path;
    for (char16_t &c : shown)
        if (c == u'\\')
            c = u'/';
    return shown;
}

// Also used for files about to be created: a missing last component stays as written unless an
// entry differing only in case exists. Opening "Data.txt" for writing beside an existing
// "data.txt" therefore writes to "data.txt".
std::string LuPathToNative(const std::u16string &path)
{
    std::string native = NativeDrop(path);
    // A path that exists as written returns here, so folders are listed only when some part of it
    // did not match.
    if (native.empty() || Exists(native)) {
        return native;
    }
    // Walk the components; the first one missing with its exact case is looked up ignoring
    // case, and once one cannot be found at all the rest is kept as written.
    std::string resolved;
    // With "data/tex.PNG" on disk and "Data/Tex.png" asked for, "Data" is matched to "data", and
    // the next lookup then runs in "data/" and finds "tex.PNG". Each step needs the corrected
    // parent from the step before.
    size_t i = 0;
    while (i < native.size() && native[i] == '/') {
        resolved += '/';
        ++i;
    }
    bool searching = true;
    while (i < native.size()) {
        size_t j = native.find('/', i);
        if (j == std::string::npos) {
            j = native.size();
        }
        std::string component = native.substr(i, j - i);
        if (!component.empty()) {
            std::string candidate = resolved + component;
            // "." and ".." are passed on unchanged, since a case-insensitive lookup has nothing to
            // correct in them.
            if (searching && component != "." && component != ".." && !Exists(candidate)) {
                std::string match = FindNoCase(resolved, component);
                if (match.empty()) {
                    searching = false;
                } else {
                    candidate = resolved + match;
                }
            }
            resolved = candidate;
        }
        // A doubled '/' adds nothing because resolved already ends in one, while a final '/' of
        // the input is kept.
        if (j < native.size() && (resolved.empty() || resolved.back() != '/')) {
            resolved += '/';
        }
        i = j + 1;
    }
    return resolved;
}

std::u16string LuPathFromNative(const std::string &path)
{
    return LuUtf8ToUtf16(path);
}

bool LuPathFileExists(const std::u16string &path)
{
    struct stat st;
    // stat follows links, so a dangling link counts as missing here, unlike in Exists.
    return !path.empty() && stat(LuPathToNative(path).c_str(), &st) == 0;
}

bool LuPathIsDirectory(const std::u16string &path)
{
    struct stat st;
    return !path.empty() && stat(LuPathToNative(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

FILE *LuPathOpenFile(const std::u16string &path, const char *mode)
{
    if (!mode || path.empty()) {
        return nullptr;
    }
    std::string nativeMode;
    for (const char *c = mode; *c; ++c) {
        if (*c != 't') {
            nativeMode += *c;
        }
    }
    // 'e' asks the C library for close-on-exec; "rt" is therefore opened as "re".
    nativeMode += 'e';
    return fopen(LuPathToNative(path).c_str(), nativeMode.c_str());
}

// On failure seconds keeps the value the caller gave it.
bool LuPathGetModifiedTime(const std::u16string &path, int64_t &seconds)
{
    struct stat st;
    if (path.empty() || stat(LuPathToNative(path).c_str(), &st) != 0) {
        return false;
    }
    seconds = static_cast<int64_t>(st.st_mtime);
    return true;
}

std::u16string LuPathGetCurrentDirectory()
{
    // Given a null buffer and size 0, getcwd allocates as much as it needs, so the result has to
    // be freed here.
    char *cwd = getcwd(nullptr, 0);
    if (!cwd) {
        return std::u16string();
    }
    std::string native = cwd;
    free(cwd);
    // When the current folder is "/" the separator is already there.
    if (native.empty() || native.back() != '/') {
        native += '/';
    }
    return LuPathFromNative(native);
}

std::u16string LuPathGetModuleDirectory()
{
    std::string buffer(256, '\0');
    for (;;) {
        ssize_t got = readlink("/proc/self/exe", &buffer[0], buffer.size());
        if (got < 0) {
            return std::u16string();
        }
        // readlink neither terminates the text nor reports that it was cut. A result that fills
        // the buffer may be incomplete, so the size doubles from 256 to 512 and so on until there
        // is room to spare.
        if (static_cast<size_t>(got) < buffer.size()) {
            buffer.resize(static_cast<size_t>(got));
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    size_t slash = buffer.find_last_of('/');
    return LuPathFromNative(slash == std::string::npos ? std::string("./")
                                                       : buffer.substr(0, slash + 1));
}

std::vector<LuDirEntry> LuPathListDirectory(const std::u16string &dir, bool &ok)
{
    std::vector<LuDirEntry> out;
    std::string native = LuPathToNative(dir);
    DIR *handle = opendir(native.empty() ? "." : native.c_str());
    ok = handle != nullptr;
    if (!handle) {
        return out;
    }
    // For the current folder the prefix stays empty, so entries are examined by their bare names;
    // a '/' in front would look them up in the root.
    std::string prefix = native.empty() ? std::string() : native;
    if (!prefix.empty() && prefix.back() != '/') {
        prefix += '/';
    }
    std::vector<std::string> names;
    while (dirent *entry = readdir(handle)) {
        if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0) {
            names.push_back(entry->d_name);
        }
    }
    closedir(handle);
    // Sorted while still UTF-8, as comparing UTF-16 units can give another order for characters
    // above U+FFFF.
    std::sort(names.begin(), names.end());
    for (const std::string &name : names) {
        std::string full = prefix + name;
        struct stat st;
        LuDirEntry entry;
        entry.name = LuPathFromNative(name);
        // lstat examines the entry itself and stat what it leads to: a link to a folder sets both
        // flags, a dangling link only isSymlink. An entry that can no longer be examined is still
        // listed, with both false.
        entry.isSymlink = lstat(full.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
        entry.isDirectory = stat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        out.push_back(entry);
    }
    return out;
}

// On failure out is not touched. realpath allocates its result when given a null buffer, hence the
// free.
bool LuPathRealPath(const std::u16string &path, std::u16string &out)
{
    if (path.empty()) {
        return false;
    }
    char *real = realpath(LuPathToNative(path).c_str(), nullptr);
    if (!real) {
        return false;
    }
    out = LuPathFromNative(real);
    free(real);
    return true;
}

bool LuPathCreateDirectory(const std::u16string &path)
{
    // The process's umask takes its bits away from 0777.
    return !path.empty() && mkdir(LuPathToNative(path).c_str(), 0777) == 0;
}

bool LuPathDeleteFile(const std::u16string &path)
{
    struct stat st;
    std::string native = LuPathToNative(path);
    // lstat does not follow links, so a symbolic link to a folder passes this test and the link
    // itself is removed, not the folder.
    if (path.empty() || lstat(native.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) {
        return false;
    }
    return unlink(native.c_str()) == 0;
}

bool LuPathRename(const std::u16string &from, const std::u16string &to)
{
    if (from.empty() || to.empty()) {
        return false;
    }
    return rename(LuPathToNative(from).c_str(), LuPathToNative(to).c_str()) == 0;
}

// For "a.txt" in process 123 this gives "a.txt.lu123~". The name depends only on path and process,
// so saves of the same path within one process must not overlap.
std::u16string LuPathTemporaryFor(const std::u16string &path)
{
    return path + u".lu" + LuPathFromNative(std::to_string(getpid())) + u"~";
}

bool LuPathWriteFileReplacing(const std::u16string &path, const void *data, size_t size)
{
    if (path.empty() || (!data && size > 0)) {
        return false;
    }
    const std::u16string temporary = LuPathTemporaryFor(path);
    FILE *file = LuPathOpenFile(temporary, "wb");
    if (!file) {
        return false;
    }
    // With size 0 fwrite is skipped, since data may then be null; the result is an empty file.
    bool ok = size == 0 || std::fwrite(data, 1, size, file) == size;
    // fclose writes out what is still buffered, so a full disk may show up only here. It stands
    // first in the expression so that the file is closed even after a failed write.
    ok = std::fclose(file) == 0 && ok;
    if (!ok || !LuPathRename(temporary, path)) {
        LuPathDeleteFile(temporary);
        return false;
    }
    return true;
}

bool LuPathCopyFile(const std::u16string &from, const std::u16string &to, bool failIfExists)
{
    if (from.empty() || to.empty()) {
        return false;
    }
    std::string source = LuPathToNative(from);
    std::string target = LuPathToNative(to);
    int in = open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        return false;
    }
    struct stat sourceStat;
    struct stat targetStat;
    bool targetExists = stat(target.c_str(), &targetStat) == 0;
    // Only regular files are copied. Comparing device and inode recognises the source under
    // another spelling, a hard link or a symbolic link, and this happens before anything is
    // written.
    if (fstat(in, &sourceStat) != 0 || !S_ISREG(sourceStat.st_mode) ||
        (targetExists &&
         (failIfExists || S_ISDIR(targetStat.st_mode) ||
          (targetStat.st_dev == sourceStat.st_dev && targetStat.st_ino == sourceStat.st_ino)))) {
        close(in);
        return false;
    }
    mode_t mode = sourceStat.st_mode & 07777;
    bool ok = false;
    if (failIfExists) {
        // O_EXCL makes the open fail if the target appeared after the stat above. The unlink below
        // is reached only when this call created the file, so a file made by someone else is not
        // removed.
        int out = open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (out >= 0) {
            ok = CopyContents(in, out);
            ok = (close(out) == 0) && ok;
            if (!ok) {
                unlink(target.c_str());
            }
        }
    } else {
        // Written beside the target and renamed over it, so a failed copy never leaves a
        // truncated target behind.
        std::string temporary = target + ".XXXXXX";
        // mkostemp replaces the X characters in place, so temporary then holds the real name that
        // the rename and the unlink need.
        int out = mkostemp(&temporary[0], O_CLOEXEC);
        if (out >= 0) {
            // mkostemp creates the file readable and writable by its owner only, so the source's
            // permission bits are set explicitly.
            ok = fchmod(out, mode) == 0 && CopyContents(in, out);
            // Closed before the rename so that an error reported by close still keeps the old
            // target in place.
            ok = (close(out) == 0) && ok;
            ok = ok && rename(temporary.c_str(), target.c_str()) == 0;
            if (!ok) {
                unlink(temporary.c_str());
            }
        }
    }
    close(in);
    return ok;
}
