#pragma once

#include <QStringList>

namespace report {

// Where the program looks for a report template given by its bare name, in this order: the
// current folder, the program's folder, the installed data folder (share/zmb beside the
// program's bin folder).
QStringList templateFolders();

// The path of the first template of that name; ReportError naming the folders when none has it.
QString locateTemplate(const QString &fileName);

} // namespace report
