#include "app/forms/ProgramIcon.h"

namespace {

constexpr int iconSizes[] = {16, 32, 48, 64, 128, 256};

QString iconFile(int size)
{
    return QStringLiteral(":/zambrino/zambrino-%1.png").arg(size);
}

} // namespace

// The resources live in a static library; without a reference the linker would drop them.
// Outside any namespace, as the resource initialiser is declared where this is called.
static void initResources()
{
    Q_INIT_RESOURCE(zambrino);
}

QIcon ProgramIcon()
{
    initResources();
    QIcon icon;
    for (const int size : iconSizes)
        icon.addFile(iconFile(size), QSize(size, size));
    return icon;
}

QImage ProgramLogo()
{
    initResources();
    return QImage(iconFile(256));
}
