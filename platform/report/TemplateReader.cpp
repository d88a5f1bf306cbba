/*
 * Parses a report template's XML text into a ReportTemplate in one pass of QXmlStreamReader.
 * readReport checks the root and its attributes, then reads each band or group in turn down to its
 * elements. A style (font and colour) is handed down, and each level may override it with its own
 * attributes. Every problem goes through fail, which throws TemplateError with the reader's
 * current line and 1-based column, so reading stops at the first fault. This covers malformed XML,
 * unknown names or attributes, and bad values. m_inSumBand is set only while a summary or group
 * footer is read, which is where sum elements are accepted.
 */
#include "platform/report/TemplateReader.h"

#include "platform/report/ReportError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace report {

namespace {

// Allowed at every level because styleFrom reads them on the report, group, band and element
// alike.
const QSet<QString> styleAttributes{QStringLiteral("font-family"), QStringLiteral("font-size"),
                                    QStringLiteral("bold"), QStringLiteral("italic"),
                                    QStringLiteral("color")};

// Taken by value so that unite changes the copy and the shared styleAttributes stay as they are.
QSet<QString> withStyle(QSet<QString> names)
{
    return names.unite(styleAttributes);
}

// These sets depend on styleAttributes above. Objects in one translation unit are initialised in
// order of definition, so it is ready first.
const QSet<QString> reportAttributes =
    withStyle({QStringLiteral("dataset"), QStringLiteral("page"), QStringLiteral("margins")});
const QSet<QString> bandAttributes = withStyle({QStringLiteral("height")});
const QSet<QString> elementAttributes =
    withStyle({QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("width"),
               QStringLiteral("height"), QStringLiteral("fill"), QStringLiteral("frame"),
               QStringLiteral("frame-width"), QStringLiteral("frame-color"),
               QStringLiteral("align"), QStringLiteral("valign"), QStringLiteral("wrap")});

// Two reader errors get a specific message. Every other kind gets one general message.
QString xmlProblem(QXmlStreamReader::Error error)
{
    if (error == QXmlStreamReader::PrematureEndOfDocumentError)
        return QStringLiteral("Die Vorlage endet, bevor alle Elemente geschlossen sind.");
    if (error == QXmlStreamReader::UnexpectedElementError)
        return QStringLiteral("Dieses Element darf keine weiteren Elemente enthalten.");
    return QStringLiteral("Die Vorlage ist kein gültiges XML.");
}

} // namespace

ReportTemplate TemplateReader::read(const QString &text, const QString &baseFolder,
                                    const QString &source)
{
    TemplateReader reader(text, baseFolder, source);
    return reader.readReport();
}

// Relative picture names in the file resolve against the file's own folder.
ReportTemplate TemplateReader::readFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(
            QStringLiteral("Die Berichtsvorlage \"%1\" kann nicht geöffnet werden: %2")
                .arg(fileName, file.errorString()));
    const QString text = QString::fromUtf8(file.readAll());
    return read(text, QFileInfo(fileName).absolutePath(), fileName);
}

TemplateReader::TemplateReader(const QString &text, const QString &baseFolder,
                               const QString &source)
    : m_xml(text), m_text(text), m_baseFolder(baseFolder), m_source(source)
{}

ReportTemplate TemplateReader::readReport()
{
    // Checked before parsing, so a blank text gets its own message rather than an XML error.
    if (m_text.trimmed().isEmpty())
        fail(QStringLiteral("Die Vorlage ist leer."));
    if (!m_xml.readNextStartElement())
        failXml();
    if (m_xml.name() != u"report")
        fail(QStringLiteral("Die Vorlage muss mit <report> beginnen, nicht mit <%1>.")
                 .arg(m_xml.name()));
    checkAttributes(reportAttributes);
    ReportTemplate result;
    result.dataSet = requiredAttribute(QStringLiteral("dataset"));
    // Only A4, in any letter case, or no value is accepted. pageSize keeps its default of 210 ×
    // 297.
    const QString page = attribute(QStringLiteral("page"));
    if (!page.isEmpty() && page.compare(u"A4", Qt::CaseInsensitive) != 0)
        fail(QStringLiteral("Das Seitenformat \"%1\" wird nicht unterstützt, nur A4.").arg(page));
    result.margins = margins();
    // DejaVu Sans at 10 pt in black unless the report's attributes say otherwise. This style is
    // the base for every band and group.
    const Style style = styleFrom({QFont(QStringLiteral("DejaVu Sans"), 10), Qt::black});
    // nextChild returns false on reaching </report>.
    while (nextChild())
        readReportChild(result, style);
    // Steps past </report>. Whitespace and comments may follow, but any further start element
    // fails.
    m_xml.readNext();
    while (!m_xml.atEnd() && !m_xml.hasError()) {
        if (m_xml.isStartElement())
            fail(QStringLiteral("Nach </report> darf nichts mehr folgen."));
        m_xml.readNext();
    }
    // A premature end of document is let through here. Any other reader error fails.
    if (m_xml.error() != QXmlStreamReader::NoError &&
        m_xml.error() != QXmlStreamReader::PrematureEndOfDocumentError)
        failXml();
    return result;
}

