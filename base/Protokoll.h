#pragma once

#include <QObject>
#include <QString>

// Appends one line per call to a text file in Windows-1252 with CR LF line ends, optionally
// prefixed with the date and the time. On its first enabled call it either deletes the file left
// from earlier runs or cuts it down to its newest lines. Any file failure raises
// core::EInOutError; the line is then lost and the logger stays usable.
class TKolmProtokoll : public QObject
{
    Q_OBJECT
public:
    explicit TKolmProtokoll(QObject *AOwner = nullptr);

    void Protokoll(const QString &sProtokolltext);

    bool Enabled() const { return bEnabled; }
    void pSetEnabled(bool Value) { bEnabled = Value; }
    bool Datum() const { return bDatum; }
    void pSetDatum(bool Value) { bDatum = Value; }
    bool Uhrzeit() const { return bUhrzeit; }
    void pSetUhrzeit(bool Value) { bUhrzeit = Value; }
    bool DeleteOldFile() const { return bDeleteOldFile; }
    void pSetDeleteOldFile(bool Value) { bDeleteOldFile = Value; }
    QString FileName() const { return aFileName; }
    void pSetFileName(const QString &Value) { aFileName = Value; }
    qint32 MaxLines() const { return iMaxLines; }
    void pSetMaxLines(qint32 Value) { iMaxLines = Value; }

private:
    void prepareOldFile();
    QString withPrefixes(const QString &text) const;

    bool bEnabled = true;
    bool bDatum = true;
    bool bUhrzeit = true;
    bool bDeleteOldFile = true;
    bool bErsterAufruf = true;
    QString aFileName = QStringLiteral("Protokoll.txt");
    qint32 iMaxLines = 5000;
};
