// The editor model under test: a model sized to 40 columns and 10 lines with shared 16 x 8
// pixel font metrics, a view that records what the model asks of its window, scripted UI
// services that hold the clipboard and answer message boxes, and a change-callback record.
#pragma once

#include "LuEditorModel.h"
#include "LuScriptedUiServices.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace LuEditorTest {

// Metrics every editor of this process shares: 16-pixel lines, 8-pixel characters.
inline const int kLineHeight = 16;
inline const int kCharWidth = 8;

// Records what the model asks of its window.
class RecordingView : public ILuEditorView
{
public:
    void Repaint(bool erase) override { repaints.push_back(erase); }
    void UpdateScrollBars() override { ++scrollUpdates; }
    void SendCommand(int command) override { commands.push_back(command); }
    bool HasFocus() override { return focus; }
    void RecreateCaret() override { ++caretRecreations; }
    void OpenFindDialog(bool replace) override
    {
        dialogs.push_back(replace);
        LuEditorGetFindState().dialog = this;
    }
    void ActivateFindDialog() override { ++activations; }

    std::vector<bool> repaints;
    int scrollUpdates = 0;
    std::vector<int> commands;
    bool focus = true;
    int caretRecreations = 0;
    std::vector<bool> dialogs;
    int activations = 0;
};

struct ChangeRecord
{
    std::u16string text;
    int line;
};
inline std::vector<ChangeRecord> g_changes;
inline void RecordChange(const LuWChar *text, int line)
{
    g_changes.push_back({text, line});
}

class LuEditorModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LuEditorModel::SetFontMetrics(kLineHeight, kCharWidth);
        // 40 columns beside the 20-pixel margin, 10 lines.
        model.Resize(20 + 40 * kCharWidth, 10 * kLineHeight);
        model.SetView(&view);
        LuSetUiServices(&ui);
        g_changes.clear();
        LuEditorFindState &find = LuEditorGetFindState();
        find = LuEditorFindState();
    }
    void TearDown() override
    {
        LuSetUiServices(nullptr);
        LuEditorGetFindState() = LuEditorFindState();
    }

    std::vector<std::u16string> Lines() const
    {
        std::vector<std::u16string> lines;
        for (int i = 0; i < model.GetLineCount(); ++i) {
            lines.push_back(model.GetLine(i)->text);
        }
        return lines;
    }
    std::string Clipboard()
    {
        std::string bytes;
        ui.GetClipboardData(LU_EDITOR_CLIPBOARD_FORMAT, bytes);
        return bytes;
    }
    void Press(int key, bool shift = false) { model.KeyDown(key, false, shift); }
    void Type(const std::u16string &text)
    {
        for (char16_t c : text) {
            model.Char(c, false);
        }
    }
    // The selection as "line:column-line:column" (anchor first).
    std::string Selection() const
    {
        return std::to_string(model.GetAnchorLine()) + ":" +
               std::to_string(model.GetAnchorColumn()) + "-" +
               std::to_string(model.GetActiveLine()) + ":" +
               std::to_string(model.GetActiveColumn());
    }
    std::string Caret() const
    {
        return std::to_string(model.GetCaretLine()) + ":" + std::to_string(model.GetCaretColumn());
    }

    LuScriptedUiServices ui;
    RecordingView view;
    LuEditorModel model;
};

typedef std::vector<std::u16string> LineList;

} // namespace LuEditorTest
