#include "platform/forms/Memo.h"

#include <QKeyEvent>
#include <QTextCursor>
#include <QTextDocument>

namespace forms {

Memo::Memo(QWidget *parent) : WinControl<Memo, QPlainTextEdit>(parent)
{
    resize(185, 89);
    setWantTabs(false);
    connect(this, &QPlainTextEdit::textChanged, this, &Memo::runChange);
}

bool Memo::Modified() const
{
    return document()->isModified();
}

void Memo::setModified(bool modified)
{
    document()->setModified(modified);
}

int Memo::length() const
{
    return document()->characterCount() - 1; // without the closing paragraph separator
}

template <typename Input> void Memo::limited(Input input)
{
    const int before = length();
    input();
    const int after = length();
    if (m_maxLength == 0 || after <= before || after <= m_maxLength)
        return;
    // The input ends at the cursor: what goes beyond the limit is cut from its end.
    QTextCursor cursor = textCursor();
    cursor.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor,
                        qMin(after - before, after - m_maxLength));
    cursor.removeSelectedText();
    setTextCursor(cursor);
}

void Memo::keyPressEvent(QKeyEvent *event)
{
    // Tab comes here when no other control takes the focus: it stays a focus key all the same.
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (tab && !WantTabs() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        event->ignore();
        return;
    }
    limited([&] { WinControl::keyPressEvent(event); });
}

void Memo::inputMethodEvent(QInputMethodEvent *event)
{
    limited([&] { WinControl::inputMethodEvent(event); });
}

void Memo::insertFromMimeData(const QMimeData *source)
{
    limited([&] { WinControl::insertFromMimeData(source); });
}

} // namespace forms
