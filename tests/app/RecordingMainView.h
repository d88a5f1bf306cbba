#pragma once

#include "app/core/MainView.h"

#include <QMap>
#include <QStringList>

// A main view for tests: remembers the enabled state of each control and the favourite star,
// logs the other calls in order, and answers the sort choice and edit mode it is given.
class TRecordingMainView : public IMainView
{
public:
    void pSetEnabled(TMainControl control, bool enabled) override
    {
        enabledState[control] = enabled;
    }
    void pShowFavorit(bool favorit) override { shownFavorit = favorit; }
    void pIsFavorit(bool bFavorit) override
    {
        calls << QStringLiteral("pIsFavorit(%1)").arg(bFavorit);
    }
    void pEditieren() override
    {
        editMode = true;
        calls << QStringLiteral("pEditieren");
    }
    void pEditfertig() override
    {
        editMode = false;
        calls << QStringLiteral("pEditfertig");
    }
    void pSetDataSourceToAnbieter() override
    {
        detailsOnGerichte = false;
        calls << QStringLiteral("pSetDataSourceToAnbieter");
    }
    void pSetDataSourceToGerichte() override
    {
        detailsOnGerichte = true;
        calls << QStringLiteral("pSetDataSourceToGerichte");
    }
    bool fbAnbieterDetailsOnGerichte() const override { return detailsOnGerichte; }
    void pGridFill() override { calls << QStringLiteral("pGridFill"); }
    void pShowListDate(const QString &sText) override { listDate = sText; }
    std::optional<TSortierung> fSortierung() const override { return sortierung; }
    bool fbEditMode() const override { return editMode; }

    // Unknown controls read as never set: std::nullopt.
    std::optional<bool> enabled(TMainControl control) const
    {
        return enabledState.contains(control) ? std::optional(enabledState[control]) : std::nullopt;
    }

    QMap<TMainControl, bool> enabledState;
    std::optional<bool> shownFavorit;
    QStringList calls;
    QString listDate;
    std::optional<TSortierung> sortierung = TSortierung::ABC;
    bool editMode = false;
    bool detailsOnGerichte = false;
};
