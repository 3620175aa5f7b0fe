/*
 * Builds the configuration file's path and reads or writes its values through the INI helpers. An
 * empty ArquivoConfiguracao falls back to the global default file name inside the program's
 * folder.
 */
#include "staging/EstadoUnidade.h"

#include "core/Bibliot.h"
#include "model/Valida.h"

TEstadoUnidade::TEstadoUnidade() = default;
TEstadoUnidade::~TEstadoUnidade() = default;

QString TEstadoUnidade::CaminhoConfiguracao() const
{
    // The member hides the global of the same name, so the global default needs the explicit ::
    // qualifier.
    return ArquivoConfiguracao.isEmpty() ? PastaPrograma() + ::ArquivoConfiguracao : ArquivoConfiguracao;
}

QString TEstadoUnidade::LeConfiguracao(const QString &Secao, const QString &Chave, const QString &Padrao) const
{
    return LeIni(Secao, Chave, Padrao, CaminhoConfiguracao());
}

void TEstadoUnidade::GravaConfiguracao(const QString &Secao, const QString &Chave, const QString &Valor) const
{
    GravaIni(Secao, Chave, Valor, CaminhoConfiguracao());
}
