/*
 * Shows one stream of a map at a time as rows of combo boxes, with buttons to add, remove, move
 * and reset rows. Create loads the map into the model, and BuildRows makes the row widgets from
 * it. Each choice goes straight into the model, while the map is written only in OnOK. A change in
 * the number, order or source of the rows goes through BuildRows again, whereas a combo choice
 * refreshes just the Add and Reset buttons.
 */
#include "CLuStreamEditorWindow.h"

#include "ILuApplication.h"
#include "LuDialogUnits.h"
#include "LuEditorModuleHost.h"
#include "LuMessageType.h"
#include "LuStream.h"
#include "LuStreamMap.h"
#include "LuStreamPlacements.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace {

const int kIconIndex = 28;
// The dialog's parts, in dialog units: the rows start below the headings.
const int kWidthDU = 362;
const int kRowTopDU = 44;
const int kRowHeightDU = 16;
// A gap of 10 above the buttons, 14 for their height and 6 of margin below them.
const int kBelowRowsDU = 30;

} // namespace

// Makes only the controls that do not depend on the map's contents. The buttons get a size here,
// but they and the group box get their place in BuildRows, because that depends on the number of
// rows.
CLuStreamEditorWindow::CLuStreamEditorWindow(LuEditorModule *module, LuStreamMap *edited,
                                             QWidget *parent)
    : CLuFloatingEditorWindow(module, edited, kLuStreamEditorSection, u"Stream Editor", parent,
                              nullptr, true, true)
    , map(edited)
{
    setObjectName(QStringLiteral("CLuStreamEditorWindow"));
    const LuDialogUnits units(fontMetrics());
    rowHeight = units.Y(kRowHeightDU);

    (new QLabel(QStringLiteral("Stream:"), this))->setGeometry(units.Rect(15, 8, 30, 8));
    streamList = new QComboBox(this);
    streamList->setObjectName(QStringLiteral("stream"));
    streamList->setGeometry(units.Rect(48, 6, 90, 12));
    auto *usage = new QLabel(QStringLiteral("Usage"), this);
    // The headings stand over the row's boxes: a row starts at 15 and its boxes at 0, 89 and 137
    // within it, giving 15, 104 and 152.
    usage->setGeometry(units.Rect(15, 32, 80, 8));
    (new QLabel(QStringLiteral("Index"), this))->setGeometry(units.Rect(104, 32, 40, 8));
    (new QLabel(QStringLiteral("Data Type"), this))->setGeometry(units.Rect(152, 32, 60, 8));
    channels = new QGroupBox(QStringLiteral("Channels"), this);
    channels->setObjectName(QStringLiteral("channels"));
    // A later sibling is stacked above earlier ones, so the box goes to the bottom to keep from
    // covering the labels.
    channels->lower();

    addButton = new QPushButton(QStringLiteral("Add"), this);
    addButton->setObjectName(QStringLiteral("add"));
    resetButton = new QPushButton(QStringLiteral("Reset"), this);
    resetButton->setObjectName(QStringLiteral("reset"));
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    for (QPushButton *button : {addButton, resetButton, ok, cancel})
        button->resize(units.X(50), units.Y(14));
    SetButtons(ok, cancel);

    QObject::connect(addButton, &QPushButton::clicked, this, [this] {
        if (model.Add())
            BuildRows();
    });
    QObject::connect(resetButton, &QPushButton::clicked, this, [this] {
        model.Reset();
        BuildRows();
    });
    // The activated signal comes from a user's choice alone, so filling the list in Create does
    // not run this handler.
    QObject::connect(streamList, QOverload<int>::of(&QComboBox::activated), this, [this](int s) {
        model.SetCurrentStream(s);
        BuildRows();
    });
}

CLuStreamEditorWindow::~CLuStreamEditorWindow() = default;

