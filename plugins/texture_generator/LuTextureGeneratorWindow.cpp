// The code control's editing component declares its signals with Qt's plain keywords.
#undef QT_NO_KEYWORDS
#include "LuTextureGeneratorWindow.h"

#include "ILuApplication.h"
#include "ILuRegistryManager.h"
#include "LuCommandIDs.h"
#include "LuEditorSettings.h"
#include "LuGotoShaderLineData.h"
#include "LuMFCShaderColorBlock.h"
#include "LuMFCShaderEditorTextCtrl.h"
#include "LuMFCShaderHLSLParser.h"
#include "LuMFCShaderKeywordLoader.h"
#include "LuPlugInData.h"
#include "LuRegistryBranch.h"
#include "LuTextureGeneratorFields.h"
#include "LuTextureGeneratorIDs.h"
#include "LuTextureGeneratorModule.h"
#include "LuTextureGeneratorPlugIn.h"
#include "LuTextureVariable.h"
#include "LuWindowMessage.h"
#include "LuWindowPlacementData.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Both string types hold UTF-16, so this overload and the one below, told apart by their parameter
// type, convert without losing a character.
QString Text(const std::u16string &text)
{
    return QString::fromStdU16String(text);
}

std::u16string Text(const QString &text)
{
    return text.toStdU16String();
}

// The node goes out as a bare pointer in the first parameter, so it must still exist when this is
// called. Without an application nothing is sent.
void Announce(int message, LuNode *node)
{
    if (ILuApplication *app = getLuApp())
        app->Broadcast(message, reinterpret_cast<intptr_t>(node), 0, nullptr);
}

// The host's icon of a texture class: 19 2D, 20 volume, 21 cube map.
int IconIndex(const LuTextureVariable *texture)
{
    const std::u16string type = LuStdString(texture->GetType());
    if (type == u"Lu2DTextureVariable")
        return 19;
    if (type == u"Lu3DTextureVariable")
        return 20;
    if (type == u"LuCubemapVariable")
        return 21;
    // The class name is compared exactly, so any other class, even one derived from these three,
    // gets index 0.
    return 0;
}

// Nine digits at most keep the number within an int: 999999999 is below 2147483647. Empty text
// passes the validator too, so ReadControls can meet it and leaves its meaning to
// LuReadTextureSize.
QLineEdit *SizeEdit(QWidget *parent, const char *name)
{
    QLineEdit *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setAlignment(Qt::AlignRight);
    // Digits only, as a number edit takes them.
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), edit));
    return edit;
}

QLabel *Label(const char *text, QWidget *parent, const char *name = nullptr)
{
    QLabel *label = new QLabel(QString::fromLatin1(text), parent);
    if (name)
        label->setObjectName(QString::fromLatin1(name));
    return label;
}

} // namespace

// The parent parameter is not used: the window gets its parent in Create, from the frame the host
// makes. The texture is checked first because the constructor reads its format and node ID at
// once.
ILuTextureGeneratorWindow *LuCreateTextureGeneratorWindow(LuTextureGeneratorModule *module,
                                                          QWidget *)
{
    if (!module || !module->GetTexture())
        return nullptr;
    auto *window = new LuTextureGeneratorWindow(module, module->GetTexture());
    if (!window->Create()) {
        // Create fails only before it has given the window to a frame, so the window has no parent
        // here that would delete it.
        delete window;
        return nullptr;
    }
    return window;
}

LuTextureGeneratorWindow::LuTextureGeneratorWindow(LuTextureGeneratorModule *module,
                                                   LuTextureVariable *textureVariable)
    : link(module, textureVariable)
    , texture(textureVariable)
    , textureID(textureVariable->GetNodeID())
{
    setObjectName(QStringLiteral("LuTextureGeneratorWindow"));
    // These values only stand in until FillControls replaces the whole structure with the settings
    // kept for the texture.
    settings.format = texture->GetRequestedPixelFormat();
    settings.width = settings.height = settings.depth = LU_TEXTURE_GENERATOR_DEFAULT_SIZE;
    settings.mipmapCode = 1;
}

