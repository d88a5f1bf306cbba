#pragma once

#include "app/core/MainView.h"

#include <QWidget>

#include <memory>
#include <optional>

class TDataModuleMain;
struct TSession;

namespace Ui {
class TPageKarte;
}

// The menu page: providers, their dishes as tiles, the dish details and the sort choice. The
// main window forwards the data module's menu calls here and tells the page when it is shown,
// resized, and which keys and wheel turns reach it.
class TPageKarte : public QWidget
{
    Q_OBJECT
public:
    TPageKarte(TDataModuleMain &dm, TSession &session, QWidget *parent = nullptr);
    ~TPageKarte() override;

    // The data module's menu calls, as IMainView names them.
    void pSetEnabled(TMainControl control, bool enabled);
    void pShowFavorit(bool favorit);
    void pIsFavorit(bool bFavorit);
    void pEditieren();
    void pEditfertig();
    void pSetDataSourceToAnbieter();
    void pSetDataSourceToGerichte();
    bool fbAnbieterDetailsOnGerichte() const;
    std::optional<TSortierung> fSortierung() const;

    // The page became the current one.
    void pShown();
    // The window was resized.
    void pLayoutTiles();
    // A wheel turn over the page: true when it moved to another dish.
    bool fbWheel(int delta);
    // Escape while the page is in edit mode.
    void pEscapeInEditMode();
    // Enter while the page is shown and not in edit mode.
    void pEnterPressed();

private:
    std::unique_ptr<Ui::TPageKarte> ui;
};
