#include "app/gui/FonteMonoespacada.h"

#include <QFontDatabase>
#include <QFontInfo>

QFont fonteCourierNegrito()
{
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    if (!QFontInfo(f).fixedPitch())
        f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setBold(true);
    return f;
}
