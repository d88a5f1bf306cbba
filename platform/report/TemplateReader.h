#pragma once

#include "platform/report/ReportTemplate.h"

#include <QSet>
#include <QXmlStreamReader>

namespace report {

// Reads a report template from its XML text:
//
//   <report dataset="ClientDataSetVote" page="A4" margins="15 15 15 15" font-family="DejaVu Sans"
//           font-size="10">
//     <title height="20"><label x="0" y="0" width="180" height="10" font-size="16"
//            bold="true">Bestellung</label></title>
//     <group field="Anbieter">
//       <header height="9"><field name="Anbieter" x="0" y="1" width="180" height="7"/></header>
//       <footer height="8"><sum field="Preis" factor="Anzahl" format="#,##0.00 €" .../></footer>
//     </group>
//     <detail height="6">...</detail>
//   </report>
//
// Bands: title, pageHeader, group (header, footer), detail, summary, pageFooter. Elements: label,
// field, sum (only in group footers and the summary), picture (file="..." beside the template,
// or Base64 content), box, line. Each element has x, y, width, height in millimetres and may set
// font-family, font-size (points), bold, italic, color, fill, frame ("all" or any of "left top
// right bottom"), frame-width (mm), frame-color, align (left, center, right), valign (top,
// center, bottom) and wrap; bands and the report pass their font and colour on to what they
// hold. Whatever cannot be read raises TemplateError naming the line and column.
class TemplateReader
{
public:
    // source names the template in messages; pictures given by file are looked up in
    // baseFolder.
    static ReportTemplate read(const QString &text, const QString &baseFolder,
                               const QString &source = QString());
    // Reads a template file; ReportError when it cannot be opened.
    static ReportTemplate readFile(const QString &fileName);

private:
    struct Style
    {
        QFont font;
        QColor color;
    };

    TemplateReader(const QString &text, const QString &baseFolder, const QString &source);

    ReportTemplate readReport();
    void readReportChild(ReportTemplate &result, const Style &style);
    Group readGroup(const Style &style);
    Band readBand(const Style &style);
    Element readElement(const Style &style);
    ElementKind elementKind() const;
    void readElementContent(Element &element);
    void readPicture(Element &element);
    void checkElementAttributes(ElementKind kind);
    void checkAttributes(const QSet<QString> &allowed);
    void readFrame(Element &element);
    Qt::Alignment alignment(bool wrap);
    Style styleFrom(const Style &outer);
    void takeBand(Band &band, const Style &style, const QString &name);
    void finishEmptyElement();

    QString attribute(const QString &name) const;
    QString requiredAttribute(const QString &name);
    double length(const QString &name, bool required);
    bool flag(const QString &name, bool fallback);
    QColor colour(const QString &name, const QColor &fallback);
    QMarginsF margins();

    [[noreturn]] void fail(const QString &reason) const;
    [[noreturn]] void failXml() const;
    bool nextChild();

    QXmlStreamReader m_xml;
    QString m_text;
    QString m_baseFolder;
    QString m_source;
    bool m_inSumBand = false;
};

} // namespace report
