#pragma once

#include "platform/forms/Form.h"

#include <memory>

namespace Ui {
class TFormLogin;
}

// The short-name login dialog. The user types two to five characters (upper case, no blanks)
// and confirms with "&Login" or Enter; ShowModal() then answers mrGoOn and sID() holds the
// short name. Closing it any other way answers another result and leaves sID() empty.
class TFormLogin : public forms::Form
{
    Q_OBJECT
public:
    explicit TFormLogin(QWidget *AOwner = nullptr);
    ~TFormLogin() override;

    // The short name confirmed by "&Login"; the caller hands it on to the main window.
    const QString &sID() const { return m_sID; }

protected:
    void KeyDown(int &key, Qt::KeyboardModifiers shift) override;

private:
    void EditLoginIDChange();
    void EditLoginIDKeyPress(QChar &key);
    void ButtonLoginClick();
    void setFonts();

    std::unique_ptr<Ui::TFormLogin> ui;
    QString m_sID;
};
