/*
 * Turns the DT_ format flags into Qt alignment and text flags, and measures and draws text with
 * QFontMetrics. DrawText first shortens a single line to the rectangle's width in the chosen
 * ellipsis style, then measures what will be shown, and either reports that size or draws it.
 * Measuring a single line drops the '&' prefixes first, so the width matches what shows.
 */
#include "platform/forms/TextDrawing.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRegularExpression>

#include <limits>

namespace forms {

namespace {

int qtFlags(unsigned format)
{
    int flags = format & DT_CENTER  ? Qt::AlignHCenter
                : format & DT_RIGHT ? Qt::AlignRight
                                    : Qt::AlignLeft;
    if (format & DT_SINGLELINE) {
        flags |= Qt::TextSingleLine;
        flags |= format & DT_VCENTER  ? Qt::AlignVCenter
                 : format & DT_BOTTOM ? Qt::AlignBottom
                                      : Qt::AlignTop;
    } else {
        // Multi-line text ignores DT_VCENTER and DT_BOTTOM and always starts at the top.
        flags |= Qt::AlignTop;
        if (format & DT_WORDBREAK)
            flags |= Qt::TextWordWrap;
    }
    if (format & DT_NOCLIP)
        flags |= Qt::TextDontClip;
    if (!(format & DT_NOPREFIX))
        flags |= Qt::TextShowMnemonic;
    return flags;
}

int mnemonicFlag(unsigned format)
{
    return format & DT_NOPREFIX ? 0 : int(Qt::TextShowMnemonic);
}

// A path keeps as much as it can of its last part: the part before the last separator is
// shortened first.
QString elidedPath(const QFontMetrics &metrics, const QString &text, int width, int flags)
{
    // Either kind of slash counts as a separator, and the later one wins.
    const qsizetype separator = std::max(text.lastIndexOf(u'/'), text.lastIndexOf(u'\\'));
    if (separator < 0)
        return metrics.elidedText(text, Qt::ElideMiddle, width, flags);
    const QString tail = text.mid(separator);
    // With a width of 100 and a tail 60 wide, 40 is left for the head, which is cut at its right
    // end. When the head cannot hold even the ellipsis, the ellipsis and the tail are cut from the
    // left instead.
    const int headWidth = width - metrics.horizontalAdvance(tail);
    const QString ellipsis = QStringLiteral("…");
    if (headWidth < metrics.horizontalAdvance(ellipsis))
        return metrics.elidedText(ellipsis + tail, Qt::ElideLeft, width, flags);
    return metrics.elidedText(text.left(separator), Qt::ElideRight, headWidth, flags) + tail;
}

// The text as it shows: "&&" becomes '&', any other '&' disappears.
QString withoutPrefixes(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A lone '&' at the end is dropped. The increment skips the '&', so the character after it
        // is kept once: "a&&b" gives "a&b", "&File" gives "File".
        if (text[i] == u'&' && ++i == text.size())
            break;
        shown += text[i];
    }
    return shown;
}

QSize textSize(const QFontMetrics &metrics, const QString &text, unsigned format, int width)
{
    if (format & DT_SINGLELINE) {
        const QString shown = format & DT_NOPREFIX ? text : withoutPrefixes(text);
        return QSize(metrics.horizontalAdvance(shown), metrics.height());
    }
    // Without word wrap the layout width is made very large, so lines break only at their own line
    // breaks.
    const int layoutWidth = format & DT_WORDBREAK ? width : std::numeric_limits<int>::max() / 4;
    const QRect bounds =
        metrics.boundingRect(QRect(0, 0, layoutWidth, std::numeric_limits<int>::max() / 4),
                             qtFlags(format & ~(DT_CENTER | DT_RIGHT)), text);
    // An empty text still measures one line high.
    return bounds.size().expandedTo(QSize(0, metrics.height()));
}

} // namespace

QSize TextExtent(const QFont &font, const QString &text, unsigned format, int width)
{
    return textSize(QFontMetrics(font), text, format, width);
}

QString singleLine(QString text)
{
    static const QRegularExpression lineBreak(QStringLiteral(R"(\r\n|[\r\n\x{2028}\x{2029}])"));
    return text.replace(lineBreak, QStringLiteral(" "));
}

QString elidedText(const QPainter &canvas, const QString &text, int width, unsigned format)
{
    const QFontMetrics metrics(canvas.font());
    const int flags = mnemonicFlag(format);
    // The text is measured as a single line with its prefixes removed. Text that fits is returned
    // unchanged, and so is text whose format has no ellipsis flag.
    if (textSize(metrics, text, format | DT_SINGLELINE, width).width() <= width)
        return text;
    if (format & DT_END_ELLIPSIS)
        return metrics.elidedText(text, Qt::ElideRight, width, flags);
    if (format & DT_PATH_ELLIPSIS)
        return elidedPath(metrics, text, width, flags);
    return text;
}

int DrawText(QPainter &canvas, const QString &text, QRect &rect, unsigned format)
{
    const QString shown =
        format & DT_SINGLELINE ? elidedText(canvas, text, rect.width(), format) : text;
    const QSize size = textSize(QFontMetrics(canvas.font()), shown, format, rect.width());
    if (format & DT_CALCRECT) {
        // Only the size changes, so the rectangle's top-left corner stays where it was.
        rect.setSize(size);
        return size.height();
    }
    canvas.drawText(rect, qtFlags(format), shown);
    return size.height();
}

} // namespace forms
