#pragma once

class QTranslator;

namespace forms {

// Qt's own windows (file dialogs, the print preview, standard buttons, edit context menus) speak
// German, as the program does: loads Qt's German translations into the application. The
// translator belongs to the application; deleting it takes the translations back. Nullptr when
// they are not installed (Debian's qt6-translations-l10n); those windows then speak English.
QTranslator *installQtGermanTranslation();

} // namespace forms
