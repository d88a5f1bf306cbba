/*
 * Stateless helpers that work mostly on their arguments. Texts are scanned with 1-based positions,
 * and numbers are rounded through their decimal digits rather than binary arithmetic. Names come
 * from the host and the user database. All three message box functions end in
 * KolmMessageDlgPosHelp, which fills a request from the forms layer. The shell and rounding
 * helpers report their failures through KolmMessageDlg.
 */
#include "base/Clipper.h"

#include "platform/shell/Shell.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const QString defaultName = QStringLiteral("DEFAULT");
// Windows keeps these names in a buffer of 200 characters; a longer one counts as unreadable.
constexpr int maxNameLength = 199;

QString nameOrDefault(const QString &name)
{
    // An empty name and a name of 200 or more characters both give DEFAULT.
    return name.isEmpty() || name.size() > maxNameLength ? defaultName : name;
}

void showError(const QString &text)
{
    KolmMessageDlg(text, forms::mtError, {forms::mbOK}, 0, 0, QString());
}

QString shellRunErrorText(int result, const QString &cFileName)
{
    // Three known shell results get their own text; any other result falls through to the general
    // text with its number.
    switch (result) {
    case shell::FileNotFound:
        return QStringLiteral("Fehler bei Shellrun ! - Datei ") + cFileName +
               QStringLiteral(" nicht gefunden.");
    case shell::PathNotFound:
        return QStringLiteral("Fehler bei Shellrun ! - Pfad nicht gefunden.");
    case shell::AccessDenied:
        return QStringLiteral("Fehler bei Shellrun ! - Zugriff verweigert.");
    }
    return QStringLiteral("Programm ") + cFileName +
           QStringLiteral(" konnte nicht ausgeführt werden.\nFehlernummer : ") +
           QString::number(result) + QStringLiteral("  bei Shellrun.");
}

// Texts as the general float format writes values that are no numbers; they do not read back.
QString floatText(long double value)
{
    // Only non-finite values arrive here, so anything that is not NaN is an infinity, and its sign
    // picks the text.
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// When the text cannot be read, from_chars leaves value untouched, so the result is 0.
long double readDecimal(const std::string &text)
{
    long double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The value's 15 significant digits, rounded half away from zero to `decimals` places, all in
// decimal digits so that 2.675 (stored as 2.67499...) rounds up as written.
long double roundOnFifteenDigits(long double value, int decimals)
{
    constexpr int significantDigits = 15;
    std::array<char, 64> buffer{};
    // Precision 14 gives one digit before the point and 14 after, the 15 significant digits; 2.675
    // becomes 2.67500000000000e+00.
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                       std::chars_format::scientific, significantDigits - 1);
    const std::string text(buffer.data(), written.ptr);
    const bool negative = text.front() == '-';
    const std::size_t mantissaStart = negative ? 1 : 0;
    const std::size_t exponentMark = text.find('e');
    std::string digits = text.substr(mantissaStart, exponentMark - mantissaStart);
    digits.erase(1, 1); // the decimal point after the first digit
    // For that text, digits is 267500000000000 and exponent is 0.
    const int exponent = std::atoi(text.c_str() + exponentMark + 1);

    // kept counts the digits in front of the cut: for 2.675 to 2 places it is 0 + 1 + 2 = 3. When
    // it reaches 15, nothing is cut and the 15-digit text is read back.
    const int kept = exponent + 1 + decimals;
    if (kept >= significantDigits)
        return readDecimal(text);
    long long units = 0;
    for (int i = 0; i < kept; ++i)
        units = units * 10 + (digits[i] - '0');
    // The first dropped digit decides: 267 becomes 268 because digits[3] is 5. With kept 0, as for
    // 0.06 to 1 place, the lead digit 6 alone rounds up to 1. With kept below 0, no digit is read
    // and the result is 0.
    if (kept >= 0 && digits[kept] >= '5')
        ++units;
    // A value that rounds to nothing gives 0 without its sign.
    if (units == 0)
        return 0;
    // The units are scaled back by the decimal exponent: 268e-2 reads as 2.68.
    return readDecimal((negative ? "-" : "") + std::to_string(units) + "e-" +
                       std::to_string(decimals));
}

int hexDigitValue(char c)
{
    // Upper-case letters only, since fHexStringToByte upper-cases first; -1 marks any other
    // character.
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

int compareParts(int found, int required)
{
    return found < required ? -1 : (found > required ? 1 : 0);
}

} // namespace

QString AllTrim(const QString &cString)
{
    // at reads a 1-based position, so start and end follow the callers' counting.
    const auto at = [&cString](qsizetype position) { return cString.at(position - 1); };
    const qsizetype length = cString.size();
    qsizetype start = 1;
    qsizetype end = length;
    // start stops before the last character, so a text of blanks only leaves start on its last
    // blank.
    while (start < length && at(start) == QLatin1Char(' '))
        ++start;
    while (end > start && (at(end) == QLatin1Char(' ') || at(end) == QChar(0)))
        --end;
    // Only a text of blanks only reaches this with end equal to start on a blank. An empty text
    // has end 0 and start 1, so at is never read for it. "  ab " gives start 3, end 4 and the
    // result "ab".
    if (end == start && at(start) == QLatin1Char(' '))
        return {};
    return cString.mid(start - 1, end - start + 1);
}

QString DigitsOnly(const QString &sTxt)
{
    QString digits;
    for (QChar c : sTxt) {
        if (IsDigit(c))
            digits.append(c);
    }
    return digits;
}

QString Upper(const QString &sTxt)
{
    // Character by character, as the platform does: one without a single upper-case character,
    // such as "ß", stays, so the text keeps its length.
    QString upper = sTxt;
    for (QChar &c : upper)
        c = c.toUpper();
    return upper;
}

QString S_FillUpL(const QString &aString, qint64 iLength, QChar aChar)
{
    // A text that is already as long or longer, and any non-positive iLength, return aString
    // unchanged.
    if (aString.size() >= iLength)
        return aString;
    return QString(iLength - aString.size(), aChar) + aString;
}

int S_RightPos(const QString &sSubString, const QString &sString)
{
    // Candidates run from the last start that leaves room for the substring down to 1: "." in
    // "a.b.c" is checked at 5, then found at 4. A substring longer than the text starts below 1
    // and gives 0.
    for (qsizetype candidate = sString.size() - sSubString.size() + 1; candidate > 0; --candidate) {
        if (QStringView(sString).mid(candidate - 1, sSubString.size()) == sSubString)
            return static_cast<int>(candidate);
    }
    return 0;
}

bool IsDigit(QChar cTxt)
{
    return cTxt >= QLatin1Char('0') && cTxt <= QLatin1Char('9');
}

bool IsInteger(const QString &sString)
{
    // The pattern rules out blanks and other characters; toInt then rejects what does not fit, so
    // 2147483648 gives false.
    static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]+$"));
    bool fits = false;
    if (integer.match(sString).hasMatch())
        sString.toInt(&fits);
    return fits;
}

