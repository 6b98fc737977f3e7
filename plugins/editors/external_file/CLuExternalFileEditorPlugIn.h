// The external file editor library: for a texture or model node it starts an outside program on
// the node's file (the one chosen in its preferences page for the node's type, else the
// desktop's associated program for media files) and opens no window of its own. It ignores
// every message. The host places it last among the editors of a type, by its id.
#pragma once

#include "ILuPlugIn.h"

#include <functional>
#include <string>
#include <vector>

class CLuExternalFileEditorPlugIn : public ILuEditorPlugIn
{
public:
    CLuExternalFileEditorPlugIn();
    ~CLuExternalFileEditorPlugIn() override;

    bool Initialize() override { return true; }
    void Uninitialize() override {}
    LuPlugInInfo *GetPlugInInfo() override { return &info; }
    int MessageHandler(int, intptr_t, intptr_t, const LuPlugInID *) override { return 0; }
    bool HasPropertyDlg() override { return true; }
    QWidget *AddPropertyDlg(QWidget *parent) override;
    // Starts the program for the node's file; always null. A refusal or a program that cannot
    // be started is told in the Output window.
    QWidget *OpenEditor(QWidget *parent, LuNode *node) override;

    // Replaces the starting of programs (tests record the argument vectors instead).
    void SetLauncher(std::function<bool(const std::vector<std::string> &)> launcher);

private:
    LuPlugInInfo info;
    std::function<bool(const std::vector<std::string> &)> launch;
};
