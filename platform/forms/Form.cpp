#include "platform/forms/Form.h"

#include "platform/forms/ExceptionRouting.h"
#include "platform/forms/KeyPhases.h"
#include "platform/forms/NormalCursor.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QThread>

namespace forms {

// Sees each key event once, at the control it is first delivered to, before that control.
class KeyPreviewFilter : public QObject
{
public:
    using QObject::QObject;

    static void install()
    {
        static QPointer<KeyPreviewFilter> filter;
        if (!filter) {
            filter = new KeyPreviewFilter(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(filter);
        }
    }

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !receiver->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(receiver);
        auto *form = qobject_cast<Form *>(widget->window());
        if (!form || !form->isFirstReceiver(widget) || (!form->KeyPreview() && widget != form))
            return false;
        return form->handleKey(static_cast<QKeyEvent *>(event));
    }
};

Form::Form(QWidget *parent) : QDialog(parent)
{
    KeyPreviewFilter::install();
}

int Form::ShowModal()
{
    m_modalResult = mrNone;
    m_endPending = false;
    // exec() runs the form's loop one level above the caller's.
    m_modalLoopLevel = QThread::currentThread()->loopLevel() + 1;
    const NormalCursor waitingForThePerson;
    const int result = exec();
    m_modalLoopLevel = 0;
    return result;
}

void Form::setModalResult(int result)
{
    m_modalResult = result;
    if (result == mrNone || m_modalLoopLevel == 0 || m_endPending)
        return;
    m_endPending = true;
    QMetaObject::invokeMethod(this, &Form::endModalLoopIfResultSet, Qt::QueuedConnection);
}

void Form::endModalLoopIfResultSet()
{
    if (m_modalLoopLevel == 0 || m_modalResult == mrNone) {
        m_endPending = false;
        return;
    }
    if (QThread::currentThread()->loopLevel() > m_modalLoopLevel) {
        // A handler of the form runs a nested loop (a message box, another form) and has not
        // returned yet. Each time a loop is about to wait, look again, until it is the form's own.
        // The dispatcher emits outside any event: done, its overrides and the finished and
        // accepted slots report here.
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
                guardedSlot(this, [this] { endModalLoopIfResultSet(); }), Qt::SingleShotConnection);
        return;
    }
    m_endPending = false;
    done(m_modalResult);
}

void Form::done(int result)
{
    m_modalResult = result;
    QDialog::done(result);
}

void Form::reject()
{
    done(mrCancel);
}

void Form::KeyDown(int &, Qt::KeyboardModifiers) {}

void Form::KeyPress(QChar &) {}

void Form::keyPressEvent(QKeyEvent *event)
{
    // Skips QDialog's own Escape and Enter handling.
    QWidget::keyPressEvent(event);
}

bool Form::isFirstReceiver(const QWidget *receiver) const
{
    const QWidget *focused = focusWidget();
    return receiver == (focused ? focused : this);
}

bool Form::handleKey(QKeyEvent *event)
{
    bool consumed = false;
    guarded(this, [&] {
        int key = KeyCode(*event);
        KeyDown(key, event->modifiers());
        if (key == 0) {
            consumed = true;
            return;
        }
        if (event->text().size() != 1)
            return;
        QChar character = event->text().front();
        KeyPress(character);
        consumed = character.isNull();
    });
    return consumed;
}

} // namespace forms
