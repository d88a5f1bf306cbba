/*
 * Builds the about box, a fixed-size tool window with the logo, a version text and three rich-text
 * links. Each label's linkActivated reaches a click method, and that method passes the target to
 * openLink, which opens it through the shell and warns when the shell reports failure. The maker's
 * address and web page come from the ZMB_MAKER_EMAIL and ZMB_MAKER_WEBSITE build macros. Escape
 * clicks the OK button, whose modal result closes the box.
 */
#include "app/forms/FormAbout.h"

#include "ui_FormAbout.h"

#include "app/forms/ProgramIcon.h"
#include "base/Clipper.h"
#include "platform/forms/Color.h"
#include "platform/forms/Font.h"
#include "platform/shell/Shell.h"

#include <QLabel>

namespace {

QString linkText(const QString &target, const QString &shown)
{
    // Both the target and the shown text are HTML-escaped, so an & or a quote in an address cannot
    // break the anchor markup.
    return QStringLiteral("<a href=\"%1\">%2</a>")
        .arg(target.toHtmlEscaped(), shown.toHtmlEscaped());
}

void showLink(QLabel &label, const QString &target, const QString &shown)
{
    label.setText(linkText(target, shown));
    label.setTextFormat(Qt::RichText);
    // Without these flags the rich-text label would draw the link but react neither to the mouse
    // nor to the keyboard.
    label.setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    label.setToolTip(target);
}

} // namespace

TFormAbout::TFormAbout(QWidget *AOwner)
    : forms::Form(AOwner), ui(std::make_unique<Ui::TFormAbout>())
{
    ui->setupUi(this);
    setFixedSize(size());
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    forms::setBackgroundColor(*this, forms::clWindow);
    setKeyPreview(true);
    setFonts();
    setTexts();

    ui->ImageLogo->setStretch(true);
    ui->ImageLogo->setVerhaeltnisBeibehalten(true);
    ui->ImageLogo->setCenter(true);
    ui->ImageLogo->setTransparent(true);
    ui->ImageLogo->Picture().setBitmap(ProgramLogo());

    ui->ButtonOK->setCaption(QStringLiteral("OK"));
    ui->ButtonOK->setModalResult(forms::mrOk);

    connect(ui->LabelEMail, &QLabel::linkActivated, this, &TFormAbout::LabelEMailClick);
    connect(ui->LabelWebsite, &QLabel::linkActivated, this, &TFormAbout::LabelWebsiteClick);
    connect(ui->LabelQtSource, &QLabel::linkActivated, this, &TFormAbout::LabelQtSourceClick);
}

TFormAbout::~TFormAbout() = default;

QString TFormAbout::makerEMail()
{
    return QStringLiteral(ZMB_MAKER_EMAIL);
}

QString TFormAbout::makerWebsite()
{
    return QStringLiteral(ZMB_MAKER_WEBSITE);
}

QString TFormAbout::qtSourceUrl()
{
    return QStringLiteral("https://download.qt.io/archive/qt/");
}

void TFormAbout::setFonts()
{
    setFont(forms::PixelFont(QStringLiteral("Tahoma"), 11));
    ui->LabelProgramm->setFont(forms::PixelFont(QStringLiteral("Tahoma"), 13, true));
}

void TFormAbout::setTexts()
{
    // The designed label text's lowest-numbered placeholder, such as %1, receives the Qt version
    // of the running library.
    ui->LabelText->setText(ui->LabelText->text().arg(QString::fromLatin1(qVersion())));
    showLink(*ui->LabelEMail, QStringLiteral("mailto:") + makerEMail(), makerEMail());
    showLink(*ui->LabelWebsite, makerWebsite(), makerWebsite());
    showLink(*ui->LabelQtSource, qtSourceUrl(), QStringLiteral("Quelltext der Qt-Bibliotheken"));
}

void TFormAbout::KeyDown(int &key, Qt::KeyboardModifiers)
{
    if (key != Qt::Key_Escape)
        return;
    // Clearing the key ends its handling, and the click closes the box with the button's mrOk just
    // as a mouse click does. Other keys return untouched and do not reach the base form's KeyDown.
    key = 0;
    ui->ButtonOK->Click();
}

void TFormAbout::LabelEMailClick()
{
    openLink(QStringLiteral("mailto:") + makerEMail());
}

void TFormAbout::LabelWebsiteClick()
{
    openLink(makerWebsite());
}

void TFormAbout::LabelQtSourceClick()
{
    openLink(qtSourceUrl());
}

// A link the desktop cannot open says so rather than doing nothing.
void TFormAbout::openLink(const QString &target)
{
    // A result above 32 counts as success. A result of 32 or less, for example 2, falls through to
    // a warning that names the target.
    if (shell::shellExecute(target, QString(), QString()) > 32)
        return;
    KolmMessageDlg(QStringLiteral("Der Verweis \"%1\" konnte nicht geöffnet werden.").arg(target),
                   forms::mtWarning, {forms::mbOK}, 0, 0, QString());
}
