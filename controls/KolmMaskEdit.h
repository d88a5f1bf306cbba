#pragma once

#include "controls/KolmCustomEdit.h"

// The styled masked edit, the base of the data-aware edit: the family's colours and themed
// frame, Ctrl+Enter for a linked button, and hover tracking of the frame. A subclass with a
// colour rule of its own (HasOwnColorRule) does the colouring the colour table leaves to it.
class TKolmMaskEdit : public TKolmCustomEdit<forms::MaskEdit>
{
    Q_OBJECT
public:
    explicit TKolmMaskEdit(QWidget *AOwner = nullptr);

    void setModified(bool value) override;
    TKolmButton *KolmButton() const { return FKolmButton.Button(); }
    void setKolmButton(TKolmButton *value) { FKolmButton.setButton(value); }
    // Whether the pointer entering and leaving repaints the frame; the state follows it anyway.
    bool HotTracking() const { return FHotTrack; }
    void setHotTracking(bool value);

protected:
    bool EditCanModify() override { return !ReadOnly(); }
    TKolmButtonLink *ButtonLink() override { return &FKolmButton; }
    bool HoverRepaints() const override { return FHotTrack; }
    void SetItemInfo(const QString &state, theme::TTBXItemInfo &IInfo,
                     theme::TTBXEditInfo &EInfo) override;
    // The platform's change handling, without the family's.
    void Change() override { forms::MaskEdit::Change(); }

private:
    bool FHotTrack = false;
    TKolmButtonLink FKolmButton;
};
