#include "app/forms/PageStatistik.h"

#include "ui_PageStatistik.h"

// Stands in until the statistics page is written: an empty page.

TPageStatistik::TPageStatistik(TDataModuleMain &, TSession &, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::TPageStatistik>())
{
    ui->setupUi(this);
}

TPageStatistik::~TPageStatistik() = default;
