#pragma once

#include "platform/forms/Form.h"

#include <memory>

namespace Ui {
class TFormAbout;
}

// The about box: logo, name, what the program does, and three links (the maker's e-mail
// address and web page, and where the source code of the Qt libraries is available), each
// opened through the shell. "OK" and Escape close it with mrOk.
class TFormAbout : public forms::Form
{
    Q_OBJECT
public:
    explicit TFormAbout(QWidget *AOwner = nullptr);
    ~TFormAbout() override;

    // The link targets; the maker's come from the build settings.
    static QString makerEMail();
    static QString makerWebsite();
    static QString qtSourceUrl();

protected:
    void KeyDown(int &key, Qt::KeyboardModifiers shift) override;

private:
    void LabelEMailClick();
    void LabelWebsiteClick();
    void LabelQtSourceClick();
    void openLink(const QString &target);
    void setFonts();
    void setTexts();

    std::unique_ptr<Ui::TFormAbout> ui;
};