QString ExtractFileNameOhneExt(const QString &sFileName)
{
    // Backslash, slash and colon all end a folder part. lastIndexOf gives -1 when none is present,
    // so the whole text is taken. C:\dir\file.tar.gz gives file.tar, and .profile gives an empty
    // name.
    const qsizetype folderEnd =
        std::max({sFileName.lastIndexOf(QLatin1Char('\\')), sFileName.lastIndexOf(QLatin1Char('/')),
                  sFileName.lastIndexOf(QLatin1Char(':'))});
    const QString name = sFileName.mid(folderEnd + 1);
    const int dot = S_RightPos(QStringLiteral("."), name);
    return dot > 0 ? name.left(dot - 1) : name;
}

QString fBackslashAnPfad(const QString &sPfad)
{
    if (sPfad.endsWith(QLatin1Char('/')) || sPfad.endsWith(QLatin1Char('\\')))
        return sPfad;
    // An empty path becomes "/".
    return sPfad + QLatin1Char('/');
}

bool fbFieldIsNoMODField(const QString &sFieldName)
{
    static const QStringList auditFields = {QStringLiteral("MODUSER"), QStringLiteral("MODPLATZ"),
                                            QStringLiteral("MODZEIT"), QStringLiteral("MODIP")};
    // Compared after Upper, so modUser also counts as an audit column.
    return !auditFields.contains(Upper(sFieldName));
}

bool S_ShellRun(const QString &cFileName, const QString &cPara, const QString &cDir)
{
    const int result = shell::shellExecute(cFileName, cPara, cDir);
    // Results above 32 mean success; 32 and below are the error codes that shellRunErrorText turns
    // into text.
    if (result > 32)
        return true;
    showError(shellRunErrorText(result, cFileName));
    return false;
}

QString GetTempDatei()
{
    // An unusable TMPDIR gives no folder at all rather than the current one.
    const QString folder = QDir::tempPath();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return {};
    QByteArray pattern = QDir(folder).filePath(QStringLiteral("XXXXXX")).toLocal8Bit();
    // mkstemp replaces the six X in the buffer itself and creates the file, so pattern holds the
    // final name afterwards. The descriptor is then closed and the empty file stays.
    const int descriptor = mkstemp(pattern.data());
    if (descriptor < 0)
        return {};
    close(descriptor);
    return QString::fromLocal8Bit(pattern);
}

QString Kolm_GetComputerName()
{
    return nameOrDefault(QSysInfo::machineHostName());
}

QString Kolm_GetUserName()
{
    const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf may give -1 when there is no limit; 16384 bytes then hold the entry's strings.
    std::vector<char> buffer(suggested > 0 ? suggested : 16384);
    passwd entry{};
    passwd *found = nullptr;
    // The effective user is looked up; a failed lookup and a user without an entry both give
    // DEFAULT.
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return defaultName;
    return nameOrDefault(QString::fromLocal8Bit(found->pw_name));
}

