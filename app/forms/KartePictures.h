#pragma once

#include <QPixmap>

// The menu page's pictures, drawn rather than loaded: the spiciness levels for the dish tiles,
// the favourite stars and the glyphs of the picture buttons.
namespace KartePictures {

constexpr int iSchaerfeBreite = 69;
constexpr int iSchaerfeHoehe = 23;

// Level 1 to 4 as that many red chillies on a transparent strip; level 0 is empty.
QPixmap Schaerfe(int iStufe);
// A golden star for a favourite, a grey outline otherwise.
QPixmap Stern(bool bFavorit, int iGroesse);

enum class TGlyph
{
    Speichern,
    Verwerfen,
    Hinzufuegen,
    Loeschen,
    Anrufen,
    Zufall,
};
QPixmap Glyph(TGlyph glyph, int iGroesse);

} // namespace KartePictures
