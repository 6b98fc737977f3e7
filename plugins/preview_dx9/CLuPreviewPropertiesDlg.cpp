/*
 * Builds the preview's settings page and keeps it in step with the plug-in. The constructor fills
 * the controls from a copy of the settings, then connects them; from there on, clicks and list
 * choices go to the plug-in at once, while the text fields are handed over when they lose focus.
 * For formats, multisampling and stencil values the plug-in has the last word: the dialog reads
 * back what was kept and corrects its controls. Colour and camera are edited in separate windows
 * whose changes return through ColorChanged and OnNodeMessage. OK and Cancel arrive as command
 * messages and only call the plug-in to save or reapply preferences.
 */
#include "CLuPreviewPropertiesDlg.h"

#include "CLuColorPickerDlg.h"
#include "ILuApplication.h"
#include "LuCamera.h"
#include "LuGfxFormat.h"
#include "LuMFCMessages.h"
#include "LuPreviewDx9PlugIn.h"
#include "LuStr.h"
#include "LuUiServices.h"
#include "LuWindowMessage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cstdlib>
#include <utility>

namespace {

// Each item's data holds the entry's value, which is what the lookups here and in ListChanged go
// by, so rows can be reordered without changing what is stored.
void Fill(QComboBox *list, const std::vector<LuPreviewListEntry> &entries, int current)
{
    for (const LuPreviewListEntry &entry : entries)
        list->addItem(QString::fromUtf16(entry.text), entry.value);
    // The first entry is the fallback for a stored value that the table does not have.
    list->setCurrentIndex(0);
    int found = list->findData(current);
    if (found >= 0)
        list->setCurrentIndex(found);
}

} // namespace

// The table is a function-local static, so the returned reference stays good for the rest of the
// run. D3DFMT_D16 comes last, out of numeric order; that affects only the display, since entries
// are found by value.
const std::vector<LuPreviewListEntry> &LuPreviewDepthStencilEntries()
{
    static const std::vector<LuPreviewListEntry> entries = {
        {u"D3DFMT_D16_LOCKABLE", 70},  {u"D3DFMT_D32", 71},    {u"D3DFMT_D15S1", 73},
        {u"D3DFMT_D24S8", 75},         {u"D3DFMT_D24X8", 77},  {u"D3DFMT_D24X4S4", 79},
        {u"D3DFMT_D32F_LOCKABLE", 82}, {u"D3DFMT_D24FS8", 83}, {u"D3DFMT_D16", 80}};
    return entries;
}

const std::vector<LuPreviewListEntry> &LuPreviewBackBufferEntries()
{
    static const std::vector<LuPreviewListEntry> entries = {
        {u"D3DFMT_A8R8G8B8", 21}, {u"D3DFMT_X8R8G8B8", 22}, {u"D3DFMT_R5G6B5", 23},
        {u"D3DFMT_X1R5G5B5", 24}, {u"D3DFMT_A1R5G5B5", 25}, {u"D3DFMT_A2R10G10B10", 35}};
    return entries;
}

const std::vector<LuPreviewListEntry> &LuPreviewMultisampleEntries()
{
    static const std::vector<LuPreviewListEntry> entries = {
        {u"D3DMULTISAMPLE_NONE", 0},        {u"D3DMULTISAMPLE_NONMASKABLE", 1},
        {u"D3DMULTISAMPLE_2_SAMPLES", 2},   {u"D3DMULTISAMPLE_3_SAMPLES", 3},
        {u"D3DMULTISAMPLE_4_SAMPLES", 4},   {u"D3DMULTISAMPLE_5_SAMPLES", 5},
        {u"D3DMULTISAMPLE_6_SAMPLES", 6},   {u"D3DMULTISAMPLE_7_SAMPLES", 7},
        {u"D3DMULTISAMPLE_8_SAMPLES", 8},   {u"D3DMULTISAMPLE_9_SAMPLES", 9},
        {u"D3DMULTISAMPLE_10_SAMPLES", 10}, {u"D3DMULTISAMPLE_11_SAMPLES", 11},
        {u"D3DMULTISAMPLE_12_SAMPLES", 12}, {u"D3DMULTISAMPLE_13_SAMPLES", 13},
        {u"D3DMULTISAMPLE_14_SAMPLES", 14}, {u"D3DMULTISAMPLE_15_SAMPLES", 15},
        {u"D3DMULTISAMPLE_16_SAMPLES", 16}};
    return entries;
}