void TemplateReader::readReportChild(ReportTemplate &result, const Style &style)
{
    const QStringView name = m_xml.name();
    if (name == u"title")
        takeBand(result.title, style, QStringLiteral("title"));
    else if (name == u"pageHeader")
        takeBand(result.pageHeader, style, QStringLiteral("pageHeader"));
    else if (name == u"detail")
        takeBand(result.detail, style, QStringLiteral("detail"));
    else if (name == u"summary") {
        // The flag lets checkElementAttributes accept <sum> only inside the summary and is cleared
        // as soon as the band is read.
        m_inSumBand = true;
        takeBand(result.summary, style, QStringLiteral("summary"));
        m_inSumBand = false;
    } else if (name == u"pageFooter")
        takeBand(result.pageFooter, style, QStringLiteral("pageFooter"));
    else if (name == u"group")
        result.groups.push_back(readGroup(style));
    else
        fail(QStringLiteral("Unbekannter Bereich <%1>. Erlaubt sind title, pageHeader, group, "
                            "detail, summary und pageFooter.")
                 .arg(name));
}

void TemplateReader::takeBand(Band &band, const Style &style, const QString &name)
{
    // present is set by readBand, so a second band of the same name fails. Bands never written
    // keep present false and height 0.
    if (band.present)
        fail(QStringLiteral("Der Bereich <%1> steht mehr als einmal in der Vorlage.").arg(name));
    band = readBand(style);
}

Group TemplateReader::readGroup(const Style &style)
{
    checkAttributes(withStyle({QStringLiteral("field")}));
    Group group;
    // Recorded at the start tag so later messages about this group can name its line.
    group.line = int(m_xml.lineNumber());
    group.field = requiredAttribute(QStringLiteral("field"));
    const Style groupStyle = styleFrom(style);
    while (nextChild()) {
        if (m_xml.name() == u"header")
            takeBand(group.header, groupStyle, QStringLiteral("header"));
        else if (m_xml.name() == u"footer") {
            // Group footers, like the summary, may hold sums.
            m_inSumBand = true;
            takeBand(group.footer, groupStyle, QStringLiteral("footer"));
            m_inSumBand = false;
        } else
            fail(QStringLiteral("Eine Gruppe enthält nur <header> und <footer>, nicht <%1>.")
                     .arg(m_xml.name()));
    }
    return group;
}

Band TemplateReader::readBand(const Style &style)
{
    checkAttributes(bandAttributes);
    Band band;
    band.present = true;
    // The height is required. A missing one fails with requiredAttribute's message.
    band.height = length(QStringLiteral("height"), true);
    const Style bandStyle = styleFrom(style);
    while (nextChild())
        band.elements.push_back(readElement(bandStyle));
    return band;
}

