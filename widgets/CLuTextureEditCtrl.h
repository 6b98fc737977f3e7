// The picture and file choice of a texture variable: a preview of the texture (drawn by the
// graphics utility library), its file name, a "Browse..." button that picks another file
// through the UI services, and the texture origin. A change the user makes is recorded as an
// undo step (and marks the workspace modified), written into the variable and announced as
// value changed with the given sender. When the control's size
// changes (a picture of another shape) it tells its parent with LU_WIN_MSG_CHILD_RESIZED
// (9134); asked for its limits (LU_MFC_WM_GETMINMAXINFO) it answers its smallest useful size.
#pragma once

#include "ILuPlugIn.h"

#include <QWidget>

class LuTextureVariable;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CLuTextureEditCtrl : public QWidget
{
public:
    // The preview's box; pictures keep their proportions inside it.
    static constexpr int kPreviewSize = 128;

    CLuTextureEditCtrl();
    ~CLuTextureEditCtrl() override;

    // parent: where the control lives; texture: the variable shown (not owned); sender: the
    // plug-in id the broadcasts carry (null: none). False for a null parent or texture, or a
    // second creation.
    bool Create(QWidget *parent, LuTextureVariable *texture, const LuPlugInID *sender);
    // Shows the variable's file name and picture again; redraw: the picture is made again
    // from the texture (otherwise only when the file name changed).
    void UpdateTexture(bool redraw);
    // Shows the variable's origin again.
    void UpdateOrigin();

    LuTextureVariable *GetTexture() const { return m_texture; }
    QLabel *Preview() const { return m_preview; }
    QLineEdit *FileField() const { return m_file; }
    QPushButton *BrowseButton() const { return m_browse; }
    QComboBox *OriginBox() const { return m_origin; }

    // Picks a file through the UI services and gives it to the texture; false when the user
    // cancels or nothing changed.
    bool Browse();

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Called before the user's change reaches the variable.
    void RecordChange();
    void Announce();
    void LayoutChildren();
    void Resized(const QSize &before);

    LuTextureVariable *m_texture = nullptr;
    LuPlugInID m_sender{};
    bool m_hasSender = false;
    QLabel *m_preview = nullptr;
    QLabel *m_info = nullptr;
    QLineEdit *m_file = nullptr;
    QPushButton *m_browse = nullptr;
    QLabel *m_originLabel = nullptr;
    QComboBox *m_origin = nullptr;
    QString m_shownFile;
};
