// The OpenGL viewer's view: the widget (a device target: compatibility profile, depth and
// stencil) whose context the viewer draws with. It hands paints, sizes, mouse, keys and numbered messages to
// its window object; all the viewer's logic stays there.
#pragma once

#include "LuDx9WidgetTarget.h"

#include <QTimer>

class LuPreviewGLQtWindow;

class CLuPreviewGLView final : public LuDx9WidgetTarget
{
public:
    CLuPreviewGLView(LuPreviewGLQtWindow *window, QWidget *parent);
    // Releases the viewer's GL objects while the context still exists.
    ~CLuPreviewGLView() override;

    // The window object is going first: the view no longer reports to it.
    void Detach() { m_window = nullptr; }
    // Shows the error text over the view (no usable OpenGL) for this paint.
    void PaintErrorText();

protected:
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;
    void PaintOverFrame(QPainter &painter) override;

private:
    LuPreviewGLQtWindow *m_window;
    bool m_errorText = false;
    // Restarted by every size change; when it fires the interactive resize has ended.
    QTimer m_sizeEnd;
};