LuTextureGeneratorWindow::~LuTextureGeneratorWindow()
{
    if (!ended) {
        // The frame is going down with this window: its placement can no longer be read.
        frame = nullptr;
        // With the sub-window pointer cleared, SaveWindowPlacement returns early and leaves the
        // stored placement as it was. The remaining steps still run, since registeredFrame is a
        // separate plain pointer and is not cleared here.
        subWindow = nullptr;
        EndSteps(false);
    }
}

LuTextureVariable *LuTextureGeneratorWindow::LiveTexture() const
{
    // The node is looked up by its ID and the result compared with the stored pointer, which is
    // never dereferenced here, so the test works even after the texture was deleted. Both must
    // agree: another node at the same address or under the same ID does not count. Callers use
    // this before they touch the texture.
    ILuApplication *app = getLuApp();
    return app && app->FindNode(&textureID) == texture ? texture : nullptr;
}

QMdiSubWindow *LuTextureGeneratorWindow::SubWindow() const
{
    // The QPointer turns null when the sub-window is destroyed, so callers have to test the
    // result.
    return subWindow.data();
}

bool LuTextureGeneratorWindow::Create()
{
    ILuApplication *app = getLuApp();
    if (!app)
        return false;
    frame = app->CreateMDIChildFrame();
    if (!frame)
        return false;
    // Refresh relies on this later to recognise a generated texture whose settings have already
    // been taken away.
    generated = LuFindGeneratorData(texture) != nullptr;
    // The cast gives null when the frame's parent is not an MDI sub-window. The window then opens
    // all the same, but without placement, event filter or activation.
    subWindow = qobject_cast<QMdiSubWindow *>(frame->parentWidget());
    bool placed = false;
    if (QMdiSubWindow *sub = SubWindow()) {
        LuWindowPlacementData placement;
        ILuRegistryManager *registry = app->GetRegistryManager();
        LuRegistryBranch *entry = LuEditorFindNodeEntry(LU_TEXTURE_GENERATOR_SECTION,
                                                        LU_TEXTURE_GENERATOR_PLACEMENTS, texture);
        if (registry && entry && registry->ReadWindowPlacement(entry, &placement) &&
            placement.width != LU_CW_USEDEFAULT && placement.height != LU_CW_USEDEFAULT) {
            placed = true;
            // The normal geometry is set before the state, so a window reopened minimised or
            // maximised has a size to go back to.
            sub->setGeometry(placement.x, placement.y, placement.width, placement.height);
            if (placement.showStatus == 2)
                sub->showMinimized();
            else if (placement.showStatus == 3)
                sub->showMaximized();
        }
        // This filter is how the window learns that the user closes the sub-window; the close
        // event goes there and not to this widget.
        sub->installEventFilter(this);
    }
    const QIcon *icon = app->GetIcon(IconIndex(texture), 0);
    if (icon)
        frame->setWindowIcon(*icon);
    // From here on the frame owns the window, and deleting the frame deletes the window with it.
    setParent(frame);
    BuildControls();
    FillControls();
    FitStripArea();
    // A new window is as wide as the strip asks, within the MDI area; a narrower area makes the
    // strip scroll rather than the window reach past the area's edge.
    if (QMdiSubWindow *sub = SubWindow(); sub && !placed) {
        const QSize wanted(stripArea->sizeHint().width(), minimumSizeHint().height());
        // The difference between sub-window and frame is the border and title bar. With a strip
        // 600 wide and a frame of 400 in a sub-window of 410, the border takes 10 and the
        // sub-window grows to 610; an MDI area 500 wide then cuts it to 500. expandedTo works on
        // each dimension by itself and never shrinks one.
        QSize size = sub->size().expandedTo(wanted + sub->size() - frame->size());
        if (QMdiArea *area = sub->mdiArea())
            size = size.boundedTo(area->viewport()->size());
        sub->resize(size);
    }
    // The window covers its frame from the start (shown without a size, it would take its own
    // size hint and reach past a narrow frame).
    setGeometry(frame->rect());
    show();
    // This runs before registration, so only the frame's title is set; the host has no entry to
    // update yet.
    UpdateTitle();
    frame->show();
    app->RegisterWindow(frame, 2, true, icon ? *icon : QIcon(), false, 0);
    // A plain pointer is kept beside the QPointer because the host's entry must still be found by
    // it when the frame is already going down and the QPointer may be null.
    registeredFrame = frame;
    if (QMdiSubWindow *sub = SubWindow())
        if (auto *area = qobject_cast<QMdiArea *>(app->GetMDIClientWindow()))
            area->setActiveSubWindow(sub);
    return true;
}

