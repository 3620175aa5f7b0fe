#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "posting/Postagem.h"
#include "staging/EstadoUnidade.h"

// Where a posted invoice's file goes: PastaImportado\yyyy.mm\ (pastaMes) from PastaXML.
struct TArquivoImportado {
    QString pastaMes, pastaXML, arquivo, descricao, lancamento;
    QString chave, empresa, numero, serie; // the invoice posted
};

// What became of one import.
struct TResultadoImportacao {
    // Erro: the posting was given up as a whole (a row another station kept locked); nothing of
    // the invoice was written and its file stays.
    enum class Situacao { Importado, Recusado, Cancelado, Erro };
    Situacao situacao = Situacao::Cancelado;
    QStringList erros;  // the validation's error lines, for a refused invoice; the reason of an Erro
    QString lancamento; // the launch number named in the closing line
    bool arquivado = false; // the file was moved to the archive folder
    // Posted inside a batch's group transaction: the file waits for the group's commit, then is
    // moved by TImportacao::Arquiva(*arquivoPendente).
    std::optional<TArquivoImportado> arquivoPendente;
};

// Names of the window's controls the import disables and enables again.
namespace ControlesImportacao {
inline const QString Fechar = QStringLiteral("actFechar");
inline const QString Atualizar = QStringLiteral("actAtualizar");
inline const QString CarregaXML = QStringLiteral("actCarregaXML");
inline const QString CarregaLote = QStringLiteral("actCarregaLote");
inline const QString BotaoLote = QStringLiteral("dxbtnCarregaLote");
inline const QString ConsultaItens = QStringLiteral("actConsultaItens");
inline const QString BotaoImpostos = QStringLiteral("dxbtnImpostos");
}

// "Importar": validates the staged invoice and posts it into the ERP as one transaction (the
// header, items with their stock, referenced documents, installments, the reversal and writing
// passes of the cash movements, receivables and payables, the customer's purchase record), empties
// the staging, and outside single-file mode moves the file to Importado\yyyy.mm\ once committed.
// An error leaves nothing of the invoice in the ERP and the file where it was; it reaches the
// caller after the clean-up.
class TImportacao {
public:
    TImportacao(TDM_BDE &dm, TEstadoUnidade &estado, const TNotaPreparada &nota);

    TResultadoImportacao actImportaExecute();

    // The load action the window runs when the person asks for the next file of the folder.
    std::function<void()> CarregaProximoXml;
    // The posting values, for the caller's report.
    const TPostagem &Postagem() const { return m_p; }
    // Moves a posted invoice's file into its month folder below Importado and logs the closing lines;
    // false (logged) when the file could not be moved.
    static bool Arquiva(const TArquivoImportado &arquivo);

private:
    void verificaDuplicata();
    void posta();
    // Undoes the stock of an earlier posting of the invoice and drops its rows this one replaces.
    void estornaPostagemAnterior();
    void gravaItens();
    void gravaReferenciados();
    void gravaParcelas();
    void estorna();
    void atualiza();
    Currency valorAVista(bool venda) const;
    void limpa();
    void arquiva(TResultadoImportacao &r);
    static void esperaPastaMes(const QString &pasta);
    TArquivoImportado destinoArquivo(const TResultadoImportacao &r) const;
    void salvaLog();
    void habilitaComandos(bool incluiConsulta);
    void fechaTabelasGravadas();

    TDM_BDE &m_dm;
    TEstadoUnidade &m_estado;
    TPostagem m_p;
    QString m_numero; // staged values kept for after the clean-up
    QString m_chave, m_empresa, m_serie; // the invoice, for the journal of its move
    QDate m_emissao;
};