const std::vector<LuPreviewListEntry> &LuPreviewRefreshRateEntries()
{
    static const std::vector<LuPreviewListEntry> entries = {{u"VSync", 1}, {u"Fastest", 0}};
    return entries;
}

// Builds the warning for a typed value that was replaced. For 20 typed and 15 kept with a 4-bit
// format it says that 20 does not fit the 4 stencil bits of that format, which hold 0 to 15, and
// that 15 is used instead.
std::u16string LuPreviewStencilClearValueMessage(int typed, int kept, int format,
                                                 const std::u16string &formatName)
{
    const int bits = LuPreviewStencilBits(format);
    // n bits hold up to 2^n - 1: 1 bit gives 1, 4 bits give 15. A format without stencil bits is
    // described with the range of 8 bits, 255, and the format's name is then left out of the text.
    const int largest = (1 << (bits > 0 ? bits : 8)) - 1;
    return u"The stencil clear value " + LuIntToUtf16(typed) + u" does not fit " +
           (bits > 0 ? u"the " + LuIntToUtf16(bits) + u" stencil bit" + (bits > 1 ? u"s" : u"") +
                           u" of " + formatName
                     : u"a stencil buffer") +
           u", which hold 0 to " + LuIntToUtf16(largest) + u". " + LuIntToUtf16(kept) +
           u" is used instead.";
}

// Turns commas into semicolons, so "a,b" becomes "a;b". It replaces characters one for one and
// keeps the length, on which IncludePathEdited relies when it puts the caret back.
std::u16string LuPreviewIncludePathText(const std::u16string &typed)
{
    std::u16string text = typed;
    for (char16_t &c : text)
        if (c == u',')
            c = u';';
    return text;
}

