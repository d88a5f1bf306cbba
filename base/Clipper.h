#pragma once

#include "platform/forms/MessageDialog.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Small stateless helpers for texts, numbers, paths, the shell, the computer and user name,
// hexadecimal bytes, four-part version numbers, and the message boxes nearly every message of
// the program goes through. Character positions are 1-based, as callers count them.

// Without blanks at the left and without blanks and #0 at the right; a #0 that is the first
// character after the leading blanks stays.
QString AllTrim(const QString &cString);
QString DigitsOnly(const QString &sTxt);
// Upper case character by character; the text keeps its length ("ß" stays).
QString Upper(const QString &sTxt);
// aString with aChar put in front until it is iLength characters long.
QString S_FillUpL(const QString &aString, qint64 iLength, QChar aChar);
// Position of the last occurrence, 0 when there is none; an empty sSubString gives length + 1.
int S_RightPos(const QString &sSubString, const QString &sString);
bool IsDigit(QChar cTxt);
// An optional sign and decimal digits that fit a 32-bit signed integer.
bool IsInteger(const QString &sString);
// The file name without folder and without the extension from its last '.' on.
QString ExtractFileNameOhneExt(const QString &sFileName);
// The folder with a trailing separator.
QString fBackslashAnPfad(const QString &sPfad);
// False for the audit columns MODUSER, MODPLATZ, MODZEIT and MODIP, in any letter case.
bool fbFieldIsNoMODField(const QString &sFieldName);

// Opens a URL or document or starts a program (parameters as an argument list, never through a
// shell); a failure is reported in an error box and gives false.
bool S_ShellRun(const QString &cFileName, const QString &cPara, const QString &cDir);
// A new empty file (mode 0600) with a unique name in the temporary folder; empty on failure.
QString GetTempDatei();
// "DEFAULT" when the name cannot be read.
QString Kolm_GetComputerName();
QString Kolm_GetUserName();

// Rounded half away from zero on the value's 15 significant decimal digits (2.675 gives 2.68).
// A value that cannot be rounded (not a finite number) is reported and returned unchanged.
long double RoundExtended(long double feValue, quint8 ibDezimalStellen);
// Read from the right after upper-casing; only the last two digits count ('1FF' gives 255), and
// a character that is no hexadecimal digit takes the value of the digit after it.
quint8 fHexStringToByte(const QByteArray &sHexString);
QByteArray fByteToHexString(quint8 bValue);
// Takes the first dot-separated part off sVersion; 0 when it is no integer.
int fiFirstVersionPartAsInteger(QString &sVersion);
void pGetFileVersionAsInteger(int &iHaupt, int &iNeben, int &iAusgabe, int &iBuild,
                              const QString &sVersion);
bool fbVersionGroesserGleich(int iHauptVersQuelle, int iNebenVersQuelle, int iAusgabeQuelle,
                             int iBuildQuelle, int iHauptVersDef, int iNebenVersDef,
                             int iAusgabeDef, int iBuildDef);

// The general message box. X and Y place its left and top edge when 0 or more; both negative
// centre it on the main window. An empty caption keeps the caption of the dialog type.
int KolmMessageDlgPosHelp(const QString &Msg, forms::TMsgDlgType DlgType,
                          forms::TMsgDlgButtons Buttons, int HelpCtx, int X, int Y,
                          const QString &HelpFileName, forms::TMsgDlgBtn DefaultBtn,
                          const QString &sCaption);
// Centred, with OK as the default button, so a box without OK has no default button. The
// sixth argument is accepted for callers' sake and has no effect.
quint16 KolmMessageDlg(const QString &Msg, forms::TMsgDlgType aType, forms::TMsgDlgButtons aButtons,
                       int HelpCtx, int iDefaultBtn, const QString &sCaption);
int KolmMessageDlgDefaultButton(const QString &Msg, forms::TMsgDlgType aType,
                                forms::TMsgDlgButtons aButtons, int HelpCtx,
                                forms::TMsgDlgBtn DefaultBtn, const QString &sCaption);
