#pragma once

#include "controls/KolmEditFamily.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Edit.h"
#include "platform/forms/MaskEdit.h"
#include "platform/forms/Memo.h"

// What every member of the styled edit family keeps on top of its platform control: the three
// state colours and the read-only state they depend on, set as the family's colour table says,
// whether the frame shows the modified colour, and where the pointer is.
template <class PlatformControl> class TKolmEditFamilyMember : public PlatformControl
{
public:
    enum TMouseLoc
    {
        mlNone, // pointer away, nothing pressed
        mlOver, // pointer over the control, or the control focused
        mlDown, // a mouse button pressed on the control
    };

    forms::TColor EnterActiveColor() const { return FColors.Active; }
    void setEnterActiveColor(forms::TColor value);
    forms::TColor EnterInActiveColor() const { return FColors.InActive; }
    void setEnterInActiveColor(forms::TColor value);
    forms::TColor EnterReadOnlyColor() const { return FColors.ReadOnly; }
    void setEnterReadOnlyColor(forms::TColor value);

    virtual bool ReadOnly() const { return FReadOnly; }
    bool ShowModifiedColor() const { return FModifiedColor; }
    void setShowModifiedColor(bool value) { FModifiedColor = value; }

    // Takes the focus when the control has none and can take it; true when it has it now.
    bool RequestFocus();
    // One colour in every state, until one of the colour properties is set again.
    void pSetStaticColor(forms::TColor aColor);
    // Repaints the control with its frame at once.
    void RPaint();

protected:
    TKolmEditFamilyMember(QWidget *AOwner, TEditMember member);

    // A subclass with a colour rule of its own (the data-aware edit): the control leaves to it
    // what the colour table marks as left to such a rule, and the back colour of its records.
    virtual bool HasOwnColorRule() const { return false; }
    // Sets the colour and repaints as the colour table says for the event.
    void ApplyColor(TColorEvent event);

    TEditMember Member() const { return FMember; }
    const TEnterColors &Colors() const { return FColors; }

    TMouseLoc FMouseLoc = mlNone;
    bool FMouseOver = false;
    bool FReadOnly = false;
    bool FModifiedColor = true;

private:
    void setStateColor(forms::TColor &field, forms::TColor value, TColorEvent event);

    const TEditMember FMember;
    TEnterColors FColors;
};

extern template class TKolmEditFamilyMember<forms::Edit>;
extern template class TKolmEditFamilyMember<forms::MaskEdit>;
extern template class TKolmEditFamilyMember<forms::Memo>;
extern template class TKolmEditFamilyMember<forms::ComboBox>;
