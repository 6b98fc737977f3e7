/*
 * Builds the About box wholly in its constructor: the widgets, then the nested layouts, then the
 * size, and last the position, which depends on that size.
 */
#include "CLuAboutDialog.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

CLuAboutDialog::CLuAboutDialog(QWidget *parent, const QIcon *icon)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("CLuAboutDialog"));
    setWindowTitle(QStringLiteral("About Lumora"));
    QLabel *picture = new QLabel(this);
    // Without an icon the label stays empty but keeps its place in the layout.
    if (icon)
        picture->setPixmap(icon->pixmap(32, 32));
    QLabel *version = new QLabel(VersionText(), this);
    version->setObjectName(QStringLiteral("1003"));
    QLabel *maker =
        new QLabel(QStringLiteral("Korvan Lumora, an IDE for real-time shader effects"), this);
    QDialogButtonBox *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    QVBoxLayout *texts = new QVBoxLayout;
    texts->addWidget(version);
    texts->addWidget(maker);
    QHBoxLayout *top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addSpacing(12);
    top->addLayout(texts, 1);
    QVBoxLayout *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    // The size hint counts the widgets only once the layouts are filled, and the centring below
    // needs the final size.
    setFixedSize(sizeHint());

    // Centred on the desktop, not on the main window.
    if (QScreen *screen =
            parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen()) {
        // With an available area of 1920 by 1040 at the origin and a 300 by 120 box, the centres
        // (959, 519) and (149, 59) give the top left corner (810, 460).
        QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
}

QString CLuAboutDialog::VersionText()
{
    return QStringLiteral("Lumora Version 1.6");
}
