/*
 * Builds the print dialog, in which the user picks "Alle" or one provider and ends with one of
 * three buttons whose modal results the caller reads. Each time the dialog is shown, the provider
 * combo is rebuilt from the data module with "Alle" first and selected. fAuswahl turns the current
 * selection into a TDruckAuswahl.
 */
#include "app/forms/FormDrucken.h"

#include "ui_FormDrucken.h"

#include "app/core/DMMain.h"
#include "platform/forms/Color.h"
#include "platform/forms/ExceptionRouting.h"

namespace {

const QString alle = QStringLiteral("Alle");

QFont pixelFont(const QString &family, int pixels, bool bold = false)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

void setUpButton(TKolmButton &button, const QString &caption, int modalResult,
                 const QString &family)
{
    button.setCaption(caption);
    button.setModalResult(modalResult);
    button.setTabStop(false);
    // Every button gets the same 15-pixel bold font, its own modal result and no tab stop, so Tab
    // moves past the buttons.
    button.setFont(pixelFont(family, 15, true));
}

} // namespace

TFormDrucken::TFormDrucken(TDataModuleMain &dm, QWidget *parent)
    : forms::Form(parent), ui(std::make_unique<Ui::TFormDrucken>()), m_dm(dm)
{
    ui->setupUi(this);
    pSetUpControls();
}

TFormDrucken::~TFormDrucken() = default;

void TFormDrucken::pSetUpControls()
{
    setKeyPreview(true);
    setFont(pixelFont(QStringLiteral("Verdana"), 15));
    setAutoFillBackground(true);
    QPalette window = palette();
    // The window background takes the palette's base colour, the one normally drawn behind input
    // fields.
    window.setColor(QPalette::Window, window.color(QPalette::Base));
    setPalette(window);
    ui->KolmLabelHinweis->setFont(pixelFont(QStringLiteral("Verdana"), 13));
    ui->KolmPanelAuswahl->setThemeBackground(false);
    ui->KolmPanelAuswahl->setColor(forms::RGB(192, 192, 192));
    setUpButton(*ui->ButtonEMail, QStringLiteral("&E-Mail"), forms::mrGoOn,
                QStringLiteral("Verdana"));
    setUpButton(*ui->ButtonPrint, QStringLiteral("&Drucken"), forms::mrOk,
                QStringLiteral("Verdana"));
    setUpButton(*ui->ButtonAbbruch, QStringLiteral("&Abbrechen"), forms::mrCancel,
                QStringLiteral("Tahoma"));
}

TDruckAuswahl TFormDrucken::fAuswahl() const
{
    // "Alle" is known by its place: a provider may carry that name, or none.
    if (ui->ComboBoxAnbieter->currentIndex() <= 0)
        return {};
    return {false, ui->ComboBoxAnbieter->currentText()};
}

void TFormDrucken::pClearAnbieter()
{
    ui->ComboBoxAnbieter->clear();
}

void TFormDrucken::FormActivate()
{
    // Clearing first stops providers from piling up over repeated showings, and "Alle" is selected
    // before the providers are appended behind it.
    ui->ComboBoxAnbieter->clear();
    ui->ComboBoxAnbieter->addItem(alle);
    ui->ComboBoxAnbieter->setCurrentIndex(0);
    ui->ComboBoxAnbieter->addItems(m_dm.fslAnbieterMitVotes());
}

void TFormDrucken::showEvent(QShowEvent *event)
{
    forms::Form::showEvent(event);
    // The base showEvent runs first, then the list is refilled inside forms::guarded.
    forms::guarded(this, [this] { FormActivate(); });
}

void TFormDrucken::KeyDown(int &key, Qt::KeyboardModifiers shift)
{
    if (key == Qt::Key_Escape) {
        key = 0;
        ui->ButtonAbbruch->Click();
        return;
    }
    forms::Form::KeyDown(key, shift);
}