void LuTextureGeneratorWindow::BuildControls()
{
    QVBoxLayout *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(10);
    // The strip scrolls sideways in a window narrower than it, so that the window fits an MDI
    // area of any width.
    stripArea = new QScrollArea(this);
    stripArea->setObjectName(QStringLiteral("SettingsStrip"));
    stripArea->setFrameShape(QFrame::NoFrame);
    stripArea->setWidgetResizable(true);
    stripArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stripArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    strip = new QWidget(stripArea);
    QGridLayout *grid = new QGridLayout(strip);
    grid->setContentsMargins(4, 4, 4, 0);

    formatCombo = new QComboBox(strip);
    formatCombo->setObjectName(QStringLiteral("FormatCombo"));
    entryEdit = new QLineEdit(strip);
    entryEdit->setObjectName(QStringLiteral("EntryEdit"));
    // ReadControls cuts the entry name at the same 10000 characters, so the two limits belong
    // together.
    entryEdit->setMaxLength(10000);
    widthEdit = SizeEdit(strip, "WidthEdit");
    heightEdit = SizeEdit(strip, "HeightEdit");
    depthEdit = SizeEdit(strip, "DepthEdit");
    widthLabel = Label("Width:", strip, "WidthLabel");
    heightLabel = Label("Height:", strip, "HeightLabel");
    depthLabel = Label("Depth:", strip, "DepthLabel");
    mipmapCombo = new QComboBox(strip);
    mipmapCombo->setObjectName(QStringLiteral("MipmapCombo"));
    generateButton = new QPushButton(QStringLiteral("Generate Texture"), strip);
    generateButton->setObjectName(QStringLiteral("GenerateButton"));
    compileButton = new QPushButton(QStringLiteral("Compile Shader"), strip);
    compileButton->setObjectName(QStringLiteral("CompileButton"));

    grid->addWidget(Label("Texture format:", strip), 0, 0);
    grid->addWidget(formatCombo, 0, 1, 1, 3);
    grid->addWidget(generateButton, 0, 5);
    grid->addWidget(Label("Entry name:", strip), 1, 0);
    grid->addWidget(entryEdit, 1, 1, 1, 3);
    grid->addWidget(compileButton, 1, 5);
    grid->addWidget(widthLabel, 2, 0);
    grid->addWidget(widthEdit, 2, 1);
    grid->addWidget(heightLabel, 2, 2, Qt::AlignRight);
    grid->addWidget(heightEdit, 2, 3);
    grid->addWidget(depthLabel, 2, 4, Qt::AlignRight);
    grid->addWidget(depthEdit, 2, 5);
    QLabel *mipmapLabel = Label("Mipmap Generation:", strip);
    mipmapLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(mipmapLabel, 3, 0);
    grid->addWidget(mipmapCombo, 3, 1);
    // The empty seventh column takes the spare width, so the controls stay together at the left in
    // a wide window.
    grid->setColumnStretch(6, 1);
    stripArea->setWidget(strip);
    outer->addWidget(stripArea);

    QFrame *host = new QFrame(this);
    host->setObjectName(QStringLiteral("CodeHost"));
    host->setFrameShape(QFrame::StyledPanel);
    QVBoxLayout *hostLayout = new QVBoxLayout(host);
    hostLayout->setContentsMargins(1, 1, 1, 1);
    code = new LuMFCShaderEditorTextCtrl(host);
    code->setObjectName(QStringLiteral("CodeControl"));
    hostLayout->addWidget(code);
    codeHost = host;
    // The stretch factor of 1 gives the code all the height the fixed strip leaves.
    outer->addWidget(host, 1);
    SetUpCodeControl();

    connect(generateButton, &QPushButton::clicked, this, [this] { OnGenerate(); });
    connect(compileButton, &QPushButton::clicked, this, [this] { OnCompile(); });
    // The activated signal comes only from a choice by the user. FillControls can therefore add
    // entries and set the current index without the handlers writing back into settings.
    connect(formatCombo, QOverload<int>::of(&QComboBox::activated), this,
            [this](int index) { OnFormatChanged(index); });
    connect(mipmapCombo, QOverload<int>::of(&QComboBox::activated), this,
            [this](int index) { OnMipmapChanged(index); });
}