// Returns false before anything is shown when there is no map. The model must be loaded before the
// list and the rows, which both read from it.
bool CLuStreamEditorWindow::Create()
{
    if (!map)
        return false;
    setWindowTitle(QString::fromUtf16(map->GetName().GetBuffer()));
    if (ILuApplication *app = getLuApp())
        if (QIcon *icon = app->GetIconImage(kIconIndex, 0, false, QColor(Qt::white))) {
            setWindowIcon(*icon);
            // The caller owns the returned icon; the window keeps its own copy, so it can be
            // deleted here.
            delete icon;
        }
    model.Load(map);
    for (int s = 0; s < model.GetNumStreams(); ++s) {
        LuStream *stream = map->GetStream(s);
        // A null stream still gets an entry, so that an entry's position stays equal to the stream
        // number passed to SetCurrentStream.
        streamList->addItem(stream ? QString::fromUtf16(stream->GetName().GetBuffer())
                                   : QStringLiteral("Stream 0"));
    }
    streamList->setEnabled(model.GetNumStreams() > 1);
    BuildRows();
    // Placed after BuildRows, which sets the window's fixed size, and before show, so the window
    // does not appear first somewhere else.
    PlaceFromSettings(false);
    show();
    Register(kIconIndex, -1);
    return true;
}

