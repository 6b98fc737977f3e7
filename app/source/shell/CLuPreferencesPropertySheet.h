// The modal preferences sheet: the General page first, then one page for every plug-in that
// offers one, in the plug-in manager's order, titled with the plug-in's name. OK asks every page
// to apply (a page may keep the sheet open once); Cancel tells every page. The sheet remembers
// the page that was active when it closed.
#pragma once

#include "CLuGeneralPropertyPage.h"

#include <QDialog>
#include <vector>

class CLuPlugInManager;
class CLuPropertyPage;
class ILuApplication;
class QDialogButtonBox;
class QTabWidget;

class CLuPreferencesPropertySheet final : public QDialog
{
    Q_OBJECT

public:
    explicit CLuPreferencesPropertySheet(QWidget *parent);

    // Adds the pages; always 1.
    int Build(const char16_t *title, CLuPlugInManager *plugInManager, ILuApplication *application,
              CLuGeneralPropertyPage::ApplyFunction applyGeneral);
    void SetActivePageIndex(int index);
    // The page active when the sheet closed (the current page while it is open).
    int GetActivePageIndex() const;

    QTabWidget *GetTabs() const { return tabs; }
    QWidget *GetOkButton() const;
    CLuGeneralPropertyPage *GetGeneralPage() const { return general; }
    const std::vector<CLuPropertyPage *> &GetPages() const { return pages; }

    void accept() override;
    void reject() override;

private:
    void AddPage(CLuPropertyPage *page, const QString &title);

    QTabWidget *tabs;
    QDialogButtonBox *buttons;
    CLuGeneralPropertyPage *general = nullptr;
    std::vector<CLuPropertyPage *> pages;
    int activePage = 0;
};
