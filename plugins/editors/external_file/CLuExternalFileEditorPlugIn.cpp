/*
 * Turns a request to open a node into the start of an outside program. OpenEditor gets the node's
 * file and the program stored for its type, lets LuBuildExternalLaunch decide on the argument
 * vector or a refusal, and passes the vector to the launcher, which is Start unless SetLauncher
 * replaced it. Failures known at once are written to the output here; a later failure of the
 * desktop's opener comes back through the callback held by a watch.
 */
#include "CLuExternalFileEditorPlugIn.h"

#include "CLuExternalFileEditorDlg.h"
#include "ILuApplication.h"
#include "LuBuiltInPlugInIDs.h"
#include "LuEditorPlugIn.h"
#include "LuExternalFileLaunch.h"
#include "LuExternalFileSettings.h"
#include "LuExternalOpenerWatch.h"
#include "LuModelData.h"
#include "LuPath.h"
#include "LuShell.h"
#include "LuTextureVariable.h"
#include "LuUnicode.h"

#include <algorithm>
#include <new>

namespace {

const int kMaxPath = 2048;

} // namespace

CLuExternalFileEditorPlugIn::CLuExternalFileEditorPlugIn()
    : launch([this](const std::vector<std::string> &argv, const LuExternalFailure &failed) {
        return Start(argv, failed);
    })
{
    LuEditorSetDescriptor(&info, LU_PLUGIN_TYPE_EDITOR, LU_PLUGIN_ID_EXTERNAL_FILE_EDITOR,
                          {u"LuTextureVariable", u"LuModelData"}, u"External File Editor");
}

CLuExternalFileEditorPlugIn::~CLuExternalFileEditorPlugIn() = default;

void CLuExternalFileEditorPlugIn::SetLauncher(LuExternalLauncher launcher)
{
    // An empty launcher is accepted: OpenEditor then reports that the program could not be
    // started.
    launch = std::move(launcher);
}

bool CLuExternalFileEditorPlugIn::Start(const std::vector<std::string> &argv,
                                        const LuExternalFailure &failed)
{
    if (!failed)
        return LuSpawnDetached(argv);
    // Finished watches stay in the list until the next watched start and are dropped here, so it
    // does not grow with each file opened.
    watches.erase(std::remove_if(watches.begin(), watches.end(),
                                 [](const std::unique_ptr<LuExternalOpenerWatch> &watch) {
                                     return watch->IsDone();
                                 }),
                  watches.end());
    int outcome = -1;
    if (!LuSpawnDetachedWatched(argv, &outcome))
        return false;
    // The watch takes over the descriptor in outcome and closes it.
    watches.push_back(std::make_unique<LuExternalOpenerWatch>(outcome, failed));
    return true;
}

QWidget *CLuExternalFileEditorPlugIn::AddPropertyDlg(QWidget *parent)
{
    // The parent widget owns and deletes the page, so none is made without a parent.
    return parent ? new (std::nothrow) CLuExternalFileEditorDlg(parent) : nullptr;
}

QWidget *CLuExternalFileEditorPlugIn::OpenEditor(QWidget *, LuNode *node)
{
    if (!node)
        return nullptr;
    // Zeroed, so a node that writes no name leaves an empty string, which is refused below.
    LuWChar full[kMaxPath] = {};
    std::u16string type;
    if (auto *texture = dynamic_cast<LuTextureVariable *>(node)) {
        texture->GetFullFileName(full, kMaxPath);
        type = u"LuTextureVariable";
    } else if (auto *model = dynamic_cast<LuModelData *>(node)) {
        model->GetFullFileName(full, kMaxPath);
        type = u"LuModelData";
    } else {
        return nullptr;
    }
    std::u16string program;
    // The result can be ignored: a missing setting leaves program empty, the same as a stored
    // empty path.
    LuReadExternalProgram(type, &program);
    const LuExternalLaunch started =
        LuBuildExternalLaunch(full, program, LuPathGetCurrentDirectory(), LuFileHasExecutableBit);
    ILuApplication *app = getLuApp();
    const std::u16string name = LuStdString(node->GetName());
    if (started.argv.empty()) {
        if (app)
            app->OutputText(u"%s: %s\n", name.c_str(), started.refusal.c_str());
        return nullptr;
    }
    // Without a chosen program the desktop opens the file; when it cannot, the user learns
    // what it said and where a program is chosen.
    LuExternalFailure failed;
    if (program.empty()) {
        const std::u16string file = LuUtf8ToUtf16(started.argv.back());
        const std::u16string kind = type == u"LuModelData" ? u"models" : u"textures";
        // Captures copies, because the callback runs after OpenEditor has returned; the
        // application is looked up again then for the same reason.
        failed = [name, file, kind](const std::u16string &why) {
            if (ILuApplication *host = getLuApp())
                host->OutputText(u"%s: the desktop could not open \"%s\" (%s). Choose the program "
                                 u"for %s on the \"External File Editor\" page of Edit > "
                                 u"Preferences.\n",
                                 name.c_str(), file.c_str(), why.c_str(), kind.c_str());
        };
    }
    // The launch comes before the test of app, so the program is started even when there is no
    // application to report to.
    if (!(launch && launch(started.argv, failed)) && app)
        app->OutputText(u"%s: could not start \"%s\".\n", name.c_str(),
                        LuUtf8ToUtf16(started.argv[0]).c_str());
    return nullptr;
}
