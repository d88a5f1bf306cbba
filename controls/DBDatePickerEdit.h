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
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void stepBy(int steps) override;

private:
    void DataChange();
    void EditingChange();
    void shownDate(const QDate &date);
    void dateEdited(const QDate &shown);
    void fitCalendarToWeekdays();

    bool m_loading = false;
};
