#pragma once
#include <QByteArray>
#include <QString>

// The system code page conversions of PaginaCodigo with a fast path for the common text that needs
// no change (plain ASCII and Latin-1 letters): NF-e documents are converted several times while
// loading, and megabytes of them should not go character by character through the full table.
namespace TextoAnsi {
// Bytes in the system code page to text.
QString DeAnsi(const QByteArray &bytes);
// Text to bytes in the system code page ('?' for characters outside it).
QByteArray ParaAnsi(const QString &texto);
// The text as it survives the system code page; shares the argument when nothing changes.
QString AjustaAnsi(const QString &texto);
}
