/*
 * Turns the file names stored in media nodes into full paths and decides when a node's file is
 * loaded, looked for elsewhere or left alone. A new name forgets the remembered failure and,
 * unless broadcasts are blocked, clears the loaded flag. LuMediaUpdateFile then repairs the name
 * of a missing file while the application is busy, and loads the file once it is not. A failed
 * load is remembered by path, existence and modification time, so later updates skip it until one
 * of these differs.
 */
#include "LuMediaFile.h"

#include "ILuApplication.h"
#include "LuEffectWorkspace.h"
#include "LuGeneralPreferenceData.h"
#include "LuMediaRelocation.h"
#include "LuNode.h"
#include "LuPath.h"

namespace {

std::u16string Text(const LuWChar *text)
{
    return text ? std::u16string(text) : std::u16string();
}

// Stored workspaces write names below the workspace folder with a leading '\' as well; only a
// drive, a server ("\\x") or a native root ('/') makes a name absolute here.
bool IsStoredNameAbsolute(const std::u16string &name)
{
    if (!LuPathIsAbsolute(name))
        return false;
    // A single leading backslash, as in \tex\a.dds, makes the name relative to the workspace;
    // \\server\a.dds does not.
    return !(name.size() >= 1 && name[0] == u'\\' && (name.size() < 2 || name[1] != u'\\'));
}

std::u16string Cut(const std::u16string &text, size_t maxChars)
{
    return text.size() > maxChars ? text.substr(0, maxChars) : text;
}

} // namespace

std::u16string LuMediaFullFileName(const LuWChar *fileName)
{
    std::u16string name = Cut(Text(fileName), LU_MEDIA_MAX_PATH - 1);
    if (IsStoredNameAbsolute(name))
        return LuPathCanonicalize(name);
    ILuApplication *app = getLuApp();
    std::u16string base = Cut(Text(app ? app->GetWorkspacePath() : nullptr), LU_MEDIA_MAX_PATH - 1);
    // A relative workspace path is completed with the current directory, so the result does not
    // stay relative.
    if (!LuPathIsAbsolute(base)) {
        std::u16string current = LuPathGetCurrentDirectory();
        base = LuPathAddSeparator(LuPathCanonicalize(LuPathAddSeparator(current) + base));
    }
    if (!base.empty() && LuPathIsSeparator(base.back()) && !name.empty() &&
        LuPathIsSeparator(name.front()))
        base.pop_back();
    else if (!base.empty() && !LuPathIsSeparator(base.back()) && !name.empty() &&
             !LuPathIsSeparator(name.front()))
        base += u'\\';
    return LuPathCanonicalize(Cut(base + name, LU_MEDIA_MAX_PATH - 1));
}

void LuMediaFullFileName(const LuWChar *fileName, LuWChar *out, int maxChars)
{
    if (!out || maxChars <= 0)
        return;
    // One character is held back for the terminator, which copy does not write: maxChars 5 leaves
    // room for 4 characters.
    std::u16string full = Cut(LuMediaFullFileName(fileName), static_cast<size_t>(maxChars - 1));
    full.copy(out, full.size());
    out[full.size()] = 0;
}

bool LuMediaFileNames(const LuString<LuWChar> &fileName, LuString<LuWChar> *stored,
                      LuString<LuWChar> *full)
{
    // Either output may be null. The stored name is the given one unchanged; the full name is
    // resolved against the workspace.
    if (stored)
        *stored = fileName;
    if (full) {
        LuWChar path[LU_MEDIA_MAX_PATH] = {0};
        LuMediaFullFileName(fileName.GetBuffer(), path, LU_MEDIA_MAX_PATH);
        *full = path;
    }
    return true;
}

LuNode *LuMediaWorkspaceOf(LuNode *node)
{
    return node ? node->GetNodeParent(u"LuEffectWorkspace") : nullptr;
}

bool LuMediaIsInActiveWorkspace(LuNode *node)
{
    ILuApplication *app = getLuApp();
    LuNode *workspace = LuMediaWorkspaceOf(node);
    // Without the test for a null workspace, a detached node would match an application that has
    // no workspace open.
    return app && workspace && static_cast<LuNode *>(app->GetWorkspace()) == workspace;
}

bool LuMediaGetPreferences(LuGeneralPreferenceData *data)
{
    ILuApplication *app = getLuApp();
    if (!app || !data)
        return false;
    app->GetGeneralPreferences(data);
    return true;
}

bool LuMediaRepairPath(LuString<LuWChar> *fileName, const LuWChar *searchRoot)
{
    if (!fileName || !searchRoot)
        return false;
    // The search works in a local buffer, so a failed one leaves the caller's name as it was.
    LuWChar path[LU_MEDIA_MAX_PATH];
    std::u16string current = Cut(Text(fileName->GetBuffer()), LU_MEDIA_MAX_PATH - 1);
    current.copy(path, current.size());
    path[current.size()] = 0;
    if (!LuCalculateNewPath(path, LU_MEDIA_MAX_PATH, searchRoot, true))
        return false;
    *fileName = path;
    return true;
}

