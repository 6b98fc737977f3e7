// The Direct3D viewer's page in the preferences sheet: device formats, clear values, the default
// device, rendering on demand, the refresh rate, the HLSL include path, the default clear colour,
// the start-up camera and the overlay font. Every change goes to the plug-in at once (and from
// there to an open preview); the sheet's OK saves the preferences, Cancel restores the stored
// ones.
#pragma once

#include "LuPreviewDx9Settings.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

class LuCamera;
class LuNode;
class LuPreviewDx9PlugIn;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// One entry of the page's lists: the text shown and the Direct3D value behind it.
struct LuPreviewListEntry
{
    const char16_t *text;
    int value;
};
const std::vector<LuPreviewListEntry> &LuPreviewDepthStencilEntries();
const std::vector<LuPreviewListEntry> &LuPreviewBackBufferEntries();
const std::vector<LuPreviewListEntry> &LuPreviewMultisampleEntries();
const std::vector<LuPreviewListEntry> &LuPreviewRefreshRateEntries();
// What the page says when a typed stencil clear value does not fit the depth-stencil format
// (its stencil bits, or 8 bits for a format without stencil) and the value kept instead.
std::u16string LuPreviewStencilClearValueMessage(int typed, int kept, int format,
                                                 const std::u16string &formatName);
// The include path as typed with every ',' made a ';' (the path's separator).
std::u16string LuPreviewIncludePathText(const std::u16string &typed);

class CLuPreviewPropertiesDlg final : public QWidget
{
public:
    CLuPreviewPropertiesDlg(LuPreviewDx9PlugIn *plugIn, const LuPreviewDx9Settings &settings,
                            QWidget *parent);
    ~CLuPreviewPropertiesDlg() override;

    // Node messages 1 and 6 for a camera: the page's camera copy changed in its editor. Always 1.
    int OnNodeMessage(int message, LuNode *node);
    LuCamera *GetCamera() const { return m_camera.get(); }

    // The controls, by their ids' meaning (for the tests).
    QLineEdit *IncludePath() const { return m_includePath; }
    QComboBox *BackBufferList() const { return m_backBuffer; }
    QComboBox *MultisampleList() const { return m_multisample; }
    QComboBox *DepthStencilList() const { return m_depthStencil; }
    QCheckBox *DepthClear() const { return m_depthClear; }
    QLineEdit *DepthValue() const { return m_depthValue; }
    QCheckBox *StencilClear() const { return m_stencilClear; }
    QLineEdit *StencilValue() const { return m_stencilValue; }
    QRadioButton *HalButton() const { return m_hal; }
    QRadioButton *RefButton() const { return m_ref; }
    QCheckBox *OnDemand() const { return m_onDemand; }
    QComboBox *RefreshRateList() const { return m_refreshRate; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void DepthClearClicked();
    void StencilClearClicked();
    void IncludePathEdited();
    void DepthStencilChanged();
    // A value typed into the stencil field goes to the plug-in, which limits it to the format;
    // a value it had to change is shown as kept, with a message.
    void StencilValueTyped(int value);
    void ShowStencilValue();
    void ListChanged(QComboBox *list);
    void OpenColorPicker();
    void OpenCameraEditor();
    void ChooseFont();
    void ColorChanged(QWidget *picker);

    LuPreviewDx9PlugIn *m_plugIn;
    LuPreviewDx9Settings m_settings;
    float m_clearColor[4] = {0, 0, 0, 0};
    std::unique_ptr<LuCamera> m_camera;
    QPointer<QWidget> m_colorPicker;
    QPointer<QWidget> m_cameraEditor;
    bool m_updatingPath = false;

    QLineEdit *m_includePath = nullptr;    // 1000
    QComboBox *m_backBuffer = nullptr;     // 1010
    QComboBox *m_multisample = nullptr;    // 1016
    QComboBox *m_depthStencil = nullptr;   // 1005
    QCheckBox *m_depthClear = nullptr;     // 1009
    QLabel *m_depthValueLabel = nullptr;   // 1013
    QLineEdit *m_depthValue = nullptr;     // 1008
    QCheckBox *m_stencilClear = nullptr;   // 1012
    QLabel *m_stencilValueLabel = nullptr; // 1014
    QLineEdit *m_stencilValue = nullptr;   // 1011
    QRadioButton *m_hal = nullptr;         // 1002
    QRadioButton *m_ref = nullptr;         // 1003
    QCheckBox *m_onDemand = nullptr;       // 1015
    QPushButton *m_colorButton = nullptr;  // 1001
    QPushButton *m_cameraButton = nullptr; // 1006
    QPushButton *m_fontButton = nullptr;   // 1007
    QComboBox *m_refreshRate = nullptr;    // 1017
};
