#pragma once

#include <QString>

#include <exception>

// Reports a caught exception in the error report dialog, with sMeldungNormal in front of its
// message, and appends the report to the error log; with bDisplayException false the report is
// only built and logged. A shown report's lead text stays in force for the reports that follow,
// also for those that arrive through the application's exception handler; a report only logged
// leaves the lead text and the showing of the following reports as they were. A log that cannot
// be written is told, never raised.
void S_ErrorBoxSQL(const QString &sMeldungNormal, std::exception_ptr Error, bool bDisplayException);
