/*
 * Gives each member of the edit family its shared colour behaviour. Each colour setter stores its
 * value and then calls ApplyColor. ApplyColor looks up the family's colour table cell for this
 * member and the event, and steps back when the cell is left to a subclass's own colour rule.
 * Otherwise it sets the colour that the cell's rule yields from the three stored colours, the
 * read-only flag and the focus, and repaints when the cell asks for it.
 */
#include "controls/KolmEditFamilyMember.h"

#include "platform/forms/Focus.h"

using forms::TColor;

template <class PlatformControl>
TKolmEditFamilyMember<PlatformControl>::TKolmEditFamilyMember(QWidget *AOwner, TEditMember member)
    : PlatformControl(AOwner), FMember(member)
{}

template <class PlatformControl>
void TKolmEditFamilyMember<PlatformControl>::setEnterActiveColor(TColor value)
{
    setStateColor(FColors.Active, value, TColorEvent::ActiveColorSet);
}

template <class PlatformControl>
void TKolmEditFamilyMember<PlatformControl>::setEnterInActiveColor(TColor value)
{
    setStateColor(FColors.InActive, value, TColorEvent::InActiveColorSet);
}

template <class PlatformControl>
void TKolmEditFamilyMember<PlatformControl>::setEnterReadOnlyColor(TColor value)
{
    setStateColor(FColors.ReadOnly, value, TColorEvent::ReadOnlyColorSet);
}

template <class PlatformControl>
void TKolmEditFamilyMember<PlatformControl>::setStateColor(TColor &field, TColor value,
                                                           TColorEvent event)
{
    // For cells marked NewValueOnly, setting the value a colour already has does nothing, with no
    // colour applied and no repaint. For other cells the same value is applied again.
    if (ColorTable(FMember, event).NewValueOnly && field == value)
        return;
    // The field is one of FColors' members, so it is stored before ApplyColor to let ColorByRule
    // see the new value.
    field = value;
    ApplyColor(event);
}

template <class PlatformControl> bool TKolmEditFamilyMember<PlatformControl>::RequestFocus()
{
    // The colour is applied only when the focus was just requested. The result is read after
    // setFocus, so it reports whatever focus the control holds at that point.
    if (!this->Focused() && forms::CanFocus(*this)) {
        this->setFocus(Qt::OtherFocusReason);
        ApplyColor(TColorEvent::RequestFocus);
    }
    return this->Focused();
}

template <class PlatformControl>
void TKolmEditFamilyMember<PlatformControl>::pSetStaticColor(TColor aColor)
{
    // Each setter applies its own event's rule on the way. The final setColor makes aColor show
    // even where every rule left the colour unchanged.
    setEnterActiveColor(aColor);
    setEnterInActiveColor(aColor);
    setEnterReadOnlyColor(aColor);
    this->setColor(aColor);
}

template <class PlatformControl> void TKolmEditFamilyMember<PlatformControl>::RPaint()
{
    // A hidden control is not painted; repaint paints at once rather than scheduling it.
    if (this->isVisible())
        this->repaint();
}

template <class PlatformControl>
void TKolmEditFamilyMember<PlatformControl>::ApplyColor(TColorEvent event)
{
    const TColorCell cell = ColorTable(FMember, event);
    // A subclass with its own rule gets neither the colour nor the repaint for such cells.
    if (cell.LeftToOwnRule && HasOwnColorRule())
        return;
    // An empty result keeps the current colour; for example, ActiveWhenFocused on an unfocused
    // control.
    if (const auto color = ColorByRule(cell.Rule, FColors, FReadOnly, this->Focused()))
        this->setColor(*color);
    if (cell.Repaint)
        RPaint();
}

// Explicit instantiations for the four platform controls declared extern in the header.
template class TKolmEditFamilyMember<forms::Edit>;
template class TKolmEditFamilyMember<forms::MaskEdit>;
template class TKolmEditFamilyMember<forms::Memo>;
template class TKolmEditFamilyMember<forms::ComboBox>;
