#include "CLuExternalFileEditorPlugIn.h"

#include "CLuExternalFileEditorDlg.h"
#include "ILuApplication.h"
#include "LuBuiltInPlugInIDs.h"
#include "LuEditorPlugIn.h"
#include "LuExternalFileLaunch.h"
#include "LuExternalFileSettings.h"
#include "LuModelData.h"
#include "LuPath.h"
#include "LuShell.h"
#include "LuTextureVariable.h"
#include "LuUnicode.h"

#include <new>

namespace {

const int kMaxPath = 2048;

} // namespace

CLuExternalFileEditorPlugIn::CLuExternalFileEditorPlugIn()
    : launch(LuSpawnDetached)
{
    LuEditorSetDescriptor(&info, LU_PLUGIN_TYPE_EDITOR, LU_PLUGIN_ID_EXTERNAL_FILE_EDITOR,
                          {u"LuTextureVariable", u"LuModelData"}, u"External File Editor");
}

CLuExternalFileEditorPlugIn::~CLuExternalFileEditorPlugIn() = default;

void CLuExternalFileEditorPlugIn::SetLauncher(
    std::function<bool(const std::vector<std::string> &)> launcher)
{
    launch = std::move(launcher);
}

QWidget *CLuExternalFileEditorPlugIn::AddPropertyDlg(QWidget *parent)
{
    return parent ? new (std::nothrow) CLuExternalFileEditorDlg(parent) : nullptr;
}

QWidget *CLuExternalFileEditorPlugIn::OpenEditor(QWidget *, LuNode *node)
{
    if (!node)
        return nullptr;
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
    LuReadExternalProgram(type, &program);
    const LuExternalLaunch started =
        LuBuildExternalLaunch(full, program, LuPathGetCurrentDirectory(), LuFileHasExecutableBit);
    ILuApplication *app = getLuApp();
    if (started.argv.empty()) {
        if (app)
            app->OutputText(u"%s: %s\n", node->GetName().GetBuffer(), started.refusal.c_str());
        return nullptr;
    }
    if (!(launch && launch(started.argv)) && app)
        app->OutputText(u"%s: could not start \"%s\".\n", node->GetName().GetBuffer(),
                        LuUtf8ToUtf16(started.argv[0]).c_str());
    return nullptr;
}