void LuTextureGeneratorWindow::FitStripArea()
{
    // A resize event can arrive before BuildControls has made the strip.
    if (!stripArea || !strip)
        return;
    // The decision rests on widths alone: a strip that needs at least 560 scrolls in an area of
    // 500. If its height is 110 and the scroll bar's 15, the area becomes 125 high, otherwise 110.
    // Changing the height does not change the width, so the calls from resizeEvent settle.
    const bool scrolls = stripArea->width() < strip->minimumSizeHint().width();
    stripArea->setFixedHeight(
        strip->sizeHint().height() +
        (scrolls ? stripArea->horizontalScrollBar()->sizeHint().height() : 0));
}

void LuTextureGeneratorWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    FitStripArea();
}

void LuTextureGeneratorWindow::SetUpCodeControl()
{
    // Missing syntax files leave the code uncoloured; the window works all the same.
    LuMFCShaderHLSLParser parser;
    LuMFCShaderKeywordLoader loader;
    // The parser is filled before the code control takes its keywords and comment colour from it.
    // It is a local object and ends with this method.
    loader.Load(u"UserData\\hlsl_keyword.txt", &parser);
    code->LoadParsingRule(u"data\\hlsl_parser.xml");
    code->LoadKeywords(&parser);
    // Only the blocks that open a line comment or a block comment get the parser's comment colour;
    // the other blocks keep theirs.
    for (LuMFCShaderColorBlock *block : code->GetBlcokList())
        if (block->GetOpenText() == u"//" || block->GetOpenText() == u"/*")
            block->SetColor(parser.GetCommentColor());
    code->SetTabSize(3);
    code->UseSpaceForTabs(true);
    code->SetIndentSize(3);
    QFont font(QStringLiteral("Courier"));
    font.setPointSize(10);
    code->SetActiveFont(&font);
}

void LuTextureGeneratorWindow::FillControls()
{
    settings = LuInitialWindowSettings(texture);
    // The code is set before the formats are looked up, so it is shown even for a texture class
    // without any format. In that case the method returns below and the fields of the strip stay
    // empty.
    code->SetWindowText(settings.code);
    const std::u16string type = LuStdString(texture->GetType());
    const std::vector<std::pair<std::u16string, int>> formats = LuTextureGeneratorFormats(type);
    if (formats.empty())
        return;
    // The format number travels as the item's data, so the order of the list has no meaning to the
    // code that reads the choice.
    for (const auto &format : formats)
        formatCombo->addItem(Text(format.first), format.second);
    if (type == u"Lu3DTextureVariable") {
        // The device lists 24-bit colour for volumes, but keeps it in 32 bits.
        if (settings.format == LU_PIXEL_FORMAT_R8G8B8)
            settings.format = LU_PIXEL_FORMAT_X8R8G8B8;
    } else if (type == u"LuCubemapVariable") {
        heightLabel->hide();
        heightEdit->hide();
        depthLabel->hide();
        depthEdit->hide();
        widthLabel->setText(QStringLiteral("Edge size:"));
    } else {
        depthLabel->hide();
        depthEdit->hide();
    }
    int selected = formatCombo->findData(settings.format);
    // A stored format missing from the list falls back to the first entry. The setting is changed
    // along with the selection; otherwise the window would show one format and generate with
    // another.
    if (selected < 0) {
        selected = 0;
        settings.format = formatCombo->itemData(0).toInt();
    }
    formatCombo->setCurrentIndex(selected);
    widthEdit->setText(QString::number(settings.width));
    heightEdit->setText(QString::number(settings.height));
    depthEdit->setText(QString::number(settings.depth));
    entryEdit->setText(Text(settings.entryPoint));
    mipmapCombo->addItem(QStringLiteral("None"), 0);
    mipmapCombo->addItem(QStringLiteral("All"), 1);
    // The indexes follow the order of the two items added above: only code 1 selects "All", and
    // any other value shows as "None".
    mipmapCombo->setCurrentIndex(settings.mipmapCode == 1 ? 1 : 0);
    code->setFocus();
}

