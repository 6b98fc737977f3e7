// The external file editor's preferences page: the program for textures and the program for
// models, each typed or browsed for. The host sends the page OK (LU_WM_COMMAND with LU_IDOK)
// when the user accepts the preferences; then both are stored. Cancel stores nothing.
#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

class CLuExternalFileEditorDlg : public QWidget
{
public:
    explicit CLuExternalFileEditorDlg(QWidget *parent);
    ~CLuExternalFileEditorDlg() override;

    QLineEdit *TexturesEdit() const { return textures; }
    QLineEdit *ModelsEdit() const { return models; }
    // Writes both paths (at most 2047 characters each).
    void Store();

protected:
    bool event(QEvent *event) override;

private:
    void Browse(QLineEdit *edit, const char16_t *caption);

    QLineEdit *textures = nullptr;
    QLineEdit *models = nullptr;
};
