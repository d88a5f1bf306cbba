#pragma once

#include "controls/KolmCustomEdit.h"
#include "platform/forms/Alignment.h"

// The styled single-line edit: the family's colours and themed frame, Ctrl+Enter for a linked
// button, its own alignment and the desktop's password symbol. Its colour also follows its
// window becoming active or inactive.
class TKolmEdit : public TKolmCustomEdit<forms::Edit>
{
    Q_OBJECT
public:
    explicit TKolmEdit(QWidget *AOwner = nullptr);

    void setModified(bool value) override;
    TKolmButton *KolmButton() const { return FKolmButton.Button(); }
    void setKolmButton(TKolmButton *value) { FKolmButton.setButton(value); }
    forms::TAlignment Alignment() const { return FAlignment; }
    void setAlignment(forms::TAlignment value);
    bool DefaultPasswordSymbol() const { return FDefaultPasswordSymbol; }
    void setDefaultPasswordSymbol(bool value);

protected:
    TKolmButtonLink *ButtonLink() override { return &FKolmButton; }
    void SetItemInfo(const QString &state, theme::TTBXItemInfo &IInfo,
                     theme::TTBXEditInfo &EInfo) override;

private:
    forms::TAlignment FAlignment = forms::taLeftJustify;
    bool FDefaultPasswordSymbol = false;
    TKolmButtonLink FKolmButton;
};
