/*
 * Builds the short-name login dialog and keeps its entry to a storable, upper-case short name of
 * two to five characters. Each change to the edit is rewritten to its storable upper-case form, a
 * typed Space is dropped, and "&Login" is enabled once at least two characters remain. Return
 * clicks the button. The click copies the text into m_sID before the button's mrGoOn result closes
 * the dialog.
 */
#include "app/forms/FormLogin.h"

#include "ui_FormLogin.h"

#include "app/core/ShortName.h"
#include "app/forms/ProgramIcon.h"
#include "base/Clipper.h"
#include "platform/forms/Color.h"
#include "platform/forms/Font.h"

namespace {

// "&Login" is enabled only from this length on; the edit's maximum length of 5 bounds the name
// from above.
constexpr int minimumLength = 2;

} // namespace

TFormLogin::TFormLogin(QWidget *AOwner)
    : forms::Form(AOwner), ui(std::make_unique<Ui::TFormLogin>())
{
    ui->setupUi(this);
    setFixedSize(size());
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowIcon(ProgramIcon());
    setKeyPreview(true);
    setFonts();

    ui->PanelOben->setColor(forms::clWhite);
    ui->PanelUnten->setColor(forms::clInactiveCaption);
    ui->ImageLogo->setStretch(true);
    ui->ImageLogo->Picture().setBitmap(ProgramLogo());

    ui->EditLoginID->setMaxLength(5);
    ui->ButtonLogin->setCaption(QStringLiteral("&Login"));
    ui->ButtonLogin->setModalResult(forms::mrGoOn);
    ui->ButtonLogin->setEnabled(false);
    forms::setFontColor(*ui->ButtonLogin, forms::RGB(173, 173, 173));

    connect(ui->EditLoginID, &forms::Edit::OnChange, this, &TFormLogin::EditLoginIDChange);
    connect(ui->EditLoginID, &forms::Edit::OnKeyPress, this, &TFormLogin::EditLoginIDKeyPress);
    connect(ui->ButtonLogin, &forms::Button::OnClick, this, &TFormLogin::ButtonLoginClick);
    ui->EditLoginID->setFocus();
}

TFormLogin::~TFormLogin() = default;

void TFormLogin::setFonts()
{
    const QString verdana = QStringLiteral("Verdana");
    ui->LabelProgramm->setFont(forms::PixelFont(verdana, 33, true));
    ui->LabelLoginID->setFont(forms::PixelFont(verdana, 15));
    ui->EditLoginID->setFont(forms::PixelFont(verdana, 15, true));
}

void TFormLogin::EditLoginIDChange()
{
    forms::Edit &edit = *ui->EditLoginID;
    const QString typed = edit.text();
    const QString sKuerzel = Upper(ShortName::fsSpeicherbar(typed));
    // The text is set only when the rewrite changed it. The cursor is then put at the end, because
    // the rewritten text may be shorter: after "a b" is pasted it shows "AB" with the cursor after
    // the B, assuming ShortName::fsSpeicherbar keeps the blank out.
    if (typed != sKuerzel)
        edit.setText(sKuerzel);
    edit.setCursorPosition(int(edit.text().size()));
    ui->ButtonLogin->setEnabled(edit.text().size() >= minimumLength);
    // The check looks at the typed text, so a refused character is still reported even though the
    // edit already shows the text without it.
    if (!ShortName::fbSpeicherbar(typed))
        ShortName::pNichtSpeicherbarMelden();
}

void TFormLogin::EditLoginIDKeyPress(QChar &key)
{
    if (key == u' ')
        key = QChar();
}

void TFormLogin::KeyDown(int &key, Qt::KeyboardModifiers)
{
    // Return is swallowed even while the button is disabled, so it never reaches the edit; other
    // keys are left alone.
    if (key != Qt::Key_Return)
        return;
    key = 0;
    if (ui->ButtonLogin->isEnabled())
        ui->ButtonLogin->Click();
}

void TFormLogin::ButtonLoginClick()
{
    m_sID = ui->EditLoginID->text();
}
