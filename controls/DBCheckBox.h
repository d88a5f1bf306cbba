#pragma once

#include "platform/forms/DataFieldControl.h"

#include <QCheckBox>

// The check box bound to a field: ticked while the field holds ValueChecked, unticked otherwise
// (letter case aside). A click of the user toggles it only when the dataset can be put into edit
// state; the field gets ValueChecked or ValueUnchecked when the focus leaves or the row is
// posted. OnClick follows each toggle by the user, not the ones the row brings.
class DBCheckBox : public QCheckBox, public forms::DataFieldControl<>
{
    Q_OBJECT
public:
    explicit DBCheckBox(QWidget *parent = nullptr);

    const QString &ValueChecked() const { return m_valueChecked; }
    void setValueChecked(const QString &value);
    const QString &ValueUnchecked() const { return m_valueUnchecked; }
    void setValueUnchecked(const QString &value) { m_valueUnchecked = value; }

signals:
    void OnClick();

protected:
    void nextCheckState() override;
    bool event(QEvent *event) override;

private:
    void dataChange();
    void updateData();

    QString m_valueChecked = QStringLiteral("True");
    QString m_valueUnchecked = QStringLiteral("False");
};
