// The shader editor plug-in (an editor of shader nodes). One editor frame serves a whole
// effect: opening any shader opens or activates the frame of its effect, on the shader's pass
// and page. The plug-in also keeps the per-effect editing records of the workspace in step
// (removed and renamed effects), reopens the editors a workspace was saved with, opens the
// editor of a shader an output line names, and adds the editor's page to the preferences.
#pragma once

#include "LuEditorPlugIn.h"

#include <QPointer>

class CLuShaderEditor;
class CLuShaderEditorModule;
class CLuShaderEditorPropertyDlg;
class QFont;
struct LuGotoShaderLineData;
struct LuShaderEditorOpenState;

// The plug-in's id: constant across runs, the sender of its broadcasts.
extern const LuPlugInID LU_PLUGIN_ID_SHADER_EDITOR;

class CLuShaderEditorPlugIn final : public LuEditorPlugIn
{
public:
    CLuShaderEditorPlugIn();
    ~CLuShaderEditorPlugIn() override;

    // Its own codes first (removed and renamed nodes, closing, workspace loaded, go to line),
    // then every module. No sender test: the editor follows its own broadcasts too. Returns 0.
    int MessageHandler(int message, intptr_t param1, intptr_t param2,
                       const LuPlugInID *sender) override;
    bool HasPropertyDlg() override { return true; }
    QWidget *AddPropertyDlg(QWidget *parent) override;
    // Opens the shader's effect frame (with the effect's stored placement) on the shader.
    QWidget *OpenEditor(QWidget *parent, LuNode *node) override;

    // The frame of the record's effect, made when missing (an effect that is not the active one
    // is compiled once then), activated on the record's shader. Null when none could be made.
    QWidget *OpenEffectWindow(QWidget *parent, const LuShaderEditorOpenState &record);
    CLuShaderEditorModule *FindModule(LuNode *node);
    // The frame of the effect of node; null when it has none.
    CLuShaderEditor *FindFrame(LuNode *node);
    int GetNumModules() const { return host.GetNumModules(); }

    // The settings, to every open frame in list order.
    void SetTabSize(int size);
    void UseSpaceForTabs(bool spaces);
    void SetIndentSize(int size);
    void SetActiveFont(const QFont *font);

protected:
    LuEditorModule *CreateModule(LuNode *node) override;

private:
    void OnGotoShaderLine(const LuGotoShaderLineData *record);
    void ReopenEditors();
    QWidget *MDIClient();
    template <class Call> void ForEachFrame(Call call);

    QPointer<CLuShaderEditorPropertyDlg> propertyDlg;
};
