#pragma once

#include "app/core/MainView.h"
#include "app/core/MissingReference.h"
#include "app/core/Session.h"
#include "platform/forms/ImageList.h"

#include <QHash>
#include <QPixmap>
#include <QSize>
#include <QTimer>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>

class QMenu;
class QRandomGenerator;
class TDataModuleMain;
class TOrderListCommands;

namespace forms {
class DBCtrlGridPanel;
}
namespace Ui {
class TPageKarte;
}

// The menu page "&Speisekarte ": the providers in a list, the current provider's dishes as
// tiles, and the details of the current provider and dish, edited in place and saved,
// cancelled or deleted through the data module. The main window forwards the data module's
// view calls for the menu page to the methods of the same names, and the frame's page change,
// resize, wheel and keys to pShown, pLayoutTiles, fbWheel, pEscapeInEditMode and fbEnterPressed.
class TPageKarte : public QWidget
{
    Q_OBJECT
public:
    TPageKarte(TDataModuleMain &dm, TSession &session, QWidget *parent = nullptr);
    ~TPageKarte() override;

    // What opens the vote dialog for the current dish (the main window's order-list
    // commands); nothing opens without them.
    void setOrderListCommands(TOrderListCommands *commands) { m_commands = commands; }
    // The generator the random dish draws from: the program's, seeded once at start, unless a
    // test gives one.
    void setRandomGenerator(QRandomGenerator *random) { m_random = random; }

    // ---- the data module's calls (IMainView) ------------------------------------------------
    void pSetEnabled(TMainControl control, bool enabled);
    void pShowFavorit(bool favorit);
    // True locks the editing controls for the favourites view, false unlocks them; nothing in
    // edit mode.
    void pIsFavorit(bool bState);
    void pEditieren();
    void pEditfertig();
    void pSetDataSourceToAnbieter();
    void pSetDataSourceToGerichte();
    bool fbAnbieterDetailsOnGerichte() const;
    std::optional<TSortierung> fSortierung() const;

    // ---- the frame's calls ----------------------------------------------------------------
    // After the page became current: the stored sort choice, the tile layout, the focus on the
    // tiles, both lists refreshed.
    void pShown();
    void pLayoutTiles();
    // The wheel over the tiles or a tile's picture: true when it moved the dishes.
    bool fbWheel(int delta);
    void pEscapeInEditMode();
    // An action of the person in the window, as its first event reaches control: a press into
    // the area of the page that holds the focus, where the focus's arrival read nothing, reads as
    // the focus entering would; what an outage left unread on the menu is read after the action.
    void pAktion(QWidget *control, bool bDruck);
    // Enter on the page outside edit mode: the vote dialog for the current dish. The focused
    // tiles open it themselves when the key reaches them, so false leaves the key to them.
    bool fbEnterPressed();

    // Columns: the width by 229, rounded down; rows: the height by 240, rounded half to even;
    // at least one each.
    static QSize fTileLayout(const QSize &area);

    // ---- handlers the page's controls run ---------------------------------------------------
    void ButtonAnbieterAddClick();
    void ButtonAnbieterSaveClick();
    void ButtonAnbieterCancelClick();
    void ButtonAnbieterDeleteClick();
    void AnbieterEntfernenClick();
    void ButtonGerichtAddClick();
    void ButtonGerichtSaveClick();
    void ButtonGerichtCancelClick();
    void ButtonGerichtDeleteClick();
    void DBCheckBoxLiefertClick();
    void JvDBDatePickerEditFerienChange();
    void JvBitBtnCallClick();
    void PanelBottomSpeisenkarteEnter();
    void JvDBImageGerichtDblClick();
    void BildLschenClick();
    void DBCtrlGridGerichteClick();
    void TimerdblKlickTimer();
    void DBCtrlGridGerichteKeyDown(int &Key);
    void DBCtrlGridGerichteEnter();
    void DBGridAnbieterMouseUp();
    void ImageFavoritClick();
    void ButtonRandomClick();
    void RadioGroupSortierungClick();
    void pVoteoeffnen();
    // The crop dialog's accepted picture into the current dish: at most 315 x 236 pixels,
    // proportions kept, as JPEG. The dish reaches the database when it is saved.
    void pBildUebernehmen(const QImage &bild);

    // The click pairing of the tiles: 100 ms ticks; a pair must complete before the second.
    QTimer TimerdblKlick;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setUpControls();
    void setUpPictures();
    void setUpPopups();
    void bindControls();
    void connectHandlers();
    void connectTiles();
    void DBCtrlGridGerichtePaintPanel(forms::DBCtrlGridPanel &panel);
    void pInsertPicturesInGrid(forms::DBCtrlGridPanel &panel, const QRect &unten);
    void pBindAnbieterDetails(bool bGerichte);
    // The menu read again because the focus entered the tiles or the details: not when a box
    // of the program gave the focus back, and without an action of the person when the window
    // was activated.
    TFehlenderBezug fSpeisekarteBeimBetreten();
    // The control under the pointer takes the focus, so that the wheel turns it.
    void pFocusUnterDemZeiger(QWidget *control);
    void pDruckAuf(QWidget *control);
    void pNachAktionLesen();
    // Says that another workstation deleted the row the person came for.
    void pGeloeschtMelden(TFehlenderBezug geloescht);
    void pSetAnbieterDetailsEnabled(bool enabled);
    void pSetSortierungEnabled(bool enabled);
    void pAnbieterNeuFreigeben();
    // The end of an edit whose changes were given up, before the lists are read again.
    void pVerworfen();
    // The favourites lock, when an edit ended on FAVORITEN.
    void pFavoritenSperren();
    void pGerichtFertig();
    QList<QWidget *> anbieterEditControls() const;
    QList<QWidget *> gerichtEditControls() const;

    TDataModuleMain &m_dm;
    TSession &m_session;
    std::unique_ptr<Ui::TPageKarte> ui;
    TOrderListCommands *m_commands = nullptr;
    QRandomGenerator *m_random;
    QHash<TMainControl, QWidget *> m_controls;
    forms::ImageList m_glyphs{24, 24};
    QMenu *PopupMenuAnbieter;
    QMenu *PopupMenuGericht;
    QMenu *PopupMenuBild;
    QAction *AnbieterEinfuegen;
    QAction *AnbieterEntfernen;
    QAction *GerichtVoten;
    QAction *GerichtEinfuegen;
    QAction *GerichtEntfernen;
    // The focus last entered the tiles by the person's pointer or keys, not by the program.
    bool m_bKachelnVonHand = false;
    // Where the focus last entered the tiles or the details, the menu was not read: a box gave
    // the focus back, or the read failed.
    bool m_bBetretenUngelesen = false;
    // The last action handled by pAktion.
    quint64 m_iLetzteAktion = 0;
    // The provider that was current when the press on the provider list began.
    std::optional<int> m_iAnbieterBeimDruck;
    bool bDblKlick = false;
    QString sKlickedID;
    int m_iTimerTag = 0;
    // Drawn once for every tile: spiciness levels 0 to 4 and the tile's star.
    std::array<QPixmap, 5> m_schaerfe;
    QPixmap m_stern;
};
