/*
 * Pairs a tab bar with a stacked widget to form a page control. Around every tab change the
 * program makes, m_changingByProgram is set, so tabChanged only shows the page. A change by the
 * user first goes through OnChanging, which may refuse it, and then raises OnChange. Pages are
 * looked up by widget, and an unknown or null page is ignored.
 */
#include "platform/forms/PageControl.h"

#include "platform/forms/ExceptionRouting.h"

#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace forms {

PageControl::PageControl(QWidget *parent)
    : QWidget(parent), m_tabs(new QTabBar(this)), m_pages(new QStackedWidget(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tabs);
    layout->addWidget(m_pages, 1);
    m_tabs->setDrawBase(true);
    m_tabs->setExpanding(false);
    connect(m_tabs, &QTabBar::currentChanged, this, &PageControl::tabChanged);
}

int PageControl::addPage(QWidget *page, const QString &caption)
{
    // Inserting the first tab makes the bar emit currentChanged; the flag keeps that from reaching
    // OnChanging.
    m_changingByProgram = true;
    const int index = m_pages->addWidget(page);
    m_tabs->insertTab(index, caption);
    m_changingByProgram = false;
    return index;
}

int PageControl::PageCount() const
{
    return m_pages->count();
}

QWidget *PageControl::Pages(int index) const
{
    return m_pages->widget(index);
}

int PageControl::indexOf(QWidget *page) const
{
    return page ? m_pages->indexOf(page) : -1;
}

QWidget *PageControl::ActivePage() const
{
    return m_pages->currentWidget();
}

int PageControl::ActivePageIndex() const
{
    return m_pages->currentIndex();
}

void PageControl::setActivePage(QWidget *page)
{
    const int index = indexOf(page);
    if (index < 0 || !m_tabs->isTabVisible(index))
        return;
    m_changingByProgram = true;
    m_tabs->setCurrentIndex(index);
    m_changingByProgram = false;
}

bool PageControl::TabVisible(QWidget *page) const
{
    const int index = indexOf(page);
    return index >= 0 && m_tabs->isTabVisible(index);
}

void PageControl::setTabVisible(QWidget *page, bool visible)
{
    const int index = indexOf(page);
    if (index < 0)
        return;
    m_changingByProgram = true;
    // If hiding the tab moves the bar's current tab, the flag treats that move as a change by the
    // program.
    m_tabs->setTabVisible(index, visible);
    m_changingByProgram = false;
}

void PageControl::tabChanged(int index)
{
    if (m_changingByProgram) {
        showPage(index);
        return;
    }
    bool allowed = false;
    // allowed becomes true only inside the guarded call, so handlers see true and refuse by
    // clearing it.
    guarded(this, [&] {
        allowed = true;
        emit OnChanging(allowed);
    });
    if (!allowed) {
        // Blocking the bar's signals puts it back on the shown page without entering tabChanged
        // again.
        const QSignalBlocker quiet(m_tabs);
        m_tabs->setCurrentIndex(m_pages->currentIndex());
        return;
    }
    showPage(index);
    guarded(this, [this] { emit OnChange(); });
}

void PageControl::showPage(int index)
{
    m_pages->setCurrentIndex(index);
}

} // namespace forms
