#pragma once

#include <QString>
#include <Qt>

#include <optional>
#include <utility>

namespace db {

// One column of a grid over a dataset: which field it shows and how.
struct GridColumn
{
    GridColumn(QString fieldName = {}, QString title = {}, int width = -1)
        : fieldName(std::move(fieldName)), title(std::move(title)), width(width)
    {}

    QString fieldName;
    // Empty: the field's display label.
    QString title;
    // Pixels; negative: the view's default width.
    int width = -1;
    // None: the field's own alignment.
    std::optional<Qt::Alignment> alignment;
    // A display format in place of the field's (see Field::displayFormat); empty: the field's
    // display text.
    QString displayFormat;
};

} // namespace db
