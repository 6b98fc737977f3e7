// The stream mapping editor's window: one row per vertex element (usage, usage index, data
// type, and Remove, Up and Down buttons) of the chosen stream of the map, with Add and Reset;
// OK writes the rows into the map, Cancel leaves it as it is. A floating dialog that grows with
// its rows.
#pragma once

#include "CLuFloatingEditorWindow.h"
#include "LuStreamEditorModel.h"

#include <vector>

class LuStreamMap;
class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

class CLuStreamEditorWindow : public CLuFloatingEditorWindow
{
public:
    CLuStreamEditorWindow(LuEditorModule *module, LuStreamMap *map, QWidget *parent);
    ~CLuStreamEditorWindow() override;

    // Takes the rows from the map, moves the window to its stored place, shows and registers
    // it. False without a map.
    bool Create();

    // The title (and the host's window entry) follows the map's name.
    void Refresh(LuNode *node) override;
    // The kit closing the editor: the window goes at once, the map unchanged.
    void CloseEditor() override { EndWindow(); }

    const LuStreamEditorModel &Model() const { return model; }

protected:
    void OnOK() override;
    void OnCancel() override { EndWindow(); }
    QWidget *FirstControl() const override;

private:
    struct Row
    {
        QWidget *widget = nullptr;
        QComboBox *usage = nullptr;
        QComboBox *index = nullptr;
        QComboBox *dataType = nullptr;
    };

    // Makes the rows of the current stream again and sizes the window to them.
    void BuildRows();
    void UpdateButtons();

    LuStreamMap *map;
    LuStreamEditorModel model;
    QComboBox *streamList = nullptr;
    QWidget *channels = nullptr;
    QPushButton *addButton = nullptr;
    QPushButton *resetButton = nullptr;
    std::vector<Row> rows;
    int rowHeight = 0;
};