void LuMediaDeletePlugInData(LuNode *node)
{
    if (!node)
        return;
    for (LuNode::iterator it = node->BeginChildren(); it != node->EndChildren(); ++it)
        if ((*it)->IsKindOf(u"LuPlugInData")) {
            // The loop ends with the deletion because the iterator may no longer be valid; further
            // children of that kind would stay.
            node->DeleteChild(*it);
            return;
        }
}

bool LuMediaLoadFailure::ModifiedTime(const std::u16string &file, int64_t *seconds)
{
    *seconds = 0;
    return LuPathGetModifiedTime(file, *seconds);
}

void LuMediaLoadFailure::Remember(const std::u16string &fullPath)
{
    failed = true;
    path = fullPath;
    // A missing file is remembered too, so that it is tried again once it appears.
    existed = ModifiedTime(fullPath, &modified);
}

bool LuMediaLoadFailure::IsUnchanged(const std::u16string &fullPath) const
{
    if (!failed || fullPath != path)
        return false;
    int64_t now = 0;
    bool exists = ModifiedTime(fullPath, &now);
    // Missing both times counts as unchanged. A file that appeared, vanished or carries a
    // different time, even an older one, may be tried again.
    return exists == existed && (!exists || now == modified);
}

void LuMediaSetFileName(LuNode *node, LuString<LuWChar> *fileName, bool *loaded,
                        LuMediaLoadFailure *failure, const LuWChar *file, bool notify)
{
    // Setting the same name again keeps the loaded flag and the remembered failure, and sends no
    // update.
    if (!file || *fileName == file)
        return;
    *fileName = file;
    failure->Forget();
    ILuApplication *app = getLuApp();
    // While broadcasts are blocked the loaded flag keeps its value, so a node already marked as
    // loaded is not reloaded for the new name by LuMediaUpdateFile.
    bool blocked = app && app->IsBroadcastBlocked();
    if (!blocked)
        *loaded = false;
    if (app && !app->IsBusy() && !blocked && notify) {
        // The update starts at the parent, or at the node itself when it is a root, and names the
        // node as its source.
        LuNode *top = node->GetParent() ? node->GetParent() : node;
        top->UpdateAll(LU_NODE_UPDATE_VALUE, node);
    }
    // Clearing the name leaves the plug-in data in place.
    if (fileName->GetLength() > 0)
        LuMediaDeletePlugInData(node);
}

void LuMediaUpdateFile(LuNode *node, LuMediaKindType kind, LuString<LuWChar> *fileName,
                       bool *loaded, LuMediaLoadFailure *failure, const std::function<bool()> &load)
{
    ILuApplication *app = getLuApp();
    if (!app)
        return;
    if (app->IsBusy()) {
        // Only a file that is not there is looked for elsewhere: one that is there but that no
        // loader reads keeps its name, and its load says why.
        if (fileName->GetLength() > 0 &&
            !LuPathFileExists(LuMediaFullFileName(fileName->GetBuffer()))) {
            LuGeneralPreferenceData preferences;
            if (LuMediaGetPreferences(&preferences) &&
                LuMediaRepairPath(fileName, kind == LU_MEDIA_MODEL
                                                ? preferences.defaultModelDirectory
                                                : preferences.defaultTextureDirectory)) {
                *loaded = false;
                // Nothing is loaded here; the cleared flag and forgotten failure let a later
                // update, when the application is no longer busy, load from the repaired path.
                failure->Forget();
            }
        }
    } else if (!app->IsBroadcastBlocked() && !*loaded && LuMediaIsInActiveWorkspace(node)) {
        // Templates, clipboard copies and other detached trees load nothing, so they are not
        // looked at on every update.
        // A file that failed to load is read again only after it (or its name) changed.
        std::u16string full = LuMediaFullFileName(fileName->GetBuffer());
        // An empty name bypasses the remembered failure, so load runs on each such update while
        // the flag stays false.
        if (fileName->GetLength() == 0 || !failure->IsUnchanged(full)) {
            // The loaded flag is not set here: load has to set it on success, or the next update
            // would load the file again.
            if (load())
                failure->Forget();
            else
                failure->Remember(full);
        }
    }
}

bool LuMediaLoadReported(const LuWChar *message, const std::u16string &fullPath,
                         const std::function<bool()> &load,
                         const std::function<LuString<LuWChar>()> &refusal)
{
    ILuApplication *app = getLuApp();
    // The path is an argument of the message, never part of a format.
    if (app)
        app->OutputText(message, LuPathForDisplay(fullPath).c_str());
    // The load runs even without an application; only the messages depend on one.
    bool loaded = load();
    if (!app)
        return loaded;
    // The causes are tested from the most definite to the most general. The loader's refusal is
    // asked for only when the file exists and is not a folder, and an empty reason falls through
    // to the last message.
    if (loaded)
        app->OutputText(u"Done\n");
    else if (!LuPathFileExists(fullPath))
        app->OutputText(u"FAILED: the file does not exist.\n");
    else if (LuPathIsDirectory(fullPath))
        app->OutputText(u"FAILED: it is a folder, not a file.\n");
    else if (LuString<LuWChar> reason = refusal ? refusal() : LuString<LuWChar>();
             reason.GetLength() > 0)
        app->OutputText(u"FAILED: %s.\n", reason.GetBuffer());
    else
        app->OutputText(u"FAILED: no loader could read the file.\n");
    return loaded;
}