void LuTextureGeneratorWindow::UpdateTitle()
{
    if (!frame)
        return;
    frame->setWindowTitle(QStringLiteral("Procedural texture generator: ") +
                          Text(LuStdString(texture->GetName())));
    // The host's list is told as well, so that its entry follows the title when the texture is
    // renamed. Before registration and after the ending steps registeredFrame is null and this is
    // skipped.
    if (ILuApplication *app = getLuApp(); app && registeredFrame)
        app->UpdateWindowEntry(registeredFrame);
}

void LuTextureGeneratorWindow::ReadControls()
{
    // Format and mip map code are not read here, because their change handlers keep settings up to
    // date. The sizes, the code and the entry name have no such handler, so this method must run
    // before settings are used.
    ILuApplication *app = getLuApp();
    const std::u16string name = LuStdString(texture->GetName());
    // Each row ties an edit to its kind of size and to the setting that receives the result, so
    // that all three sizes go through the same reading below.
    struct
    {
        QLineEdit *edit;
        LuTextureSizeFieldType field;
        int *value;
    } sizes[] = {{widthEdit, LU_TEXTURE_SIZE_WIDTH, &settings.width},
                 {heightEdit, LU_TEXTURE_SIZE_HEIGHT, &settings.height},
                 {depthEdit, LU_TEXTURE_SIZE_DEPTH, &settings.depth}};
    // Hidden edits are read like visible ones: a cube map keeps its height and depth.
    for (const auto &size : sizes) {
        LuTextureSizeReading reading = LuReadTextureSize(Text(size.edit->text()), size.field, name);
        *size.value = reading.value;
        // A message means the typed text was not taken as it stood. The edit then shows the
        // replacement text, and the message goes to the host's output if there is an application.
        if (!reading.message.empty()) {
            size.edit->setText(Text(reading.shown));
            // The message is passed as an argument and not as the format, since it may contain the
            // texture's name and a percent sign in it must not be interpreted.
            if (app)
                app->OutputText(u"%s", reading.message.c_str());
        }
    }
    settings.code = code->GetWindowText();
    settings.entryPoint = Text(entryEdit->text().left(10000));
}

void LuTextureGeneratorWindow::OnGenerate()
{
    ReadControls();
    // The settings are stored whether the generation succeeded or not.
    if (auto *module = static_cast<LuTextureGeneratorModule *>(link.GetModule()))
        module->GenerateTexture(settings, false);
    // The module is fetched again rather than kept from above, because DetachModule can clear the
    // link while the generation runs.
    if (auto *module = static_cast<LuTextureGeneratorModule *>(link.GetModule()))
        module->StoreAndNotify();
}

void LuTextureGeneratorWindow::OnCompile()
{
    // All the controls are read, although only the code and the entry name are compiled, because
    // StoreAndNotify below follows a compilation too.
    ReadControls();
    if (auto *module = static_cast<LuTextureGeneratorModule *>(link.GetModule()))
        module->CompileTextureShader(settings.code, settings.entryPoint, false);
    if (auto *module = static_cast<LuTextureGeneratorModule *>(link.GetModule()))
        module->StoreAndNotify();
}

