#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <vector>

namespace report {

// What a report template says, read from its file. Lengths are millimetres; positions inside a
// band count from the band's top left corner, the band's left edge being the page's left margin.

enum class ElementKind
{
    Label,   // fixed text; {page}, {pages}, {date} and {time} are filled in
    Field,   // a field of the current row of a dataset
    Sum,     // the sum of a field (times a factor field) over a group or the whole report
    Picture, // a picture kept in the template
    Box,     // a rectangle, filled or framed
    Line,    // a line from the rectangle's top left to its bottom right corner
};

// Which edges of an element are drawn, how thick and in what colour.
struct Frame
{
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
    double width = 0.25;
    QColor color = Qt::black;

    bool any() const { return left || top || right || bottom; }
};

struct Element
{
    ElementKind kind = ElementKind::Label;
    QRectF rect;
    QString text;        // a label's text
    QString dataSet;     // a field's or sum's dataset; empty: the report's dataset
    QString field;       // a field's or sum's field
    QString factorField; // a sum adds field times this field when given
    QString format;      // the number or date pattern of a field or sum
    QFont font;
    QColor color = Qt::black;
    QColor fill; // invalid: none
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool wrap = false; // long text breaks into lines and the band grows to hold them
    Frame frame;
    QImage picture;
    int line = 0; // where the element stands in the template, for messages
};

struct Band
{
    double height = 0;
    std::vector<Element> elements;
    bool present = false;
};

// A group starts whenever its field (or the field of a group outside it) changes its value.
struct Group
{
    QString field;
    Band header;
    Band footer;
    int line = 0;
};

struct ReportTemplate
{
    QString dataSet; // the dataset whose rows the detail band prints
    QSizeF pageSize{210, 297};
    QMarginsF margins{15, 15, 15, 15};
    Band title;                // once, at the top of the first page
    Band pageHeader;           // at the top of every page
    std::vector<Group> groups; // outermost first
    Band detail;               // once per row
    Band summary;              // once, after the last row
    Band pageFooter;           // at the bottom of every page
};

} // namespace report
