#pragma once
#include <QStringList>
#include <memory>

#include "model/Valida.h"
#include "posting/Postagem.h"

// Names of the main window's tabs and controls the checks point at (object names of the window).
namespace AbasNota {
inline const QString Dados = QStringLiteral("tsDados");
inline const QString Produtos = QStringLiteral("tsProdutos");
inline const QString DadosItem = QStringLiteral("tsDadosItem");
inline const QString Impostos = QStringLiteral("tsImpostos");
inline const QString Cobranca = QStringLiteral("tsCobranca");
inline const QString Empresa = QStringLiteral("cbEmpresa");
}

// The checks made before a staged invoice is posted. Every problem is an error line of the
// activity log naming the tab where it is fixed, and that tab is shown; all checks always run.
class TValidaImportacao {
public:
    explicit TValidaImportacao(TPostagem &p) : m_p(p) {}

    // Company, items and installments; false also logs "Nota não importada verificar".
    bool Valida_Importacao();
    bool Valida_Empresa();
    bool Valida_Itens();
    bool Valida_Cobranca();
    // The cash account of the company's billing parameters exists in CONTA.
    bool Valida_Conta_Caixa();

    // The error lines of the last run, without prefix, in order.
    const QStringList &Erros() const { return m_erros; }
    // The validation object of the last run (the marks it made).
    const TValida *Valida() const { return m_valida.get(); }

private:
    void erro(const QString &texto);
    void mostraAba(const QString &aba);

    TPostagem &m_p;
    std::unique_ptr<TValida> m_valida;
    QStringList m_erros;
};
