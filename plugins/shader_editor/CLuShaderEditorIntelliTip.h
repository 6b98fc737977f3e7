// The function tip window of the HLSL and GLSL editors: a small yellow box below the caret
// showing the called function's name and parameter list, with the parameter being typed in
// bold (or the name in bold while the caret stands on it). It never takes the focus.
#pragma once

#include <QFont>
#include <QStringList>
#include <QWidget>

class CLuShaderEditorIntelliTip final : public QWidget
{
    Q_OBJECT
    // What the window shows, for tools that look at it.
    Q_PROPERTY(QString text READ Text)
    Q_PROPERTY(int highlight READ GetHighlight)

public:
    explicit CLuShaderEditorIntelliTip(QWidget *owner);
    ~CLuShaderEditorIntelliTip() override;

    void SetTip(const QString &title, const QStringList &parameters);
    // The screen point the window's top-left corner goes to.
    void SetPosition(const QPoint &globalPoint);
    // 1-based parameter in bold; 0: the title in bold.
    void SetHighlight(int index);
    void Show();
    void Hide();

    // The text as it is laid out: title(parameter, parameter).
    QString Text() const;
    int GetHighlight() const { return highlight; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void Layout();

    QFont regular;
    QFont bold;
    QString title;
    QStringList parameters;
    int highlight = 0;
    QPoint position;
};