// plugIn must not be null and must outlive the dialog: the constructor already calls it, through
// DepthClearClicked and StencilClearClicked. The settings are copied, so later edits change
// m_settings and not the caller's object.
CLuPreviewPropertiesDlg::CLuPreviewPropertiesDlg(LuPreviewDx9PlugIn *plugIn,
                                                 const LuPreviewDx9Settings &settings,
                                                 QWidget *parent)
    : QWidget(parent)
    , m_plugIn(plugIn)
    , m_settings(settings)
{
    setObjectName(QStringLiteral("CLuPreviewPropertiesDlg"));
    m_camera = std::make_unique<LuCamera>();
    // The dialog owns a camera node of its own, loaded from the settings, so that the camera
    // editor has a live object to work on.
    settings.camera.ApplyTo(*m_camera);
    m_camera->SetName(u"Default DirectX preview camera node");

    QGridLayout *layout = new QGridLayout(this);
    int row = 0;
    layout->addWidget(new QLabel(QStringLiteral("HLSL Includes:"), this), row, 0);
    m_includePath = new QLineEdit(QString::fromStdU16String(settings.includePath), this);
    m_includePath->setMaxLength(1024);
    // The three text fields share this dialog as their event filter, which hands over their text
    // on FocusOut.
    m_includePath->installEventFilter(this);
    layout->addWidget(m_includePath, row++, 1, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Back Buffer Format:"), this), row, 0);
    m_backBuffer = new QComboBox(this);
    Fill(m_backBuffer, LuPreviewBackBufferEntries(), settings.backBufferFormat);
    layout->addWidget(m_backBuffer, row++, 1, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Multisample Type:"), this), row, 0);
    m_multisample = new QComboBox(this);
    Fill(m_multisample, LuPreviewMultisampleEntries(), settings.multisampleType);
    layout->addWidget(m_multisample, row++, 1, 1, 2);

    QGroupBox *depthGroup = new QGroupBox(QStringLiteral("Depth / Stencil Buffer"), this);
    QGridLayout *depthLayout = new QGridLayout(depthGroup);
    depthLayout->addWidget(new QLabel(QStringLiteral("Format:"), depthGroup), 0, 0);
    m_depthStencil = new QComboBox(depthGroup);
    Fill(m_depthStencil, LuPreviewDepthStencilEntries(), settings.depthStencilFormat);
    depthLayout->addWidget(m_depthStencil, 0, 1, 1, 3);
    m_depthClear = new QCheckBox(QStringLiteral("Depth Clear"), depthGroup);
    m_depthValueLabel = new QLabel(QStringLiteral("Value:"), depthGroup);
    m_depthValue =
        new QLineEdit(QString::asprintf("%.4f", double(settings.depthClearValue)), depthGroup);
    m_depthValue->installEventFilter(this);
    depthLayout->addWidget(m_depthClear, 1, 0);
    depthLayout->addWidget(m_depthValueLabel, 1, 1);
    depthLayout->addWidget(m_depthValue, 1, 2);
    m_stencilClear = new QCheckBox(QStringLiteral("Stencil Clear"), depthGroup);
    m_stencilValueLabel = new QLabel(QStringLiteral("Value:"), depthGroup);
    m_stencilValue = new QLineEdit(QString::asprintf("%d", settings.stencilClearValue), depthGroup);
    m_stencilValue->installEventFilter(this);
    depthLayout->addWidget(m_stencilClear, 2, 0);
    depthLayout->addWidget(m_stencilValueLabel, 2, 1);
    depthLayout->addWidget(m_stencilValue, 2, 2);
    layout->addWidget(depthGroup, row++, 0, 1, 3);

    QGroupBox *deviceGroup = new QGroupBox(QStringLiteral("Default Device:"), this);
    QGridLayout *deviceLayout = new QGridLayout(deviceGroup);
    m_hal = new QRadioButton(QStringLiteral("HAL"), deviceGroup);
    m_ref = new QRadioButton(QStringLiteral("REF"), deviceGroup);
    deviceLayout->addWidget(m_hal, 0, 0);
    deviceLayout->addWidget(m_ref, 0, 1);
    layout->addWidget(deviceGroup, row, 0, 1, 2);
    m_onDemand = new QCheckBox(QStringLiteral("Enable rendering on \ndemand (HAL)"), this);
    layout->addWidget(m_onDemand, row++, 2);

    m_colorButton = new QPushButton(QStringLiteral("Default Clear Color"), this);
    m_cameraButton = new QPushButton(QStringLiteral("Default Camera Settings"), this);
    m_fontButton = new QPushButton(QStringLiteral("Rendering Error Font"), this);
    layout->addWidget(m_colorButton, row, 0);
    layout->addWidget(m_cameraButton, row, 1);
    layout->addWidget(m_fontButton, row++, 2);
    layout->addWidget(new QLabel(QStringLiteral("Rendering Refresh Rate:"), this), row, 0);
    m_refreshRate = new QComboBox(this);
    // Any stored rate other than 1 is shown as Fastest, the entry with value 0.
    Fill(m_refreshRate, LuPreviewRefreshRateEntries(), settings.refreshRate == 1 ? 1 : 0);
    layout->addWidget(m_refreshRate, row++, 1, 1, 2);

    // Each control is named by its dialog id.
    const std::pair<QWidget *, const char *> ids[] = {
        {m_includePath, "1000"},  {m_backBuffer, "1010"},   {m_multisample, "1016"},
        {m_depthStencil, "1005"}, {m_depthClear, "1009"},   {m_depthValue, "1008"},
        {m_stencilClear, "1012"}, {m_stencilValue, "1011"}, {m_hal, "1002"},
        {m_ref, "1003"},          {m_onDemand, "1015"},     {m_colorButton, "1001"},
        {m_cameraButton, "1006"}, {m_fontButton, "1007"},   {m_refreshRate, "1017"}};
    for (const auto &id : ids)
        id.first->setObjectName(QString::fromLatin1(id.second));

    // Initial state: the checks as stored, then applied as a click would apply them, so the
    // plug-in and the value fields agree with the boxes.
    (settings.halDevice ? m_hal : m_ref)->setChecked(true);
    m_depthClear->setChecked(settings.depthClearEnabled);
    m_stencilClear->setChecked(settings.stencilClearEnabled);
    m_onDemand->setChecked(settings.renderingPause);
    DepthClearClicked();
    StencilClearClicked();
    // Unpacks the colour from the lowest byte up: 0x00336699 gives 0x99 / 255 = 0.6, then 0.4, 0.2
    // and 0. ColorChanged packs in the same order, so the two must be changed together.
    for (int i = 0; i < 4; ++i)
        m_clearColor[i] = float((settings.defaultClearColor >> (8 * i)) & 0xFF) / 255.0f;

    // The connections come after the initial state is set. They use textEdited, clicked and
    // activated, which Qt raises for the user's actions and not for setText, setChecked or
    // setCurrentIndex, so the dialog can correct its own controls without calling itself again.
    QObject::connect(m_includePath, &QLineEdit::textEdited, this, [this] { IncludePathEdited(); });
    QObject::connect(m_hal, &QRadioButton::clicked, this,
                     [this] { m_plugIn->SetStartingDeviceType(true); });
    QObject::connect(m_ref, &QRadioButton::clicked, this,
                     [this] { m_plugIn->SetStartingDeviceType(false); });
    QObject::connect(m_depthClear, &QCheckBox::clicked, this, [this] { DepthClearClicked(); });
    QObject::connect(m_stencilClear, &QCheckBox::clicked, this, [this] { StencilClearClicked(); });
    QObject::connect(m_depthStencil, QOverload<int>::of(&QComboBox::activated), this,
                     [this](int) { DepthStencilChanged(); });
    QObject::connect(m_backBuffer, QOverload<int>::of(&QComboBox::activated), this,
                     [this](int) { ListChanged(m_backBuffer); });
    QObject::connect(m_multisample, QOverload<int>::of(&QComboBox::activated), this,
                     [this](int) { ListChanged(m_multisample); });
    QObject::connect(m_refreshRate, QOverload<int>::of(&QComboBox::activated), this, [this](int) {
        if (m_refreshRate->currentIndex() >= 0) {
            m_settings.refreshRate = m_refreshRate->currentData().toInt();
            m_plugIn->SetRefreshRate(m_settings.refreshRate);
        }
    });
    QObject::connect(m_onDemand, &QCheckBox::clicked, this,
                     [this](bool checked) { m_plugIn->SetRenderingPause(checked); });
    QObject::connect(m_colorButton, &QPushButton::clicked, this, [this] { OpenColorPicker(); });
    QObject::connect(m_cameraButton, &QPushButton::clicked, this, [this] { OpenCameraEditor(); });
    QObject::connect(m_fontButton, &QPushButton::clicked, this, [this] { ChooseFont(); });
}

// This body runs before the members are destroyed. The picker was given m_clearColor and the
// editor was given m_camera, so the picker is deleted and the editor asked to close while both
// still exist.
CLuPreviewPropertiesDlg::~CLuPreviewPropertiesDlg()
{
    if (m_colorPicker)
        delete m_colorPicker.data();
    if (m_cameraEditor)
        m_cameraEditor->close();
}

void CLuPreviewPropertiesDlg::DepthClearClicked()
{
    bool on = m_depthClear->isChecked();
    m_depthValue->setEnabled(on);
    m_depthValueLabel->setEnabled(on);
    m_plugIn->SetDepthClearEnabled(on);
}

void CLuPreviewPropertiesDlg::StencilClearClicked()
{
    // The plug-in may answer with another state than the one asked for. The box and the value
    // field follow its answer, so a refused tick disappears again.
    bool on = m_plugIn->SetStencilClearEnabled(m_stencilClear->isChecked());
    if (on != m_stencilClear->isChecked())
        m_stencilClear->setChecked(on);
    m_stencilValue->setEnabled(on);
    m_stencilValueLabel->setEnabled(on);
}

void CLuPreviewPropertiesDlg::IncludePathEdited()
{
    if (m_updatingPath)
        return;
    std::u16string typed = m_includePath->text().toStdU16String();
    std::u16string text = LuPreviewIncludePathText(typed);
    // Without a comma there is nothing to replace, and leaving early spares the field a setText,
    // which would clear its undo history and move the caret.
    if (text == typed)
        return;
    m_updatingPath = true;
    // setText puts the caret at the end, so its place is taken first and restored after. It still
    // fits, since the text's length has not changed.
    int caret = m_includePath->cursorPosition();
    m_includePath->setText(QString::fromStdU16String(text));
    m_includePath->setCursorPosition(caret);
    m_updatingPath = false;
}

// Hands a typed value to the plug-in and stores what it kept. A value kept as typed passes
// silently; otherwise the field is corrected and a warning names both numbers.
void CLuPreviewPropertiesDlg::StencilValueTyped(int value)
{
    const int kept = m_plugIn->SetStencilClearValue(value);
    m_settings.stencilClearValue = kept;
    if (kept == value)
        return;
    // The field is corrected before the message box opens, so if it loses focus again the filter
    // reads the kept value, which raises no second warning.
    ShowStencilValue();
    const int format = m_plugIn->GetDepthStencilFormat();
    LuGetUiServices()->MessageBox(
        LuPreviewStencilClearValueMessage(value, kept, format,
                                          m_depthStencil->currentText().toStdU16String()),
        u"Lumora", LU_MB_OK | LU_MB_ICONWARNING);
}

void CLuPreviewPropertiesDlg::ShowStencilValue()
{
    m_stencilValue->setText(QString::number(m_settings.stencilClearValue));
}

// ListChanged must run first: it gives the plug-in the new format, which can limit the stencil
// value, and puts the list back if another format was kept. The steps after it read both results.
void CLuPreviewPropertiesDlg::DepthStencilChanged()
{
    ListChanged(m_depthStencil);
    // A value the new format's stencil bits cannot hold was limited.
    if (m_plugIn->GetStencilClearValue() != m_settings.stencilClearValue) {
        m_settings.stencilClearValue = m_plugIn->GetStencilClearValue();
        ShowStencilValue();
    }
    // currentData is the format after any correction by ListChanged, not necessarily the one the
    // user picked. For D3DFMT_D16, which has no stencil bits, the box and its value field are
    // greyed out.
    bool stencil =
        LuGfxDoesFormatHaveStencilBuffer(uint32_t(m_depthStencil->currentData().toInt()));
    m_stencilClear->setEnabled(stencil);
    m_stencilValue->setEnabled(stencil && m_stencilClear->isChecked());
    m_settings.stencilClearEnabled = stencil;
}

// Sends the chosen value to the setter that belongs to the list and reads it back. A list that is
// none of the three leaves kept equal to value, so nothing is sent or corrected.
void CLuPreviewPropertiesDlg::ListChanged(QComboBox *list)
{
    int value = list->currentData().toInt();
    int kept = value;
    if (list == m_depthStencil) {
        m_plugIn->SetDepthStencilFormat(value);
        kept = m_plugIn->GetDepthStencilFormat();
    } else if (list == m_backBuffer) {
        m_plugIn->SetBackBufferFormat(value);
        kept = m_plugIn->GetBackBufferFormat();
    } else if (list == m_multisample) {
        m_plugIn->SetMultisampleType(value);
        kept = m_plugIn->GetMultisampleType();
    }
    // The plug-in keeps what the device accepted.
    if (kept != value) {
        // If the kept value has no entry, findData gives -1 and the selection stays as it is.
        int index = list->findData(kept);
        if (index >= 0)
            list->setCurrentIndex(index);
    }
}

void CLuPreviewPropertiesDlg::OpenColorPicker()
{
    // One picker at a time: a second click brings the open one to the front. A second picker would
    // work on the same m_clearColor.
    if (m_colorPicker) {
        m_colorPicker->raise();
        m_colorPicker->activateWindow();
        return;
    }
    CLuColorPickerDlg *picker = new CLuColorPickerDlg;
    // Create gets the m_clearColor array itself, and ColorChanged reads the colour from that
    // array, as the message carries only the picker's pointer. The array must therefore live as
    // long as the picker.
    if (!picker->Create(this, u"Default Clear Color", m_clearColor, nullptr, nullptr, nullptr,
                        false, 0)) {
        delete picker;
        return;
    }
    picker->show();
    m_colorPicker = picker;
}

void CLuPreviewPropertiesDlg::ColorChanged(QWidget *picker)
{
    // Messages from a picker other than the current one, such as one already closed, are ignored.
    if (!m_colorPicker || picker != m_colorPicker.data())
        return;
    uint32_t packed = 0;
    // Each channel is scaled and cut, not rounded: 0.5 * 255 = 127.5 becomes 127. Element 0 goes
    // into the lowest byte.
    for (int i = 0; i < 4; ++i)
        packed |= (uint32_t(m_clearColor[i] * 255.0f) & 0xFF) << (8 * i);
    m_settings.defaultClearColor = packed;
    m_plugIn->SetDefaultClearColor(packed);
}

void CLuPreviewPropertiesDlg::OpenCameraEditor()
{
    // The node is lent to the editor and stays owned by the dialog. Its changes come back through
    // OnNodeMessage.
    if (ILuApplication *app = getLuApp())
        m_cameraEditor = app->OpenEditor(m_camera.get(), nullptr);
}

void CLuPreviewPropertiesDlg::ChooseFont()
{
    // The dialog shows the height in points of the screen and gives it back as the same pixel
    // height, and offers the text's colour.
    LuFontChoice choice;
    choice.faceName = m_settings.font.faceName;
    choice.height = m_settings.font.height;
    choice.italic = m_settings.font.italic != 0;
    choice.weight = m_settings.font.weight;
    choice.withColor = true;
    choice.color = m_settings.fontColor;
    // A cancelled dialog returns here, before m_settings or the plug-in has been touched.
    if (!LuGetUiServices()->ChooseFont(choice))
        return;
    m_settings.font.faceName = choice.faceName;
    m_settings.font.height = choice.height;
    // The weight is reduced to normal or bold: 500 becomes 400, while 600 and above become 700.
    m_settings.font.weight = choice.weight >= 600 ? 700 : 400;
    m_settings.font.italic = choice.italic ? 1 : 0;
    // Only the three colour bytes are kept; the top byte is cleared.
    m_settings.fontColor = choice.color & 0xFFFFFF;
    m_plugIn->SetFont(m_settings.font, m_settings.fontColor);
}

// Passes the camera on only when the message is about the dialog's own node; messages for other
// nodes are answered with 1 as well but change nothing.
int CLuPreviewPropertiesDlg::OnNodeMessage(int, LuNode *node)
{
    if (node == m_camera.get())
        m_plugIn->SetCamera(*m_camera);
    return 1;
}

// Text is handed over when a field loses focus and not at each keystroke, so half-typed numbers
// never reach the plug-in or raise the stencil warning.
bool CLuPreviewPropertiesDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == m_includePath) {
            // The cut at 1024 matches the maximum length set on the field.
            m_plugIn->SetIncludePath(m_includePath->text().left(1024).toStdU16String());
        } else if (watched == m_depthValue) {
            // Read as atof reads: the number at the start, letters after it ignored.
            std::string text = m_depthValue->text().toStdString();
            m_plugIn->SetDepthClearValue(float(LuStrToDoubleA(text.c_str(), nullptr)));
        } else if (watched == m_stencilValue) {
            std::string text = m_stencilValue->text().toStdString();
            StencilValueTyped(int(LuStrToLongA(text.c_str(), nullptr, 10)));
        }
    }
    // The base filter returns false, so the field still gets its own FocusOut and can finish its
    // editing state.
    return QWidget::eventFilter(watched, event);
}

// Controls hand over their values as they are used, so OK and Cancel collect nothing here. A
// message of another kind is consumed with its result left unset, and ordinary Qt events go to
// QWidget.
bool CLuPreviewPropertiesDlg::event(QEvent *event)
{
    if (LuMessageEvent *message = LuMessageEvent::FromEvent(event)) {
        if (message->Message() == LU_WM_COMMAND && message->WParam() == LU_IDOK) {
            m_plugIn->SavePreferences();
            message->SetResult(1);
        } else if (message->Message() == LU_WM_COMMAND && message->WParam() == LU_IDCANCEL) {
            m_plugIn->ApplyPreferences();
            message->SetResult(1);
        } else if (message->Message() == LU_WIN_MSG_COLOR_CHANGED) {
            ColorChanged(reinterpret_cast<QWidget *>(message->WParam()));
            message->SetResult(1);
        }
        return true;
    }
    return QWidget::event(event);
}
