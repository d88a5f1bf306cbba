#pragma once

#include <QWidget>

class QStackedWidget;
class QTabBar;

namespace forms {

// Pages behind tabs, in the order they were added. A page's tab can be hidden and shown again
// without changing the pages' order or indexes. A change by the user (click, mnemonic, Ctrl+Tab)
// asks OnChanging first, which may refuse it, and reports OnChange after it; a change by the
// program (setActivePage, hiding the active page's tab) reports neither.
class PageControl : public QWidget
{
    Q_OBJECT
public:
    explicit PageControl(QWidget *parent = nullptr);

    // The control takes the page as its child; returns its index.
    int addPage(QWidget *page, const QString &caption);
    int PageCount() const;
    QWidget *Pages(int index) const;
    int indexOf(QWidget *page) const;

    QWidget *ActivePage() const;
    int ActivePageIndex() const;
    // A page with a hidden tab is not shown.
    void setActivePage(QWidget *page);

    bool TabVisible(QWidget *page) const;
    // Hiding the active page's tab shows the next page with a visible tab (else the previous).
    void setTabVisible(QWidget *page, bool visible);

    QTabBar *tabBar() const { return m_tabs; }

signals:
    void OnChanging(bool &AllowChange);
    void OnChange();

private:
    void tabChanged(int index);
    void showPage(int index);

    QTabBar *m_tabs;
    QStackedWidget *m_pages;
    bool m_changingByProgram = false;
};

} // namespace forms
