/*
 * Gathers property pages in tabs and carries the user's answer to them. Build fills the sheet, and
 * AddPage puts a page both in the tab widget, which shows it, and in pages, the list that accept
 * and reject walk in tab order. activePage holds the wanted tab until the sheet is visible and the
 * last current one after it closes.
 */
#include "CLuPreferencesPropertySheet.h"

#include "CLuPlugInManager.h"
#include "CLuPlugInPropertyPage.h"
#include "ILuApplication.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

CLuPreferencesPropertySheet::CLuPreferencesPropertySheet(QWidget *parent)
    : QDialog(parent)
    , tabs(new QTabWidget(this))
    , buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
{
    setObjectName(QStringLiteral("CLuPreferencesPropertySheet"));
    // No Apply button: OK applies.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    QVBoxLayout *layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(buttons);
    // The sheet grows with its largest page and never below what it needs.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
}

QWidget *CLuPreferencesPropertySheet::GetOkButton() const
{
    return buttons->button(QDialogButtonBox::Ok);
}

void CLuPreferencesPropertySheet::AddPage(CLuPropertyPage *page, const QString &title)
{
    page->SetOkButton(GetOkButton());
    tabs->addTab(page, title);
    pages.push_back(page);
}

int CLuPreferencesPropertySheet::Build(const char16_t *title, CLuPlugInManager *plugInManager,
                                       ILuApplication *application,
                                       CLuGeneralPropertyPage::ApplyFunction applyGeneral)
{
    setWindowTitle(QString::fromUtf16(title));
    if (application)
        if (const QIcon *icon = application->GetIcon(0, 0))
            setWindowIcon(*icon);
    general = new CLuGeneralPropertyPage(application, std::move(applyGeneral));
    AddPage(general, QStringLiteral("General"));
    if (plugInManager) {
        // A copy: a plug-in's page may not change the list it came from.
        CLuPlugInList master = plugInManager->GetMasterList();
        for (CLuPlugInData *record : master) {
            // Records skipped here get no tab, so a tab index is not a position in the master
            // list.
            if (!record->plugIn || !record->plugIn->HasPropertyDlg())
                continue;
            AddPage(new CLuPlugInPropertyPage(record->plugIn),
                    QString::fromUtf16(record->info.name));
        }
    }
    // An index set before the pages existed could only be stored; now that the tabs are there it
    // can be shown.
    SetActivePageIndex(activePage);
    return 1;
}

void CLuPreferencesPropertySheet::SetActivePageIndex(int index)
{
    // Stored even when there is no such tab yet, so that Build can apply it later.
    activePage = index;
    if (index >= 0 && index < tabs->count())
        tabs->setCurrentIndex(index);
}

int CLuPreferencesPropertySheet::GetActivePageIndex() const
{
    return isVisible() ? tabs->currentIndex() : activePage;
}

void CLuPreferencesPropertySheet::accept()
{
    // The first refusal ends the loop: pages before it have already applied and are asked again at
    // the next OK, so OnApply must stand repeated calls.
    for (CLuPropertyPage *page : pages)
        if (!page->OnApply())
            return;
    // Read while the sheet is still open, because GetActivePageIndex answers from activePage once
    // it is hidden.
    activePage = tabs->currentIndex();
    QDialog::accept();
}

// QDialog also comes here for Escape and the title bar's close button, so the pages hear of those
// as a cancel too.
void CLuPreferencesPropertySheet::reject()
{
    for (CLuPropertyPage *page : pages)
        page->OnCancel();
    activePage = tabs->currentIndex();
    QDialog::reject();
}
