#include "controls/DBDatePickerEdit.h"

#include "base/Clipper.h"
#include "controls/TypedDate.h"
#include "platform/core/FormatSettings.h"
#include "platform/db/Field.h"
#include "platform/forms/Beep.h"
#include "platform/forms/ExceptionRouting.h"
#include "platform/forms/Focus.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableView>

#include <algorithm>

namespace {

// Shown as no date; it lies before every date the program stores.
const QDate NoDate(1752, 9, 14);

constexpr int daysPerWeek = 7;

bool OpensCalendar(const QKeyEvent &event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    return (event.key() == Qt::Key_F4 && modifiers == Qt::NoModifier) ||
           (event.key() == Qt::Key_Down && modifiers == Qt::AltModifier);
}

// The printable character the key types; a null one for any other key.
QChar TypedCharacter(const QKeyEvent &event)
{
    const QString text = event.text();
    const bool command =
        event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return text.size() == 1 && text.front().isPrint() && !command ? text.front() : QChar();
}

// A key that moves the caret or selects in a text, or a modifier pressed on its own.
bool WorksInText(const QKeyEvent &event)
{
    switch (event.key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
        return true;
    default:
        return event.matches(QKeySequence::SelectAll);
    }
}

} // namespace

DBDatePickerEdit::DBDatePickerEdit(QWidget *parent) : QDateEdit(parent), DataFieldControl(this)
{
    forms::trackActiveControls();
    setMinimumDate(NoDate);
    setSpecialValueText(QStringLiteral(" "));
    setCalendarPopup(true);
    setKeyboardTracking(false);
    setDisplayFormat(core::shortDateFormat());
    shownDate(QDate());
    m_link.onDataChange = [this] { DataChange(); };
    m_link.onEditingChange = [this] { EditingChange(); };
    m_link.onActiveChange = [this] { EditingChange(); };
    connect(this, &QDateEdit::dateChanged, this,
            [this](const QDate &shown) { forms::guarded(this, [&] { dateEdited(shown); }); });
}

QDate DBDatePickerEdit::Date() const
{
    return date() == NoDate ? QDate() : date();
}

void DBDatePickerEdit::setDate(const QDate &date)
{
    QDateEdit::setDate(date.isValid() ? date : NoDate);
}

void DBDatePickerEdit::DataChange()
{
    m_typing = false;
    const db::Field *field = m_link.field();
    shownDate(field ? field->toDate() : QDate());
    EditingChange();
}

void DBDatePickerEdit::EditingChange()
{
    setReadOnly(!m_link.canModify());
}

void DBDatePickerEdit::shownDate(const QDate &date)
{
    m_loading = true;
    setDate(date);
    m_loading = false;
}

void DBDatePickerEdit::dateEdited(const QDate &shown)
{
    if (!m_loading)
        writeDate(shown == NoDate ? QDate() : shown);
}

void DBDatePickerEdit::writeDate(const QDate &date)
{
    db::Field *field = m_link.field();
    // Enter makes Qt's date edit tell its date once more.
    if (field && field->toDate() == date)
        return;
    if (!field || !m_link.edit()) {
        DataChange();
        return;
    }
    try {
        if (date.isValid())
            field->setDate(date);
        else
            field->clear();
    } catch (...) {
        DataChange();
        throw;
    }
    emit OnChange();
}

// ---- typing ----

// The edit takes every text while the person types; it is read as a whole when it is taken.
QValidator::State DBDatePickerEdit::validate(QString &input, int &pos) const
{
    if (m_typing)
        return QValidator::Intermediate;
    return QDateEdit::validate(input, pos);
}

// Leaving the picker within its window takes the typed text.
bool DBDatePickerEdit::event(QEvent *event)
{
    if (event->type() != forms::ActiveControlEvent::exitType())
        return QDateEdit::event(event);
    typedTaken();
    return true;
}

// Qt's date edit would put its date back over the typed text, which is taken when the focus
// leaves the picker within its window, not when another window takes it.
void DBDatePickerEdit::focusOutEvent(QFocusEvent *event)
{
    if (!m_typing) {
        QDateEdit::focusOutEvent(event);
        return;
    }
    lineEdit()->event(event);
    QWidget::focusOutEvent(event);
}

void DBDatePickerEdit::keyPressEvent(QKeyEvent *event)
{
    bool handled = true;
    forms::guarded(this, [&] { handled = keyHandled(*event); });
    if (handled)
        event->accept();
    else
        QDateEdit::keyPressEvent(event);
}

bool DBDatePickerEdit::keyHandled(QKeyEvent &event)
{
    if (isReadOnly())
        return false;
    if (OpensCalendar(event)) {
        if (takeTyped())
            openCalendar();
        return true;
    }
    if (typingKeyHandled(event))
        return true;
    if (m_typing && event.key() == Qt::Key_Escape) {
        DataChange();
        return true;
    }
    return !takeTyped();
}

