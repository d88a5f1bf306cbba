#include "platform/forms/Memo.h"

#include <QTextDocument>

namespace forms {

Memo::Memo(QWidget *parent) : WinControl<Memo, QPlainTextEdit>(parent)
{
    resize(185, 89);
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

} // namespace forms