Element TemplateReader::readElement(const Style &style)
{
    Element element;
    // The kind is checked before the attributes, so an unknown element is reported by its name and
    // not by its attributes.
    element.kind = elementKind();
    element.line = int(m_xml.lineNumber());
    checkElementAttributes(element.kind);
    // All four geometry attributes are required. Each must be a number from 0 to 10000.
    element.rect =
        QRectF(length(QStringLiteral("x"), true), length(QStringLiteral("y"), true),
               length(QStringLiteral("width"), true), length(QStringLiteral("height"), true));
    const Style own = styleFrom(style);
    element.font = own.font;
    element.color = own.color;
    // An invalid QColor means no fill.
    element.fill = colour(QStringLiteral("fill"), QColor());
    element.wrap = flag(QStringLiteral("wrap"), false);
    // wrap is read first because it changes the default vertical alignment to top.
    element.alignment = alignment(element.wrap);
    // The frame is read after the colour, since frame-color falls back to the element's text
    // colour.
    readFrame(element);
    // Read last because it consumes the element up to its end tag. Attributes are only available
    // while the reader stands on the start tag.
    readElementContent(element);
    return element;
}

ElementKind TemplateReader::elementKind() const
{
    const QStringView name = m_xml.name();
    if (name == u"label")
        return ElementKind::Label;
    if (name == u"field")
        return ElementKind::Field;
    if (name == u"sum")
        return ElementKind::Sum;
    if (name == u"picture")
        return ElementKind::Picture;
    if (name == u"box")
        return ElementKind::Box;
    if (name == u"line")
        return ElementKind::Line;
    fail(QStringLiteral("Unbekanntes Element <%1>. Erlaubt sind label, field, sum, picture, box "
                        "und line.")
             .arg(name));
}

void TemplateReader::checkElementAttributes(ElementKind kind)
{
    // Each kind adds its own attributes, e.g. name, dataset and format for a field.
    QSet<QString> allowed = elementAttributes;
    if (kind == ElementKind::Field)
        allowed.unite(
            {QStringLiteral("name"), QStringLiteral("dataset"), QStringLiteral("format")});
    if (kind == ElementKind::Sum)
        allowed.unite(
            {QStringLiteral("field"), QStringLiteral("factor"), QStringLiteral("format")});
    if (kind == ElementKind::Picture)
        allowed.insert(QStringLiteral("file"));
    checkAttributes(allowed);
    // The attributes are checked before this test, so a sum with an unknown attribute reports that
    // first.
    if (kind == ElementKind::Sum && !m_inSumBand)
        fail(QStringLiteral("Eine Summe <sum> steht nur in einem Gruppenfuß <footer> oder in der "
                            "Zusammenfassung <summary>."));
}

void TemplateReader::readElementContent(Element &element)
{
    switch (element.kind) {
    case ElementKind::Label:
        // A child element inside a label raises UnexpectedElementError, which xmlProblem words.
        // Surrounding whitespace and line breaks are dropped.
        element.text = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement).trimmed();
        break;
    case ElementKind::Field:
        element.field = requiredAttribute(QStringLiteral("name"));
        // Empty means the report's own dataset.
        element.dataSet = attribute(QStringLiteral("dataset"));
        element.format = attribute(QStringLiteral("format"));
        finishEmptyElement();
        break;
    case ElementKind::Sum:
        element.field = requiredAttribute(QStringLiteral("field"));
        element.factorField = attribute(QStringLiteral("factor"));
        element.format = attribute(QStringLiteral("format"));
        finishEmptyElement();
        break;
    case ElementKind::Picture:
        readPicture(element);
        break;
    case ElementKind::Box:
    case ElementKind::Line:
        finishEmptyElement();
        break;
    }
    // Catches errors raised while reading a label's text. The other cases have already failed
    // inside their helpers.
    if (m_xml.hasError())
        failXml();
}

void TemplateReader::readPicture(Element &element)
{
    const QString file = attribute(QStringLiteral("file"));
    // The position is taken before the content is read, so a picture error points at the <picture>
    // start tag.
    const int line = int(m_xml.lineNumber());
    const int column = int(m_xml.columnNumber()) + 1;
    const QString content = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    if (m_xml.hasError())
        failXml();
    // A file takes precedence, and any inline content is then ignored.
    if (!file.isEmpty()) {
        // A relative name resolves against the base folder. An absolute one is kept as is.
        const QString path = QDir(m_baseFolder).absoluteFilePath(file);
        if (!element.picture.load(path))
            throw TemplateError(
                m_source, line, column,
                QStringLiteral("Das Bild \"%1\" kann nicht gelesen werden.").arg(path));
        return;
    }
    // Without a file, the element's text is the image itself in Base64, with surrounding
    // whitespace trimmed.
    const QByteArray data = QByteArray::fromBase64(content.trimmed().toLatin1());
    if (!element.picture.loadFromData(data))
        throw TemplateError(m_source, line, column,
                            QStringLiteral("Das Bild braucht eine Datei (file=\"...\") oder "
                                           "gültige Bilddaten in Base64."));
}

