#include "app/forms/PageKarte.h"

#include "ui_PageKarte.h"

// Stands in until the menu page is written: an empty page whose calls do nothing.

TPageKarte::TPageKarte(TDataModuleMain &, TSession &, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::TPageKarte>())
{
    ui->setupUi(this);
}

TPageKarte::~TPageKarte() = default;

void TPageKarte::pSetEnabled(TMainControl, bool) {}
void TPageKarte::pShowFavorit(bool) {}
void TPageKarte::pIsFavorit(bool) {}
void TPageKarte::pEditieren() {}
void TPageKarte::pEditfertig() {}
void TPageKarte::pSetDataSourceToAnbieter() {}
void TPageKarte::pSetDataSourceToGerichte() {}

bool TPageKarte::fbAnbieterDetailsOnGerichte() const
{
    return false;
}

std::optional<TSortierung> TPageKarte::fSortierung() const
{
    return std::nullopt;
}

void TPageKarte::pShown() {}
void TPageKarte::pLayoutTiles() {}

bool TPageKarte::fbWheel(int)
{
    return false;
}

void TPageKarte::pEscapeInEditMode() {}
void TPageKarte::pEnterPressed() {}
