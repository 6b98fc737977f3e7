/*
 * Names a dock pane after its id and runs the close handler before the base class handles the
 * close.
 */
#include "CLuDockPane.h"

#include <QCloseEvent>

CLuDockPane::CLuDockPane(int id, QWidget *parent)
    : QDockWidget(parent)
    , paneID(id)
{
    // QMainWindow matches docks by object name when it saves and restores a layout, so ids must
    // stay stable.
    setObjectName(QStringLiteral("pane_%1").arg(id));
    setAllowedAreas(Qt::AllDockWidgetAreas);
}

void CLuDockPane::closeEvent(QCloseEvent *event)
{
    if (closeHandler)
        closeHandler(this);
    QDockWidget::closeEvent(event);
}