// Box, line, field and sum carry no text. Non-whitespace content fails, and a child element fails
// through ErrorOnUnexpectedElement.
void TemplateReader::finishEmptyElement()
{
    const QString name = m_xml.name().toString();
    const QString content = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    if (m_xml.hasError())
        failXml();
    if (!content.trimmed().isEmpty())
        fail(QStringLiteral("Das Element <%1> enthält keinen Text.").arg(name));
}

void TemplateReader::checkAttributes(const QSet<QString> &allowed)
{
    for (const QXmlStreamAttribute &attribute : m_xml.attributes()) {
        if (!allowed.contains(attribute.name().toString()))
            fail(QStringLiteral("Das Element <%1> kennt die Angabe \"%2\" nicht.")
                     .arg(m_xml.name(), attribute.name()));
    }
}

void TemplateReader::readFrame(Element &element)
{
    // simplified collapses runs of whitespace, so "left   top" splits into two words.
    const QString sides = attribute(QStringLiteral("frame")).simplified();
    // all counts only when it is the whole value. none, like an empty value, sets no edge.
    const bool all = sides == u"all";
    for (const QString &side : sides.split(u' ', Qt::SkipEmptyParts)) {
        if (side != u"all" && side != u"none" && side != u"left" && side != u"top" &&
            side != u"right" && side != u"bottom")
            fail(QStringLiteral("Der Rahmen \"%1\" ist unbekannt: erlaubt sind all, none, left, "
                                "top, right und bottom.")
                     .arg(side));
    }
    // Every word has been checked and no allowed word is part of another, so testing the whole
    // value for the substring is enough.
    element.frame.left = all || sides.contains(u"left");
    element.frame.top = all || sides.contains(u"top");
    element.frame.right = all || sides.contains(u"right");
    element.frame.bottom = all || sides.contains(u"bottom");
    // Without frame-width the Frame default of 0.25 stays.
    if (!attribute(QStringLiteral("frame-width")).isEmpty())
        element.frame.width = length(QStringLiteral("frame-width"), true);
    element.frame.color = colour(QStringLiteral("frame-color"), element.color);
}

Qt::Alignment TemplateReader::alignment(bool wrap)
{
    const QString horizontal = attribute(QStringLiteral("align"));
    const QString vertical = attribute(QStringLiteral("valign"));
    Qt::Alignment result = Qt::AlignLeft;
    if (horizontal == u"center")
        result = Qt::AlignHCenter;
    else if (horizontal == u"right")
        result = Qt::AlignRight;
    else if (!horizontal.isEmpty() && horizontal != u"left")
        fail(QStringLiteral("Die Ausrichtung \"%1\" ist unbekannt: erlaubt sind left, center und "
                            "right.")
                 .arg(horizontal));
    // Wrapped text defaults to the top so its lines grow downwards. Other text defaults to the
    // vertical centre, e.g. wrap="true" with no valign gives left and top.
    if (vertical == u"top" || (vertical.isEmpty() && wrap))
        return result | Qt::AlignTop;
    if (vertical == u"bottom")
        return result | Qt::AlignBottom;
    if (!vertical.isEmpty() && vertical != u"center")
        fail(QStringLiteral("Die Ausrichtung \"%1\" ist unbekannt: erlaubt sind top, center und "
                            "bottom.")
                 .arg(vertical));
    return result | Qt::AlignVCenter;
}

