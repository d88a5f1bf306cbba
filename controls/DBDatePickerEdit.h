#pragma once

#include "platform/forms/DataFieldControl.h"

#include <QDate>
#include <QDateEdit>

// A date picker bound to a date field that also takes no date: an empty field shows an empty
// edit, and Delete or Backspace on the whole date empties it (the field becomes null). Each
// change of the date, typed and finished, picked from the calendar or set by the program, puts
// the dataset into edit state, goes into the field at once and then runs OnChange. Stepping or
// opening the calendar from no date starts at today. While the field cannot be changed the date
// cannot be either. Opening and leaving the calendar without choosing a day changes nothing.
// Tab and Shift+Tab step through day, month and year of a date and leave an empty edit at once.
//
// A date is typed as a whole, in the order of the locale's short date, with or without its
// separators ("24.12.2026", "24122026", "24.12.26"); other characters beep. The first character
// typed replaces the date shown, wherever the caret stands, and puts the dataset into edit
// state; Backspace and Delete change the date shown. The typed text is taken when the focus
// leaves the picker within its window, and by Enter, a step, the calendar or any other key that
// does not work in the text; Tab then leaves at once. A text that is no date the field can hold
// is refused with a German message: the field's date shows again and the picker keeps the focus.
// Escape gives the typed text up. Alt+Down and F4 open the calendar.
class DBDatePickerEdit : public QDateEdit, public forms::DataFieldControl<>
{
    Q_OBJECT
public:
    explicit DBDatePickerEdit(QWidget *parent = nullptr);

    // A null date for none.
    QDate Date() const;
    void setDate(const QDate &date);

signals:
    void OnChange();

protected:
    QValidator::State validate(QString &input, int &pos) const override;
    bool event(QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void stepBy(int steps) override;

private:
    void DataChange();
    void EditingChange();
    void shownDate(const QDate &date);
    void dateEdited(const QDate &shown);
    void writeDate(const QDate &date);
    // Whether the key is done with here; otherwise Qt's date edit handles it.
    bool keyHandled(QKeyEvent &event);
    bool typingKeyHandled(QKeyEvent &event);
    bool isDateCharacter(QChar c) const;
    // Anew, the typed text replaces the date shown; otherwise it starts as that date's text.
    bool startTyping(bool anew);
    // Takes the typed text as the date; false when it was refused.
    bool takeTyped();
    // takeTyped for Qt's handlers: a failure goes to the error funnel and counts as refused.
    bool typedTaken();
    void refuse(const QString &typed);
    void openCalendar();
    void fitCalendarToWeekdays();

    bool m_loading = false;
    bool m_typing = false;
};