// Throws away all row widgets and makes them anew from the model's current rows, then fits the
// group, buttons and window to their number. Deleting a row's widget deletes its child controls
// too, so the pointers kept in rows are dead until the clear.
void CLuStreamEditorWindow::BuildRows()
{
    for (const Row &row : rows)
        delete row.widget;
    rows.clear();
    const LuDialogUnits units(fontMetrics());
    const std::vector<LuStreamRow> &shown = model.Rows();
    for (size_t p = 0; p < shown.size(); ++p) {
        const int position = static_cast<int>(p);
        Row row;
        row.widget = new QWidget(this);
        row.widget->setObjectName(QStringLiteral("row%1").arg(position));
        row.widget->setGeometry(units.X(15), units.Y(kRowTopDU) + position * rowHeight,
                                units.X(261), rowHeight);
        row.usage = new QComboBox(row.widget);
        row.usage->setObjectName(QStringLiteral("usage"));
        for (int u = 0; u < LuStreamEditorModel::kNumUsages; ++u)
            row.usage->addItem(QString::fromUtf16(LuStreamEditorModel::UsageName(u)), u);
        // A usage that is not among the entries gives -1 from findData, which leaves the box with
        // nothing selected.
        row.usage->setCurrentIndex(row.usage->findData(shown[p].usage));
        row.usage->setGeometry(0, 0, units.X(84), rowHeight - 2);
        row.index = new QComboBox(row.widget);
        row.index->setObjectName(QStringLiteral("index"));
        for (int i = 0; i < LuStreamEditorModel::kNumUsageIndices; ++i)
            row.index->addItem(QString::number(i));
        row.index->setCurrentIndex(static_cast<int>(shown[p].usageIndex));
        row.index->setGeometry(units.X(89), 0, units.X(40), rowHeight - 2);
        row.dataType = new QComboBox(row.widget);
        row.dataType->setObjectName(QStringLiteral("dataType"));
        for (int t = 0; t < LuStreamEditorModel::kNumDataTypes; ++t)
            row.dataType->addItem(QString::fromUtf16(LuStreamEditorModel::DataTypeName(t)), t);
        row.dataType->setCurrentIndex(row.dataType->findData(shown[p].dataType));
        row.dataType->setGeometry(units.X(137), 0, units.X(70), rowHeight - 2);
        QObject::connect(row.usage, QOverload<int>::of(&QComboBox::activated), this,
                         [this, position](int chosen) {
                             // Entries were added in order from 0, so the chosen position is the
                             // usage number itself. The captured row position stays right because
                             // a row that moves or goes causes a rebuild.
                             model.SetUsage(position, static_cast<unsigned int>(chosen));
                             UpdateButtons();
                         });
        QObject::connect(row.index, QOverload<int>::of(&QComboBox::activated), this,
                         [this, position](int chosen) {
                             model.SetUsageIndex(position, static_cast<unsigned int>(chosen));
                             UpdateButtons();
                         });
        QObject::connect(row.dataType, QOverload<int>::of(&QComboBox::activated), this,
                         [this, position](int chosen) {
                             model.SetDataType(position, static_cast<unsigned int>(chosen));
                             UpdateButtons();
                         });
        struct Tool
        {
            const char *name;
            QStyle::StandardPixmap icon;
            const char *tip;
            // Takes the row's position; a true result makes the rows be built again.
            std::function<bool(int)> act;
        };
        const Tool tools[] = {
            {"remove", QStyle::SP_DialogCloseButton, "Remove",
             [this](int at) { return model.Remove(at); }},
            {"up", QStyle::SP_ArrowUp, "Up", [this](int at) { return model.MoveUp(at); }},
            {"down", QStyle::SP_ArrowDown, "Down", [this](int at) { return model.MoveDown(at); }},
        };
        int x = units.X(212);
        for (const Tool &tool : tools) {
            auto *button = new QToolButton(row.widget);
            button->setObjectName(QString::fromLatin1(tool.name));
            button->setToolTip(QString::fromLatin1(tool.tip));
            button->setIcon(style()->standardIcon(tool.icon));
            button->setGeometry(x, 0, rowHeight - 2, rowHeight - 2);
            x += rowHeight;
            // Copied because the tools array ends with this pass of the loop, while the click
            // comes later.
            const std::function<bool(int)> act = tool.act;
            // The rows are made again afterwards: the button's row goes, so the work is queued.
            QObject::connect(button, &QToolButton::clicked, this, [this, act, position] {
                // Bound to the window, so Qt drops the queued call if the window is destroyed
                // first.
                QMetaObject::invokeMethod(
                    this,
                    [this, act, position] {
                        if (act(position))
                            BuildRows();
                    },
                    Qt::QueuedConnection);
            });
        }
        // A child added to a window already on screen stays hidden until shown, as happens on each
        // rebuild after Create.
        row.widget->show();
        rows.push_back(row);
    }
    // The group and the window grow with the rows.
    const int count = static_cast<int>(rows.size());
    // With three rows, in dialog units and apart from rounding: the rows end at 44 + 3 * 16 = 92,
    // the group at 98, the buttons start at 102 and the window is 92 + 30 = 122 high.
    const int rowsBottom = units.Y(kRowTopDU) + count * rowHeight;
    channels->setGeometry(units.X(7), units.Y(20), units.X(kWidthDU - 14),
                          rowsBottom - units.Y(20) + units.Y(6));
    const int buttonsTop = rowsBottom + units.Y(10);
    addButton->move(units.X(15), buttonsTop);
    resetButton->move(units.X(70), buttonsTop);
    OKButton()->move(units.X(kWidthDU - 116), buttonsTop);
    CancelButton()->move(units.X(kWidthDU - 61), buttonsTop);
    setFixedSize(units.X(kWidthDU), buttonsTop + units.Y(kBelowRowsDU) - units.Y(10));
    UpdateButtons();
}

void CLuStreamEditorWindow::UpdateButtons()
{
    addButton->setEnabled(model.CanAdd());
    resetButton->setEnabled(model.IsModified());
}

// A map without rows has no usage box, so Add takes its place. The cast gives both branches one
// pointer type.
QWidget *CLuStreamEditorWindow::FirstControl() const
{
    return rows.empty() ? static_cast<QWidget *>(addButton) : rows.front().usage;
}

// Ignores updates of other nodes. The model is not loaded again here, so choices not yet committed
// stay in it.
void CLuStreamEditorWindow::Refresh(LuNode *node)
{
    if (node != map)
        return;
    CLuFloatingEditorWindow::Refresh(node);
    if (ILuApplication *app = getLuApp())
        app->UpdateWindowEntry(this);
}

void CLuStreamEditorWindow::OnOK()
{
    // An unchanged model makes no undo step and sends no message; the window just ends.
    if (model.IsModified() && map) {
        // The step comes before Commit, while the map still has its old contents, and the
        // broadcast after it, so listeners find the new ones.
        undo.Step(map, 1);
        model.Commit(map);
        if (GetOwner())
            GetOwner()->Broadcast(LU_MSG_NODE_UPDATED, map, false);
    }
    EndWindow();
}
