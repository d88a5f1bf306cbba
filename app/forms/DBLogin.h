#pragma once

#include "app/core/DBConnectionSetup.h"
#include "platform/forms/Form.h"

#include <memory>

class TDataModuleMain;

namespace Ui {
class TFormDBLogin;
}

// The database connection dialog of the start-up: it retries the stored settings once while it
// opens (and writes them back when they work), then lets the user test other values with
// "&Verbinden" and store them with "&Speichern", which ends it with modal result 1.
class TFormDBLogin : public forms::Form
{
    Q_OBJECT
public:
    explicit TFormDBLogin(TDataModuleMain &dataModule, QWidget *parent = nullptr);
    ~TFormDBLogin() override;

    // Creates the dialog, shows it modally and returns its modal result: the data module's
    // start-up calls this when the stored settings fail.
    static int fiShowAtStart(TDataModuleMain &dataModule);

    bool fbConnect();
    void KolmButtonVerbindenClick();
    void KolmButtonSpeichernClick();

protected:
    void KeyDown(int &key, Qt::KeyboardModifiers shift) override;

private:
    void FormCreate();
    void pSetUpControls();
    TConnectionValues fValues() const;
    void pShowValues(const TConnectionValues &values);

    std::unique_ptr<Ui::TFormDBLogin> ui;
    TDBConnectionSetup m_setup;
};
