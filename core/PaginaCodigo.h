#pragma once
#include <QByteArray>
#include <QString>

// The system code page is Windows-1252. Every conversion to and from it lives here.
namespace PaginaCodigo {
// Characters outside Windows-1252 become '?'.
QByteArray paraAnsi(const QString &texto);
QString deAnsi(const QByteArray &bytes);
// The text as it survives a round trip through the system code page.
QString ajustaAnsi(const QString &texto);
}