TemplateReader::Style TemplateReader::styleFrom(const Style &outer)
{
    // Starts from the outer style and overrides only what this element states. bold and italic
    // fall back to the outer font's settings.
    Style style = outer;
    const QString family = attribute(QStringLiteral("font-family"));
    if (!family.isEmpty())
        style.font.setFamily(family);
    if (!attribute(QStringLiteral("font-size")).isEmpty()) {
        // Goes through length, which accepts 0 to 10000. Zero is then rejected, and the value is
        // set in points.
        const double size = length(QStringLiteral("font-size"), true);
        if (size <= 0)
            fail(QStringLiteral("Die Schriftgröße muss größer als 0 sein."));
        style.font.setPointSizeF(size);
    }
    style.font.setBold(flag(QStringLiteral("bold"), outer.font.bold()));
    style.font.setItalic(flag(QStringLiteral("italic"), outer.font.italic()));
    style.color = colour(QStringLiteral("color"), outer.color);
    return style;
}

QString TemplateReader::attribute(const QString &name) const
{
    // Values are trimmed, so a missing attribute and an empty or blank one look the same.
    return m_xml.attributes().value(name).toString().trimmed();
}

QString TemplateReader::requiredAttribute(const QString &name)
{
    const QString value = attribute(name);
    if (value.isEmpty())
        fail(QStringLiteral("Dem Element <%1> fehlt die Angabe \"%2\".").arg(m_xml.name(), name));
    return value;
}

double TemplateReader::length(const QString &name, bool required)
{
    // A missing required value fails. A missing optional one gives 0.
    const QString text = required ? requiredAttribute(name) : attribute(name);
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < 0 || value > 10000)
        fail(QStringLiteral("Die Angabe %1=\"%2\" ist keine gültige Zahl (Millimeter oder Punkt, "
                            "mit Punkt als Dezimaltrennzeichen).")
                 .arg(name, text));
    return value;
}

bool TemplateReader::flag(const QString &name, bool fallback)
{
    const QString text = attribute(name);
    if (text.isEmpty())
        return fallback;
    // Only the exact lowercase words are accepted. For example, "True" fails.
    if (text != u"true" && text != u"false")
        fail(QStringLiteral("Die Angabe %1=\"%2\" muss true oder false sein.").arg(name, text));
    return text == u"true";
}

QColor TemplateReader::colour(const QString &name, const QColor &fallback)
{
    const QString text = attribute(name);
    if (text.isEmpty())
        return fallback;
    // Accepts colour names and #-hex forms. Anything QColor cannot read fails.
    const QColor color = QColor::fromString(text);
    if (!color.isValid())
        fail(QStringLiteral("Die Farbe %1=\"%2\" ist unbekannt (zum Beispiel #336699 oder "
                            "black).")
                 .arg(name, text));
    return color;
}

QMarginsF TemplateReader::margins()
{
    const QString text = attribute(QStringLiteral("margins"));
    if (text.isEmpty())
        return {15, 15, 15, 15};
    const QStringList parts = text.simplified().split(u' ');
    QList<double> values;
    for (const QString &part : parts) {
        bool ok = false;
        // The first unreadable part or value outside 0 to 100 empties the list and stops the loop,
        // so the size check below fails. For example, "10 x 10 10" and "10 10 10" both fail.
        values.append(part.toDouble(&ok));
        if (!ok || values.last() < 0 || values.last() > 100)
            values.clear();
        if (values.isEmpty())
            break;
    }
    if (values.size() != 4)
        fail(QStringLiteral("Die Ränder margins=\"%1\" brauchen vier Zahlen in Millimetern: links "
                            "oben rechts unten.")
                 .arg(text));
    // The order is left, top, right, bottom, as the QMarginsF constructor takes it.
    return {values[0], values[1], values[2], values[3]};
}

// False at the parent's end tag. A reader error fails here, so it is not mistaken for the end of
// the children.
bool TemplateReader::nextChild()
{
    const bool found = m_xml.readNextStartElement();
    if (m_xml.hasError())
        failXml();
    return found;
}

// Always throws, so callers such as elementKind need no return after it.
void TemplateReader::fail(const QString &reason) const
{
    // The reader counts columns from 0; people count them from 1.
    throw TemplateError(m_source, int(m_xml.lineNumber()), int(m_xml.columnNumber()) + 1, reason);
}

void TemplateReader::failXml() const
{
    // An error raised with a custom message keeps that message. All other kinds are worded by
    // xmlProblem.
    if (m_xml.error() == QXmlStreamReader::CustomError)
        fail(m_xml.errorString());
    fail(xmlProblem(m_xml.error()));
}

} // namespace report
