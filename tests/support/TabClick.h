#pragma once

class QWidget;

namespace forms {
class PageControl;
}

// A click of the mouse on the page's tab, as a person changes the page; fails the test when the
// tab is not there to be clicked.
void clickTab(forms::PageControl &pages, QWidget &page);
