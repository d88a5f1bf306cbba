#pragma once

#include <QWidget>

#include <memory>

class TDataModuleMain;
struct TSession;

namespace Ui {
class TPageStatistik;
}

// The statistics page: the user's dishes by how often they were ordered.
class TPageStatistik : public QWidget
{
    Q_OBJECT
public:
    TPageStatistik(TDataModuleMain &dm, TSession &session, QWidget *parent = nullptr);
    ~TPageStatistik() override;

private:
    std::unique_ptr<Ui::TPageStatistik> ui;
};