// The characters of a date, Backspace and Delete type one; while it is typed, the keys that work
// in a text go to its text as well.
bool DBDatePickerEdit::typingKeyHandled(QKeyEvent &event)
{
    const QChar typed = TypedCharacter(event);
    const bool deletes = event.key() == Qt::Key_Backspace || event.key() == Qt::Key_Delete;
    if (!typed.isNull() && !isDateCharacter(typed)) {
        forms::MessageBeep();
        return true;
    }
    if (m_typing && (!typed.isNull() || deletes || WorksInText(event))) {
        lineEdit()->event(&event);
    } else if (deletes && (!Date().isValid() || lineEdit()->selectedText() == lineEdit()->text())) {
        setDate(QDate());
    } else if (!typed.isNull() || deletes) {
        if (startTyping(!typed.isNull()))
            lineEdit()->event(&event);
    } else {
        return false;
    }
    return true;
}

bool DBDatePickerEdit::isDateCharacter(QChar c) const
{
    return (c >= u'0' && c <= u'9') || (!c.isLetter() && displayFormat().contains(c));
}

// The first key of a typed date puts the dataset into edit state. The edit holds no date while
// the person types: Qt's editing by parts leaves the text alone then.
bool DBDatePickerEdit::startTyping(bool anew)
{
    if (!m_link.edit())
        return false;
    QLineEdit *text = lineEdit();
    const QString kept = text->text();
    const int start = text->hasSelectedText() ? text->selectionStart() : text->cursorPosition();
    const int selected = int(text->selectedText().size());
    shownDate(QDate());
    m_typing = true;
    text->setText(anew ? QString() : kept);
    if (!anew)
        text->setSelection(start, selected);
    return true;
}

bool DBDatePickerEdit::takeTyped()
{
    if (!m_typing)
        return true;
    const QString typed = lineEdit()->text().trimmed();
    const std::optional<QDate> date = typed.isEmpty() ? QDate() : TypedDate(typed, displayFormat());
    if (!date || (date->isValid() && *date <= NoDate)) {
        refuse(typed);
        return false;
    }
    m_typing = false;
    shownDate(*date);
    writeDate(*date);
    return true;
}

bool DBDatePickerEdit::typedTaken()
{
    bool taken = false;
    forms::guarded(this, [&] { taken = takeTyped(); });
    return taken;
}

// The field's date shows again, and the person, told why, goes on in the picker.
void DBDatePickerEdit::refuse(const QString &typed)
{
    DataChange();
    if (!hasFocus() && forms::CanFocus(*this))
        setFocus(Qt::OtherFocusReason);
    KolmMessageDlg(QStringLiteral("'%1' ist kein gültiges Datum.").arg(typed), forms::mtError,
                   {forms::mbOK}, 0, 0, QString());
}

// ---- calendar, stepping, Tab ----

// Qt opens the calendar for a press on the arrow only.
void DBDatePickerEdit::openCalendar()
{
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const QPoint arrow =
        style()
            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this)
            .center();
    QMouseEvent press(QEvent::MouseButtonPress, arrow, mapToGlobal(arrow), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    mousePressEvent(&press);
}

// The blank of no date has no parts to step through; Qt's date edit would keep the focus there.
// A typed text is taken as the focus leaves.
bool DBDatePickerEdit::focusNextPrevChild(bool next)
{
    if (m_typing || !Date().isValid())
        return QAbstractSpinBox::focusNextPrevChild(next);
    return QDateEdit::focusNextPrevChild(next);
}

void DBDatePickerEdit::mousePressEvent(QMouseEvent *event)
{
    if (!typedTaken())
        return;
    fitCalendarToWeekdays();
    QDateEdit::mousePressEvent(event);
    // The calendar of no date opens at today; quietly, as only a day chosen in it is a change.
    QCalendarWidget *calendar = calendarWidget();
    if (!Date().isValid() && calendar->isVisible()) {
        const QSignalBlocker quiet(calendar);
        calendar->setSelectedDate(QDate::currentDate());
    }
}

// Qt makes the calendar's columns a little narrower than its cells need for their text, so in a
// larger font the widest weekday ("Mo.") is cut to "…"; the calendar is made wide enough.
void DBDatePickerEdit::fitCalendarToWeekdays()
{
    QCalendarWidget *calendar = calendarWidget();
    const auto *days = calendar->findChild<QTableView *>();
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, days) + 1);
    const QFontMetrics metrics(days->font());
    int widest = 0;
    for (int day = Qt::Monday; day <= Qt::Sunday; ++day)
        widest = std::max(widest, metrics.horizontalAdvance(
                                      calendar->locale().dayName(day, QLocale::ShortFormat)));
    calendar->setMinimumWidth(daysPerWeek * (widest + margins));
}

void DBDatePickerEdit::stepBy(int steps)
{
    if (!typedTaken())
        return;
    if (!Date().isValid()) {
        setDate(QDate::currentDate());
        return;
    }
    QDateEdit::stepBy(steps);
}