void LuTextureGeneratorWindow::OnFormatChanged(int index)
{
    // A combo box uses -1 for no entry; the last valid format is then kept.
    if (index >= 0)
        settings.format = formatCombo->itemData(index).toInt();
}

void LuTextureGeneratorWindow::OnMipmapChanged(int index)
{
    if (index >= 0)
        settings.mipmapCode = mipmapCombo->itemData(index).toInt();
}

bool LuTextureGeneratorWindow::event(QEvent *event)
{
    LuMessageEvent *message = LuMessageEvent::FromEvent(event);
    // The focus test matters: while a size or the entry name is being edited, a cut or paste
    // command must not act on the code.
    if (message && message->Message() == LU_WM_COMMAND && code && code->hasFocus()) {
        bool handled = true;
        switch (static_cast<int>(message->WParam())) {
        case LU_CMD_UNDO:
            code->undo();
            break;
        case LU_CMD_REDO:
            code->redo();
            break;
        case LU_CMD_CUT:
            code->cut();
            break;
        case LU_CMD_COPY:
            code->copy();
            break;
        case LU_CMD_PASTE:
            code->paste();
            break;
        case LU_CMD_SELECT_ALL:
            code->selectAll();
            break;
        case LU_CMD_DELETE:
            // The selection, or the character after the caret, as the Delete key does.
            code->SendScintilla(QsciScintillaBase::SCI_CLEAR);
            break;
        default:
            handled = false;
            break;
        }
        if (handled) {
            // The result of 1 is set for the sender, and returning true ends Qt's handling. A
            // command not listed above gets neither and goes on to the base class.
            message->SetResult(1);
            return true;
        }
    }
    return QWidget::event(event);
}

void LuTextureGeneratorWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Qt passes a key to this widget only when the focused child did not accept it, so this
        // sees, for example, Enter pressed on a combo box.
        QWidget *focus = focusWidget();
        const bool inField = focus == widthEdit || focus == heightEdit || focus == depthEdit ||
                             focus == entryEdit || focus == code;
        if (!inField)
            ReadControls();
        // Accepting the key keeps it from travelling on to the frame.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool LuTextureGeneratorWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A filter sees the close event before the sub-window acts on it, so the placement can still
    // be read in the ending steps. The event is not held back: the base class returns false and
    // the closing continues.
    if (watched == subWindow && event->type() == QEvent::Close && !ended)
        EndSteps(true);
    return QWidget::eventFilter(watched, event);
}

void LuTextureGeneratorWindow::Activate()
{
    ILuApplication *app = getLuApp();
    QMdiSubWindow *sub = SubWindow();
    if (app && sub) {
        if (auto *area = qobject_cast<QMdiArea *>(app->GetMDIClientWindow()))
            area->setActiveSubWindow(sub);
        // A minimised window stays an icon when it is merely made active, so it is restored as
        // well.
        if (sub->isMinimized())
            sub->showNormal();
    }
    if (code)
        code->setFocus();
}

void LuTextureGeneratorWindow::Refresh(LuNode *)
{
    // The order of the tests counts: the texture's file name may be read only after LiveTexture
    // has confirmed that the texture still exists.
    if (ended || !LiveTexture() || texture->GetFileName().GetLength() == 0)
        return;
    // A texture loaded from a file is no longer a generated one. Giving a texture a file may
    // already have taken the generator's settings off it (a media node drops its plug-in data
    // then): the window of a texture it knew as generated closes all the same.
    LuPlugInData *settingsData = LuFindGeneratorData(texture);
    if (!settingsData && !generated)
        return;
    // This is set before the broadcasts below, so that a close set off by one of their receivers
    // does not ask about settings that are being removed.
    skipPrompt = true;
    if (settingsData) {
        // The first message goes out while the settings are still a child of the texture, the
        // second once they have left it. Deletion comes last because both messages carry the
        // pointer.
        Announce(LU_MSG_NODE_REMOVING, settingsData);
        texture->RemoveChild(settingsData);
        Announce(LU_MSG_NODE_REMOVED, settingsData);
        delete settingsData;
    }
    DestroyFrame();
}

