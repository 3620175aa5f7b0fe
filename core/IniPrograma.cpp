/*
 * Holds one process-wide INI path, empty until DefineArquivoIniPrograma sets it.
 */
#include "core/IniPrograma.h"

namespace {
QString &definido()
{
    static QString arquivo;
    return arquivo;
}
} // namespace

void DefineArquivoIniPrograma(const QString &Arquivo)
{
    definido() = Arquivo;
}

const QString &ArquivoIniProgramaDefinido()
{
    return definido();
}
