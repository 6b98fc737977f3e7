// The module of most editor libraries, written once: it makes a TWindow for the node (a TNode;
// the window gets null for a node of another class) and asks it to Create itself. TWindow's
// constructor takes (module, node) for windows that settle in the host's panes, or (module,
// node, parent) for windows that stand over the parent the host passes to OpenEditor.
//
//     using CLuMyEditorModule = LuEditorModuleOf<CLuMyEditorWindow, LuFloatVariable>;
//     LuEditorModule *CLuMyPlugIn::CreateModule(LuNode *node) {
//         return CLuMyEditorModule::MakeFor(&host, node);   // null for another class
//     }
#pragma once

#include "LuEditorModule.h"

#include <new>
#include <type_traits>

template <class TWindow, class TNode> class LuEditorModuleOf : public LuEditorModule
{
public:
    LuEditorModuleOf(LuEditorModuleHost *plugIn, LuNode *node)
        : LuEditorModule(plugIn, node)
    {}

    // A module for a node of class TNode; null for any other node.
    static LuEditorModule *MakeFor(LuEditorModuleHost *plugIn, LuNode *node)
    {
        if (!dynamic_cast<TNode *>(node))
            return nullptr;
        return new (std::nothrow) LuEditorModuleOf(plugIn, node);
    }

    bool CreateEditorWindow(QWidget *parent, LuNode *node) override
    {
        TWindow *editor = nullptr;
        if constexpr (std::is_constructible_v<TWindow, LuEditorModule *, TNode *, QWidget *>)
            editor = new TWindow(this, dynamic_cast<TNode *>(node), parent);
        else
            editor = new TWindow(this, dynamic_cast<TNode *>(node));
        // Kept even when it fails next: the kit closes what was made.
        SetWindow(editor);
        return editor->Create();
    }
};
