/*
 * Turns opening a model node into a file choice. OpenEditor works out where the dialog starts,
 * asks for a file, loads it on trial, and only then stores its name in the node. Leaving at any
 * earlier step keeps the node's file name as it was. The filter entry is the only state carried
 * from one call to the next.
 */
#include "CLuModelLoaderPlugIn.h"

#include "ILuApplication.h"
#include "LuEditorPlugIn.h"
#include "LuEditorPlugInIDs.h"
#include "LuModelData.h"
#include "LuModelFileChoice.h"
#include "LuPath.h"
#include "LuUiServices.h"

CLuModelLoaderPlugIn::CLuModelLoaderPlugIn()
{
    LuEditorSetDescriptor(&info, LU_PLUGIN_TYPE_EDITOR, LU_PLUGIN_ID_MODEL_LOADER, {u"LuModelData"},
                          u"Model Loader");
}

CLuModelLoaderPlugIn::~CLuModelLoaderPlugIn() = default;

QWidget *CLuModelLoaderPlugIn::OpenEditor(QWidget *, LuNode *node)
{
    auto *model = dynamic_cast<LuModelData *>(node);
    ILuApplication *app = getLuApp();
    if (!model || !app)
        return nullptr;
    const std::u16string workspace = app->GetWorkspacePath() ? app->GetWorkspacePath() : u"";
    const LuWChar *current = model->GetFileName().GetBuffer();
    const std::u16string start = LuModelDialogStart(current ? current : u"", workspace);
    LuString<LuWChar> pattern;
    const LuString<LuWChar> filter = app->GetGeometryFileFilter(&pattern);
    const std::u16string title = std::u16string(u"Open Model for ") + model->GetName().GetBuffer();
    std::u16string chosen;
    // The dialog works on a copy, so a cancelled dialog leaves the remembered filter entry alone.
    int index = filterIndex;
    // The dialog shows this machine's form of the path.
    if (!LuGetUiServices()->GetOpenFileNameWithFilter(
            title, filter.GetBuffer() ? filter.GetBuffer() : u"",
            LuPathFromNative(LuPathToNative(start)), index, chosen))
        return nullptr;
    filterIndex = index;
    // A file that does not load would leave the passes without geometry: the model keeps the
    // one it has, and the user is told why.
    std::u16string problem = LuModelFileLoadProblem(chosen);
    if (!problem.empty()) {
        // The reason becomes a sentence of its own in the message, so a first letter from a to z
        // is raised: "the file holds no geometry" starts with "The". Other first characters stay
        // unchanged.
        if (problem[0] >= u'a' && problem[0] <= u'z')
            problem[0] = static_cast<char16_t>(problem[0] - u'a' + u'A');
        LuGetUiServices()->MessageBox(
            u"Lumora could not load the model file:\n\n\t(" + LuPathForDisplay(chosen) + u")\n\n" +
                problem + u".\n\n\"" + model->GetName().GetBuffer() + u"\" keeps the model it has.",
            u"Lumora", LU_MB_OK | LU_MB_ICONEXCLAMATION);
        return nullptr;
    }
    // The base is made absolute first, as the workspace path may be relative.
    const std::u16string base = LuModelBaseDirectory(workspace, LuPathGetCurrentDirectory());
    LuApplyModelFileName(model, LuModelStoredFileName(chosen, base));
    return nullptr;
}
