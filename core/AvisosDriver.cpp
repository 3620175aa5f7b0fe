/*
 * Installs a Qt message handler that drops warning, debug and info messages recognized as SQL
 * driver output (category prefix qt.sql or one of a few marker texts) unless LUMEXO_DEPURA is set.
 * Every other message goes to the previously installed handler.
 */
#include "core/AvisosDriver.h"

#include <QtGlobal>
#include <QString>

namespace {

QtMessageHandler g_anterior = nullptr;

bool ehAvisoDriver(const QMessageLogContext &contexto, const QString &texto)
{
    const QLatin1String categoria(contexto.category ? contexto.category : "");
    if (categoria.startsWith(QLatin1String("qt.sql")))
        return true;
    for (const char *marca : {"QPSQL", "QSQLITE", "QSqlQuery", "QSqlDatabase", "Unable to free statement"})
        if (texto.contains(QLatin1String(marca)))
            return true;
    return false;
}

void filtra(QtMsgType tipo, const QMessageLogContext &contexto, const QString &texto)
{
    if ((tipo == QtWarningMsg || tipo == QtDebugMsg || tipo == QtInfoMsg) && ehAvisoDriver(contexto, texto)
        && !qEnvironmentVariableIsSet("LUMEXO_DEPURA"))
        return;
    if (g_anterior)
        g_anterior(tipo, contexto, texto);
}

} // namespace

void InstalaFiltroAvisosDriver()
{
    QtMessageHandler atual = qInstallMessageHandler(filtra);
    // Comparing with filtra keeps a second call from making the filter its own predecessor, which
    // would recurse.
    if (atual != filtra)
        g_anterior = atual;
}
