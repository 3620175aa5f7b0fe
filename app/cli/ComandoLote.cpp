#include "app/cli/Comandos.h"

#include <QTextStream>

int ComandoLote(const QStringList &)
{
    QTextStream(stderr) << "Comando ainda não disponível nesta versão.\n";
    return 3;
}