long double RoundExtended(long double feValue, quint8 ibDezimalStellen)
{
    // Infinity and NaN have no digits to round; the message names them through floatText.
    if (!std::isfinite(feValue)) {
        showError(QStringLiteral("Fehler in Routine Clipper.RoundExtended: '") +
                  floatText(feValue) + QStringLiteral("' ist kein gültiger Gleitkommawert"));
        return feValue;
    }
    return roundOnFifteenDigits(feValue, ibDezimalStellen);
}

quint8 fHexStringToByte(const QByteArray &sHexString)
{
    const QByteArray digits = sHexString.toUpper();
    // Higher places are multiples of 256 and vanish in the byte, so only the last two count;
    // a character that is no digit takes the value of the one after it.
    int low = 0;
    int high = 0;
    int previous = 0;
    // Walks at most two characters from the right. "1FF" takes F as low and F as high, giving 255.
    // "G1" takes 1 as low and, since G is no digit, 1 again as high, giving 17. An empty text
    // gives 0.
    for (qsizetype i = digits.size() - 1, place = 0; i >= 0 && place < 2; --i, ++place) {
        const int value = hexDigitValue(digits.at(i));
        previous = value >= 0 ? value : previous;
        (place == 0 ? low : high) = previous;
    }
    return static_cast<quint8>(high * 16 + low);
}

QByteArray fByteToHexString(quint8 bValue)
{
    static const char hexDigits[] = "0123456789ABCDEF";
    // High nibble first: 0xAB gives AB, and 0x05 gives 05.
    return QByteArray().append(hexDigits[bValue >> 4]).append(hexDigits[bValue & 0x0F]);
}

int fiFirstVersionPartAsInteger(QString &sVersion)
{
    const qsizetype dot = sVersion.indexOf(QLatin1Char('.'));
    const QString part = dot < 0 ? sVersion : sVersion.left(dot);
    // Without a dot the whole rest is used up, so later calls see an empty text and give 0.
    sVersion = dot < 0 ? QString() : sVersion.mid(dot + 1);
    return IsInteger(part) ? part.toInt() : 0;
}

void pGetFileVersionAsInteger(int &iHaupt, int &iNeben, int &iAusgabe, int &iBuild,
                              const QString &sVersion)
{
    QString rest = sVersion;
    // The parts are taken in order from one copy, so "1.2" gives 1, 2, 0, 0.
    iHaupt = fiFirstVersionPartAsInteger(rest);
    iNeben = fiFirstVersionPartAsInteger(rest);
    iAusgabe = fiFirstVersionPartAsInteger(rest);
    iBuild = fiFirstVersionPartAsInteger(rest);
}

bool fbVersionGroesserGleich(int iHauptVersQuelle, int iNebenVersQuelle, int iAusgabeQuelle,
                             int iBuildQuelle, int iHauptVersDef, int iNebenVersDef,
                             int iAusgabeDef, int iBuildDef)
{
    for (int order : {compareParts(iHauptVersQuelle, iHauptVersDef),
                      compareParts(iNebenVersQuelle, iNebenVersDef),
                      compareParts(iAusgabeQuelle, iAusgabeDef)}) {
        if (order != 0)
            return order > 0;
    }
    return iBuildQuelle >= iBuildDef;
}

int KolmMessageDlgPosHelp(const QString &Msg, forms::TMsgDlgType DlgType,
                          forms::TMsgDlgButtons Buttons, int HelpCtx, int X, int Y,
                          const QString &HelpFileName, forms::TMsgDlgBtn DefaultBtn,
                          const QString &sCaption)
{
    forms::MessageRequest request =
        forms::makeMessageRequest(Msg, DlgType, Buttons, DefaultBtn, sCaption);
    // Message, type, buttons, default button and caption go through the forms layer; help and
    // position are set on the request afterwards.
    request.helpContext = HelpCtx;
    request.helpFileName = HelpFileName;
    request.x = X;
    request.y = Y;
    return forms::showMessageDialog(request);
}

quint16 KolmMessageDlg(const QString &Msg, forms::TMsgDlgType aType, forms::TMsgDlgButtons aButtons,
                       int HelpCtx, int /*iDefaultBtn*/, const QString &sCaption)
{
    return static_cast<quint16>(KolmMessageDlgPosHelp(Msg, aType, aButtons, HelpCtx, -1, -1,
                                                      QString(), forms::mbOK, sCaption));
}

int KolmMessageDlgDefaultButton(const QString &Msg, forms::TMsgDlgType aType,
                                forms::TMsgDlgButtons aButtons, int HelpCtx,
                                forms::TMsgDlgBtn DefaultBtn, const QString &sCaption)
{
    return KolmMessageDlgPosHelp(Msg, aType, aButtons, HelpCtx, -1, -1, QString(), DefaultBtn,
                                 sCaption);
}
