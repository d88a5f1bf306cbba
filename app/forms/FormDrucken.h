#pragma once

#include "app/core/PrintView.h"
#include "platform/forms/Form.h"

#include <memory>

class TDataModuleMain;

namespace Ui {
class TFormDrucken;
}

// The print dialog: the user chooses "Alle" or one provider that has votes, then "&E-Mail"
// (modal result 11), "&Drucken" (1) or "&Abbrechen" (2, also Escape and the window frame). The
// list is filled from the database each time the dialog becomes active.
class TFormDrucken : public forms::Form
{
    Q_OBJECT
public:
    explicit TFormDrucken(TDataModuleMain &dm, QWidget *parent = nullptr);
    ~TFormDrucken() override;

    // The chosen entry; "Alle" also while the list is empty.
    TDruckAuswahl fAuswahl() const;
    // Empties the provider list, as after each use.
    void pClearAnbieter();

    void FormActivate();

protected:
    void KeyDown(int &key, Qt::KeyboardModifiers shift) override;
    void showEvent(QShowEvent *event) override;

private:
    void pSetUpControls();

    std::unique_ptr<Ui::TFormDrucken> ui;
    TDataModuleMain &m_dm;
};
