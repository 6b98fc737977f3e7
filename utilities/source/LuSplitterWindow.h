// The splitter widget: paints itself in the button colour, follows drags with a shadow bar and
// tells its parent the final position. Its state and arithmetic live in LuSplitterModel.
#pragma once

#include "LuSplitterModel.h"

#include <QPointer>
#include <QWidget>

class LuSplitterWindow final : public QWidget
{
public:
    LuSplitterWindow(QWidget *parent, bool vertical, int position);
    ~LuSplitterWindow() override;

    LuSplitterModel &Model() { return m_model; }
    // Places the widget at the model's rectangle.
    void ApplyGeometry();
    // The shadow bar while a drag runs, else null.
    QWidget *Shadow() const { return m_shadow; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPoint MouseInParent(QMouseEvent *event) const;
    void DropShadow();

    LuSplitterModel m_model;
    QPointer<QWidget> m_shadow;
};
