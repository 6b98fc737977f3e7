// The external file editor library: for a texture or model node it starts an outside program on
// the node's file (the one chosen in its preferences page for the node's type, else the
// desktop's associated program for media files) and opens no window of its own. It ignores
// every message. The host places it last among the editors of a type, by its id.
#pragma once

#include "ILuPlugIn.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class LuExternalOpenerWatch;

// Tells why a started program failed after it started (the desktop's opener only).
typedef std::function<void(const std::u16string &why)> LuExternalFailure;
// Starts a program: false when it cannot be started. failed is set for the desktop's opener,
// whose later failure the launcher reports through it; it is null for a chosen program.
typedef std::function<bool(const std::vector<std::string> &argv, const LuExternalFailure &failed)>
    LuExternalLauncher;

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
    // Starts the program for the node's file; always null. A refusal, a program that cannot
    // be started and the desktop opener's failure are told in the Output window.
    QWidget *OpenEditor(QWidget *parent, LuNode *node) override;

    // Replaces the starting of programs (tests record the argument vectors instead).
    void SetLauncher(LuExternalLauncher launcher);

private:
    // The real launcher: a chosen program detached; the desktop's opener detached and watched,
    // its failure told when it comes.
    bool Start(const std::vector<std::string> &argv, const LuExternalFailure &failed);

    LuPlugInInfo info;
    LuExternalLauncher launch;
    // The watches of openers started; they go with the plug-in (their code is the library's).
    std::vector<std::unique_ptr<LuExternalOpenerWatch>> watches;
};
