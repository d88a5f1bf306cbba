#pragma once

#include <QString>

#include <optional>

// The dish sort choice of the menu page, as the user INI stores it.
enum class TSortierung
{
    ABC = 0,
    Favoriten = 1,
    Haeufigkeit = 2,
    Preis = 3,
};

// The main window's controls whose enabled state the data module decides.
enum class TMainControl
{
    ButtonRandom,
    ButtonGerichtAdd,
    ButtonGerichtDelete,
    ButtonGerichtSave,
    ButtonGerichtCancel,
    ImageFavorit,
    ImageFavoritDisabled,
    CheckBoxFavorit,
    JvDBImageGericht,
    DBEditGerichtName,
    DBMemoGerichtBeschreibung,
    JvValidateEditGerichtPreis,
    JvDBComboBoxSchaerfe,
    JvValidateEditLieferminimum,
    LabelAnbieterLieferminimum,
    PanelGerichtDetails,
    PanelAnbieterDetails,
    ButtonAnbieterAdd,
    ButtonAnbieterDelete,
    ButtonAnbieterSave,
    ButtonAnbieterCancel,
    JvBitBtnCall,
};

// What the data module asks of the main window: which controls to enable, what to show, how
// to bind the provider details, and the window's own state that the dish query depends on.
// The main window implements it; the data module knows no widget. Every call comes on the
// user-interface thread.
class IMainView
{
public:
    virtual ~IMainView() = default;

    virtual void pSetEnabled(TMainControl control, bool enabled) = 0;
    // The favourite star of the current dish: CheckBoxFavorit ticked and ImageFavorit shown when
    // true, ImageFavoritDisabled shown otherwise.
    virtual void pShowFavorit(bool favorit) = 0;

    // The favourites pseudo provider is (true) or is not the current provider.
    virtual void pIsFavorit(bool bFavorit) = 0;
    // The menu page enters / leaves its edit state.
    virtual void pEditieren() = 0;
    virtual void pEditfertig() = 0;
    // Binds the provider detail controls to the provider's / the current dish's data source.
    virtual void pSetDataSourceToAnbieter() = 0;
    virtual void pSetDataSourceToGerichte() = 0;
    // Whether the provider name edit is bound to the dish data source now.
    virtual bool fbAnbieterDetailsOnGerichte() const = 0;
    // Refills the settlement of the order list.
    virtual void pGridFill() = 0;
    // The list date label ("Liste vom " and the date).
    virtual void pShowListDate(const QString &sText) = 0;

    // The selected sort choice of the menu page; none when nothing is selected.
    virtual std::optional<TSortierung> fSortierung() const = 0;
    // The menu page's edit mode (bEdit).
    virtual bool fbEditMode() const = 0;
};

// Stands in while no main window exists: enables nothing, answers "no sort choice" and "not
// editing".
class TNoMainView : public IMainView
{
public:
    void pSetEnabled(TMainControl, bool) override {}
    void pShowFavorit(bool) override {}
    void pIsFavorit(bool) override {}
    void pEditieren() override {}
    void pEditfertig() override {}
    void pSetDataSourceToAnbieter() override {}
    void pSetDataSourceToGerichte() override {}
    bool fbAnbieterDetailsOnGerichte() const override { return false; }
    void pGridFill() override {}
    void pShowListDate(const QString &) override {}
    std::optional<TSortierung> fSortierung() const override { return std::nullopt; }
    bool fbEditMode() const override { return false; }
};
