/*
 * Builds the start-up database connection dialog, in which TDBConnectionSetup does the connecting,
 * the password check and the storing. The constructor sets up the controls and then runs
 * FormCreate, which shows the stored values and tries them at once. "&Verbinden", or Return while
 * it is enabled, tests the edited values and only on success enables "&Speichern". That button's
 * modal result ends the dialog after saving unless the password is refused.
 */
#include "app/forms/DBLogin.h"

#include "ui_DBLogin.h"

#include "base/Clipper.h"
#include "platform/forms/ExceptionRouting.h"
#include "platform/forms/Font.h"

TFormDBLogin::TFormDBLogin(TDataModuleMain &dataModule, QWidget *parent)
    : forms::Form(parent), ui(std::make_unique<Ui::TFormDBLogin>()), m_setup(dataModule)
{
    ui->setupUi(this);
    pSetUpControls();
    FormCreate();
}

TFormDBLogin::~TFormDBLogin() = default;

int TFormDBLogin::fiShowAtStart(TDataModuleMain &dataModule)
{
    TFormDBLogin dialog(dataModule);
    return dialog.ShowModal();
}

void TFormDBLogin::pSetUpControls()
{
    setKeyPreview(true);
    ui->KolmGroupBoxLogin->setFont(forms::PixelFont(QStringLiteral("Verdana"), 13, true));
    QPalette grey = ui->KolmGroupBoxLogin->palette();
    grey.setColor(QPalette::WindowText, Qt::gray);
    ui->KolmGroupBoxLogin->setPalette(grey);
    for (QWidget *edit :
         {ui->KolmEditServerIP, ui->KolmEditUser, ui->KolmEditPasswort, ui->KolmEditDatabase})
        edit->setFont(forms::PixelFont(QStringLiteral("MS Sans Serif"), 13, true));
    ui->KolmButtonVerbinden->setCaption(QStringLiteral("&Verbinden"));
    ui->KolmButtonVerbinden->setTabStop(false);
    ui->KolmButtonSpeichern->setCaption(QStringLiteral("&Speichern"));
    ui->KolmButtonSpeichern->setTabStop(false);
    // A click ends the dialog with mrOk unless KolmButtonSpeichernClick resets the modal result.
    // The button starts disabled, so a test has to succeed before anything can be saved.
    ui->KolmButtonSpeichern->setModalResult(forms::mrOk);
    ui->KolmButtonSpeichern->setEnabled(false);
    connect(ui->KolmButtonVerbinden, &forms::Button::OnClick, this,
            [this] { forms::guarded(this, [this] { KolmButtonVerbindenClick(); }); });
    connect(ui->KolmButtonSpeichern, &forms::Button::OnClick, this,
            [this] { forms::guarded(this, [this] { KolmButtonSpeichernClick(); }); });
}

void TFormDBLogin::FormCreate()
{
    pShowValues(m_setup.fStoredValues());
    // The stored values once more; when they work now, they are written back.
    if (fbConnect())
        m_setup.pSave(fValues());
}

TConnectionValues TFormDBLogin::fValues() const
{
    return {ui->KolmEditServerIP->text(), ui->KolmEditUser->text(), ui->KolmEditPasswort->text(),
            ui->KolmEditDatabase->text()};
}

void TFormDBLogin::pShowValues(const TConnectionValues &values)
{
    ui->KolmEditServerIP->setText(values.HostName);
    ui->KolmEditUser->setText(values.User_Name);
    ui->KolmEditPasswort->setText(values.Password);
    ui->KolmEditDatabase->setText(values.DataBase);
}

bool TFormDBLogin::fbConnect()
{
    TConnectionValues values = fValues();
    const bool connected = m_setup.fbConnect(values);
    // values is read back after the call, so any database name the setup put into it is shown,
    // whether the connection succeeded or failed.
    ui->KolmEditDatabase->setText(values.DataBase);
    return connected;
}

void TFormDBLogin::KolmButtonVerbindenClick()
{
    if (!fbConnect())
        return;
    // Saving is offered only after a successful test; a failed test leaves the button in whatever
    // state it had.
    ui->KolmButtonSpeichern->setEnabled(true);
    KolmMessageDlg(QStringLiteral("Verbindungstest erfolgreich!"), forms::mtInformation,
                   {forms::mbOK}, 0, 0, QStringLiteral("Erfolg"));
}

void TFormDBLogin::KolmButtonSpeichernClick()
{
    const TConnectionValues values = fValues();
    if (!m_setup.fbPasswordStorable(values.Password)) {
        // Nothing was written; the dialog stays open for another password.
        setModalResult(forms::mrNone);
        return;
    }
    m_setup.pSave(values);
}

void TFormDBLogin::KeyDown(int &key, Qt::KeyboardModifiers shift)
{
    // Return runs the connection test only while that button is enabled; it is then set to 0 so
    // the focused control never sees it. Every other key, and Return otherwise, goes on to the
    // base form.
    if (key == Qt::Key_Return && ui->KolmButtonVerbinden->isEnabled()) {
        key = 0;
        ui->KolmButtonVerbinden->Click();
        return;
    }
    forms::Form::KeyDown(key, shift);
}