void LuTextureGeneratorWindow::GeneratorDataStored()
{
    // Settings stored after the window opened make the texture a generated one, so a later Refresh
    // closes the window even if the settings are gone by then.
    generated = true;
}

void LuTextureGeneratorWindow::OnNodeRemoved(LuNode *node)
{
    // A removed ancestor takes the texture with it, so it counts like the texture itself. Other
    // nodes leave the window open.
    if (ended || !link.IsEditedNodeOrAncestor(node))
        return;
    skipPrompt = true;
    DestroyFrame();
}

void LuTextureGeneratorWindow::OnNodeRenamed(LuNode *node)
{
    // The title shows only the texture's own name, so renaming an ancestor changes nothing here.
    if (!ended && node == texture)
        UpdateTitle();
}

void LuTextureGeneratorWindow::CloseEditor()
{
    DestroyFrame();
}

bool LuTextureGeneratorWindow::SaveWindowPlacement()
{
    ILuApplication *app = getLuApp();
    ILuRegistryManager *registry = app ? app->GetRegistryManager() : nullptr;
    // The entry is found through the texture node, so nothing can be stored once the texture is
    // gone.
    LuTextureVariable *live = LiveTexture();
    QMdiSubWindow *sub = SubWindow();
    if (!registry || !live || !sub)
        return false;
    LuRegistryBranch *entry = LuEditorEnsureNodeEntry(
        LU_TEXTURE_GENERATOR_SECTION, LU_TEXTURE_GENERATOR_PLACEMENTS, live, nullptr);
    if (!entry)
        return false;
    // The old contents go first, so the entry holds nothing but the new placement. The change is
    // announced once for the emptied entry and again after it is filled; if saving fails in
    // between, the entry stays empty and the result is false.
    entry->DeleteAllChildren();
    Announce(LU_MSG_NODE_UPDATED, entry);
    if (!registry->SaveWindowPlacement(entry, sub))
        return false;
    Announce(LU_MSG_NODE_UPDATED, entry);
    return true;
}

bool LuTextureGeneratorWindow::HighlightErrorLine(const LuGotoShaderLineData *record)
{
    // Only a record for this window's own texture is taken, and only while a module is attached.
    // False tells the caller that nothing was shown.
    if (!record || !link.GetModule() || record->node != texture)
        return false;
    Activate();
    // A negative line marks nothing, but the window has come to the front and the record still
    // counts as handled.
    if (record->line >= 0)
        code->HighlightLine(record->line);
    return true;
}

void LuTextureGeneratorWindow::EndSteps(bool ask)
{
    if (ended)
        return;
    // The flag is set before any other step, so that a call coming back in from one of them, such
    // as a close during the question, returns at once. From here on GetWindowHandle also returns
    // null.
    ended = true;
    ILuApplication *app = getLuApp();
    SaveWindowPlacement();
    // The frame is only the key of its entry here: it may be going down already.
    if (app && registeredFrame)
        app->UnregisterWindow(registeredFrame);
    registeredFrame = nullptr;
    auto *module = static_cast<LuTextureGeneratorModule *>(link.GetModule());
    // The question needs the attached module and a texture that still exists to hold the settings,
    // so it comes before the module is released below.
    if (ask && module && !skipPrompt && LiveTexture())
        module->PromptSaveGeneratorData();
    link.ReleaseModule();
}

void LuTextureGeneratorWindow::DestroyFrame()
{
    // If the steps have already run this call does nothing, but the frame is still taken down
    // below.
    EndSteps(false);
    if (QWidget *ending = frame.data()) {
        ending->hide();
        // The frame owns this window, so deleting it at once would destroy the object whose method
        // is still running. Hiding it first makes it vanish for the user without waiting for the
        // event loop.
        ending->deleteLater();
    }
}
