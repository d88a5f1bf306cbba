#pragma once

#include "platform/forms/DataFieldControl.h"

#include <QLabel>

namespace forms {

// A data-aware label: shows the display text of one field of the current row, as plain text
// (a name never turns into markup), and nothing while there is no field.
class DBText : public QLabel, public DataFieldControl<>
{
    Q_OBJECT
public:
    explicit DBText(QWidget *parent = nullptr);

private:
    void showField();
};

} // namespace forms
