#pragma once
#include <QString>
#include <QStringList>
#include <memory>

#include "data/DataSet.h"
#include "erpdb/QueryErp.h"
#include "erpdb/SessaoErp.h"
#include "erpdb/Sys.h"
#include "erpdb/TabelaErp.h"

// The action asked of LockRecord.
enum class TTipoNaveg { tnEditar = 0, tnSalvar = 1, tnDeletar = 2 };

// The ERP data module: the database session of the drive chosen at start-up, the system record,
// one table component per ERP table, record locking and the connection log.
class TDM_BDE {
public:
    // Creates the module and runs the start-up sequence (DataModuleCreate) with the program's
    // arguments (without the program name). `sys` is the record it fills (the process's `Sys`).
    explicit TDM_BDE(const QStringList &argumentos, TSys &sys = ::Sys);
    // Runs DataModuleDestroy.
    ~TDM_BDE();
    TDM_BDE(const TDM_BDE &) = delete;
    TDM_BDE &operator=(const TDM_BDE &) = delete;

    // The start-up sequence; failures are shown through the message dialogs and the module keeps
    // running without data access.
    void DataModuleCreate(const QStringList &argumentos);
    // The last message the start-up sequence showed (why the ERP is not available); empty when it
    // opened.
    const QString &ErroAbertura() const { return m_erroAbertura; }
    // Removes this session's connection row, closes every table and the session.
    void DataModuleDestroy();

    // Computer name (at most 21 characters); an error box and empty text on failure.
    QString RetNomeComp();
    // Logged-on user name (at most 21 characters); an error box and empty text on failure.
    QString RetNomeUsuario();
    // Modo_OrdemDup := "N" for installation "xx0000", else "L".
    void GetSys_Modo_OrdemDup();

    // Performs the action on the dataset's current record; false when the engine refused it.
    // Lock conflicts never show a box; key and lookup violations do when MostrarMsgErro is true.
    // Errors of other kinds pass to the caller.
    bool LockRecord(TDataSet &Tabela, TTipoNaveg TipoNaveg, bool MostrarMsgErro);
    bool LockRecord(TDataSet *Tabela, TTipoNaveg TipoNaveg, bool MostrarMsgErro) { return LockRecord(*Tabela, TipoNaveg, MostrarMsgErro); }
    // True when the table's current record is locked, by this session or by another station.
    bool IsRecordLocked(TTabelaErp &Table);
    // True when the last LockRecord that returned false was refused because another station holds
    // the row (a refusal that may pass once that station is done, unlike a duplicate key).
    bool UltimaRecusaPorOutraEstacao() const { return m_recusaOutraEstacao; }
    // Writes this session's connection row of LOGNET (numbers 1 to 99).
    void Grava_Log(const QString &Operacao = QString());
    // Refreshes the routine date and time of this session's row.
    void Atualiza_Log();
    // Deletes this session's row.
    void Exclui_Log();
    // Stamps the audit columns of the current record (edit or insert mode).
    void Controle_Dia(TDataSet &Tabela);
    void Controle_Dia(TDataSet *Tabela) { Controle_Dia(*Tabela); }

    TSys &SysRec() { return m_sys; }
    TSessaoErp &Sessao() { return m_sessao; }
    // The drive letter as given (or "V").
    const QString &Unidade() const { return m_unidade; }
    // The folder of an alias as the ERP writes it: the drive letter, ":\Sistemas\" and the module.
    QString CaminhoAlias(const QString &alias) const;
    // Every table component, in declaration order.
    QList<TTabelaErp *> Tabelas() const;
    // The component of an ERP table by alias and table name (nullptr when none).
    TTabelaErp *TabelaPorNome(const QString &alias, const QString &tabela) const;

    bool FPrimeiraConsulta = true;
    QString Modo_OrdemDup;

private:
    void erroAbertura(const QString &mensagem);
    TTabelaErp *decl(const char *nome, const char *alias, const char *tabela, bool autoRefresh = true);

    TSys &m_sys;
    TSessaoErp m_sessao;
    QString m_unidade;
    bool m_logGravado = false;
    QString m_erroAbertura;
    bool m_recusaOutraEstacao = false;
    std::vector<std::unique_ptr<TTabelaErp>> m_tabelas;

public:
    // Table components (name, alias and table as the ERP declares them).
    TTabelaErp &NotaC, &NotaI, &NotaR, &NotaV, &FichaCli, &SdEstq, &EstqPrm, &MovCont, &SaldCont, &Conta, &PlContas,
        &Duplic, &P_Duplic, &DupNF, &DupC, &DupI, &NumeroDP, &P_Cartao, &Feriados, &Titulos, &P_Titulo, &P_Fatura,
        &Represen, &Destinat, &P_Dest, &Empresas, &Itens, &Iten_Com, &Iten_Bar, &Paises, &Cidades, &Estados,
        &cadTpPagto, &estTpPagto, &CondPagto, &Destin, &Transpor, &TbPrCab, &TpDoctos, &TpLanc, &Historic, &TpOperac,
        &CFO, &NCM, &CEST, &ContFrTc, &tbLognet;
    // Declared and never opened by the system.
    TTabelaErp &Usuarios, &tbLogSys, &ContFrTn, &PecasSD, &Unidades, &CCusto, &Bar_Inat, &NotaCC, &NotaIG, &NotaIDV,
        &NotaIDD, &NotaICM, &NotaIC, &NotaIAD, &DJ_FP, &Cartoes;
    // The query on N_ESTOQUE with the text "select * from Itens".
    TQueryErp qryItens;
};

// The data module of the process (set by the first module created, cleared when it is destroyed).
extern TDM_BDE *DM_BDE;
