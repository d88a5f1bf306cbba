#pragma once

#include <QRadioButton>

namespace forms {

// A radio button of the program's forms: checking one unchecks the radio buttons beside it (same
// parent), and every change from unchecked to checked, by the user or the program, runs OnClick.
// The program can also leave all of them unchecked. Clicking a checked button changes nothing.
class RadioButton : public QRadioButton
{
    Q_OBJECT
public:
    explicit RadioButton(QWidget *parent = nullptr);
    RadioButton(const QString &caption, QWidget *parent = nullptr);

    bool Checked() const { return isChecked(); }
    void setChecked(bool checked);

signals:
    void OnClick();

protected:
    void nextCheckState() override;

private:
    void uncheckSiblings();
};

} // namespace forms
