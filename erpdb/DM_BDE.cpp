/*
 * Holds the ERP session and one TTabelaErp per table the program uses; each table is created by
 * decl and bound to a reference member, and the first live instance becomes the global DM_BDE.
 * Construction runs DataModuleCreate, which picks the drive from the first argument, opens the
 * session on the drive or on a server, adds the table passwords, fills m_sys with this station's
 * identity and writes the station's LOGNET row through Grava_Log. Destruction deletes that row and
 * closes everything. LockRecord wraps Edit, Post and Delete so that a refusal comes back as false
 * instead of an exception, and the log routines rely on it. Opening errors are shown and kept in
 * m_erroAbertura rather than thrown.
 */
#include "erpdb/DM_BDE.h"

#include <QDate>
#include <QThread>
#include <QTime>
#include <cerrno>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

#include "core/Bibliot.h"
#include "core/Mensagens.h"
#include "core/UiPort.h"
#include "erpdb/CaminhosErp.h"
#include "erpdb/ErroBanco.h"

// Points to the first module that is alive; it is null before one is constructed and after that
// module is destroyed.
TDM_BDE *DM_BDE = nullptr;

namespace {

// Where a drive letter lives on this machine, for the missing-drive message; nothing on Windows,
// where the letter is the folder.
QString pastaMapeada(QChar letra)
{
#ifdef Q_OS_WIN
    Q_UNUSED(letra);
    return QString();
#else
    // Appended to the missing-drive message, so it starts with a space.
    return QString::fromUtf8(" (pasta %1)").arg(CaminhosErp::pastaDaUnidade(letra));
#endif
}

// Hourglass while the engine works, restored on every way out.
struct CursorOcupado {
    // Because the destructor restores the cursor, every return and every exception in LockRecord
    // clears the busy state.
    CursorOcupado() { UiPort::atual().ocupado(true); }
    ~CursorOcupado() { UiPort::atual().ocupado(false); }
};

// Connection numbers run from 1 to this value; Grava_Log wraps from here back to 1.
constexpr int kMaiorConexao = 99;

} // namespace

// The table lives on the heap inside its unique_ptr, so the returned pointer stays valid when
// m_tabelas grows. m_tabelas and m_sessao have to be initialised before the reference members that
// call this.
TTabelaErp *TDM_BDE::decl(const char *nome, const char *alias, const char *tabela, bool autoRefresh)
{
    m_tabelas.push_back(std::make_unique<TTabelaErp>(&m_sessao, QString::fromLatin1(nome), QString::fromLatin1(alias),
                                                     QString::fromLatin1(tabela), autoRefresh));
    return m_tabelas.back().get();
}

// Each reference member is bound to a table that m_tabelas owns; the alias and name are kept
// exactly as written here.
TDM_BDE::TDM_BDE(const QStringList &argumentos, TSys &sys)
    : m_sys(sys),
      NotaC(*decl("NotaC", "N_VENDAS", "NOTAC")),
      NotaI(*decl("NotaI", "N_VENDAS", "NOTAI")),
      NotaR(*decl("NotaR", "N_VENDAS", "NOTAR", false)),
      NotaV(*decl("NotaV", "N_VENDAS", "NOTAV")),
      FichaCli(*decl("FichaCli", "N_CADASTRO", "FichaCli")),
      SdEstq(*decl("SdEstq", "N_ESTOQUE", "SDESTQ")),
      EstqPrm(*decl("EstqPrm", "N_ESTOQUE", "ESTQPRM")),
      MovCont(*decl("MovCont", "N_CTACOR", "MOVCONT")),
      SaldCont(*decl("SaldCont", "N_CTACOR", "SALDCONT.DB")),
      Conta(*decl("Conta", "N_CTACOR", "CONTA")),
      PlContas(*decl("PlContas", "N_CTACOR", "PLCONTAS")),
      Duplic(*decl("Duplic", "N_CTAREC", "DUPLIC", false)),
      P_Duplic(*decl("P_Duplic", "N_CTAREC", "P_DUPLIC.DB")),
      DupNF(*decl("DupNF", "N_VENDAS", "DUPNF.DB")),
      DupC(*decl("DupC", "N_VENDAS", "DUPC.DB")),
      DupI(*decl("DupI", "N_VENDAS", "DUPI.DB")),
      NumeroDP(*decl("NumeroDP", "N_VENDAS", "NUMERODP.DB")),
      P_Cartao(*decl("P_Cartao", "N_VENDAS", "P_CARTAO.DB")),
      Feriados(*decl("Feriados", "N_CADASTRO", "FERIADOS.DB")),
      Titulos(*decl("Titulos", "N_CTAPAG", "TITULOS.DB", false)),
      P_Titulo(*decl("P_Titulo", "N_CTAPAG", "P_TITULO.DB")),
      P_Fatura(*decl("P_Fatura", "N_VENDAS", "P_FATURA.DB")),
      Represen(*decl("Represen", "N_Cadastro", "REPRESEN.DB")),
      Destinat(*decl("Destinat", "N_CADASTRO", "DESTINAT")),
      P_Dest(*decl("P_Dest", "N_CADASTRO", "P_DEST.DB", false)),
      Empresas(*decl("Empresas", "N_CADASTRO", "EMPRESAS")),
      Itens(*decl("Itens", "N_ESTOQUE", "ITENS")),
      Iten_Com(*decl("Iten_Com", "N_ESTOQUE", "ITEN_COM")),
      Iten_Bar(*decl("Iten_Bar", "N_ESTOQUE", "ITEN_BAR.DB")),
      Paises(*decl("Paises", "N_CADASTRO", "PAISES")),
      Cidades(*decl("Cidades", "N_CADASTRO", "CIDADES")),
      Estados(*decl("Estados", "N_VENDAS", "ESTADOS")),
      cadTpPagto(*decl("cadTpPagto", "N_CADASTRO", "TPPAGTO")),
      estTpPagto(*decl("estTpPagto", "N_ESTOQUE", "TPPAGTO")),
      CondPagto(*decl("CondPagto", "N_VENDAS", "CONDPGTO.DB", false)),
      Destin(*decl("Destin", "N_VENDAS", "DESTIN.DB")),
      Transpor(*decl("Transpor", "N_VENDAS", "TRANSPOR.DB")),
      TbPrCab(*decl("TbPrCab", "N_VENDAS", "TBPRCAB")),
      TpDoctos(*decl("TpDoctos", "N_CADASTRO", "TPDOCTOS.DB")),
      TpLanc(*decl("TpLanc", "N_CADASTRO", "TPLANC.DB")),
      Historic(*decl("Historic", "N_CADASTRO", "HISTORIC")),
      TpOperac(*decl("TpOperac", "N_CADASTRO", "TPOPERAC.DB")),
      CFO(*decl("CFO", "N_CADASTRO", "CFO.DB")),
      NCM(*decl("NCM", "N_ESTOQUE", "NCM")),
      CEST(*decl("CEST", "N_ESTOQUE", "CEST")),
      ContFrTc(*decl("ContFrTc", "N_VENDAS", "CONTFRTC")),
      tbLognet(*decl("tbLognet", "N_CADASTRO", "LOGNET.DB", false)),
      Usuarios(*decl("Usuarios", "N_CADASTRO", "USUARIOS")),
      tbLogSys(*decl("tbLogSys", "N_CADASTRO", "LOGSYS.DB")),
      ContFrTn(*decl("ContFrTn", "N_VENDAS", "CONTFRTN")),
      PecasSD(*decl("PecasSD", "N_ESTOQUE", "PECASSD")),
      Unidades(*decl("Unidades", "N_ESTOQUE", "UNIDADES")),
      CCusto(*decl("CCusto", "N_CTACOR", "CCUSTO")),
      Bar_Inat(*decl("Bar_Inat", "N_ESTOQUE", "BAR_INAT")),
      NotaCC(*decl("NotaCC", "N_VENDAS", "NOTACC.DB")),
      NotaIG(*decl("NotaIG", "N_VENDAS", "NOTAIG")),
      NotaIDV(*decl("NotaIDV", "N_VENDAS", "NOTAIDV")),
      NotaIDD(*decl("NotaIDD", "N_VENDAS", "NOTAIDD")),
      NotaICM(*decl("NotaICM", "N_VENDAS", "NOTAICM")),
      NotaIC(*decl("NotaIC", "N_VENDAS", "NOTAIC")),
      NotaIAD(*decl("NotaIAD", "N_VENDAS", "NOTAIAD.DB")),
      DJ_FP(*decl("DJ_FP", "N_VENDAS", "DJ_FP.DB")),
      Cartoes(*decl("Cartoes", "N_CADASTRO", "CARTOES.DB")),
      qryItens(&m_sessao, QStringLiteral("N_ESTOQUE"))
{
    // Only the SQL is set here; the query is opened elsewhere.
    qryItens.SetSQL(QStringLiteral("select * from Itens"));
    // A second module leaves the global pointing at the first one.
    if (!DM_BDE)
        DM_BDE = this;
    DataModuleCreate(argumentos);
}

TDM_BDE::~TDM_BDE()
{
    DataModuleDestroy();
    if (DM_BDE == this)
        DM_BDE = nullptr;
}

QList<TTabelaErp *> TDM_BDE::Tabelas() const
{
    QList<TTabelaErp *> lista;
    // The pointers stay owned by the module and are valid only while it lives.
    for (const auto &t : m_tabelas)
        lista << t.get();
    return lista;
}

TTabelaErp *TDM_BDE::TabelaPorNome(const QString &alias, const QString &tabela) const
{
    // The alias is compared without case and both table names go through nomeNormalizado, so a
    // declared name and a requested one match once both are normalised.
    const QString nome = CatalogoEsquema::nomeNormalizado(tabela);
    for (const auto &t : m_tabelas)
        if (t->DatabaseName().compare(alias, Qt::CaseInsensitive) == 0 && CatalogoEsquema::nomeNormalizado(t->TableName()) == nome)
            return t.get();
    return nullptr;
}

QString TDM_BDE::CaminhoAlias(const QString &alias) const
{
    // With drive "V" this gives "V:\Sistemas\" followed by the alias's module folder.
    return m_unidade + QStringLiteral(":\\Sistemas\\") + CatalogoEsquema::moduloDoAlias(alias);
}

void TDM_BDE::erroAbertura(const QString &mensagem)
{
    m_erroAbertura = mensagem;
    TMensagens::MSG_Erro(mensagem);
}

void TDM_BDE::DataModuleCreate(const QStringList &argumentos)
{
    FPrimeiraConsulta = true;
    // Reset on every run; only a missing drive folder sets it again below.
    m_sys.Fechar = false;
    m_erroAbertura.clear();

    // Drop whatever the session had: only this module's aliases are visible.
    for (const auto &t : m_tabelas)
        t->Close();
    qryItens.Close();
    m_sessao.fecha();

    // The drive: first character of the first argument (the ERP's shortcut passes it), else V.
    // An ERP on a server needs no drive folder: the data and the control data are the server's.
    const QString primeiro = argumentos.isEmpty() ? QString() : argumentos.first();
    // The first argument "X..." gives drive "X"; no arguments or an empty first argument give "V".
    m_unidade = primeiro.isEmpty() ? QStringLiteral("V") : primeiro.left(1);
    QString conexao;
    try {
        // Reading the chosen connection can throw for bad settings; the error is shown and nothing
        // is opened.
        conexao = TSessaoErp::conexaoEscolhida();
    } catch (const ELumexo &e) {
        erroAbertura(e.Message());
        return;
    }
    // The drive folder is required only when no server connection is set, that is, for the
    // embedded store.
    if (conexao.trimmed().isEmpty() && !CaminhosErp::unidadeExiste(m_unidade.at(0))) {
        if (!primeiro.isEmpty())
            erroAbertura(QStringLiteral("Não foi encontrado o diretório ") + m_unidade + QStringLiteral(":\\ especificado no Atalho")
                                 + pastaMapeada(m_unidade.at(0)));
        else
            erroAbertura(QStringLiteral("Não foi encontrado o diretório V:\\") + pastaMapeada(QLatin1Char('V')));
        m_sys.Fechar = true;
        return;
    }

    try {
        // The network-control database lives at the drive root; the aliases are its attachments.
        // The embedded ERP of the drive, or the PostgreSQL server named on the command line or in
        // the settings ([ERP] BANCO and CONEXAO, or LUMEXO_ERP_CONEXAO).
        m_sessao.abreConfigurado(CaminhosErp::pastaDaUnidade(m_unidade.at(0)), conexao);
        // The ERP's two table passwords come from the installation's settings, never from code:
        // the environment first, then section "ERP" of the configuration file.
        const std::pair<const char *, const char *> senhas[] = {{"LUMEXO_ERP_SENHA_1", "SENHA_TABELA_1"},
                                                                {"LUMEXO_ERP_SENHA_2", "SENHA_TABELA_2"}};
        // One password is added per pair, in this order; the environment variable wins over the
        // configuration file.
        for (const auto &[variavel, chave] : senhas) {
            QString senha = qEnvironmentVariable(variavel);
            if (senha.isEmpty())
                senha = LeConfiguracao(QStringLiteral("ERP"), QString::fromLatin1(chave), QString());
            m_sessao.adicionaSenha(senha);
        }
    } catch (const ELumexo &e) {
        erroAbertura(e.Message());
        return;
    }

    m_sys.Codigo_do_Usuario = QStringLiteral("9999");
    m_sys.Nivel_Usuario = QStringLiteral("S");
    m_sys.Nome_Usuario = QStringLiteral("TARVO LUMEXO Venda");
    m_sys.Tipo_ContrDia = QStringLiteral("G");
    m_sys.Login = RetNomeUsuario();
    // A computer "CAIXA1" and login "operador" give "\\CAIXA1->operador".
    m_sys.Estacao = QStringLiteral("\\\\") + RetNomeComp() + QStringLiteral("->") + m_sys.Login;
    m_sys.IsSupervisor = true;
    m_sys.Codigo_do_Vendedor.clear();
    // Grava_Log starts probing connection numbers from here.
    m_sys.NConexao = 1;

    // A server without the ERP's tables: the one message that says what to do, not a missing table.
    if (!m_sessao.motivoIndisponivel().isEmpty()) {
        // On the embedded store an unavailable session ends the opening silently, with no message
        // and no log row.
        if (m_sessao.ehServidor())
            erroAbertura(QStringLiteral("Banco de dados do ERP indisponível: ") + m_sessao.motivoIndisponivel()
                         + (m_sessao.motivoIndisponivel().endsWith(u';') || m_sessao.motivoIndisponivel().endsWith(u'.') ? QString() : QStringLiteral(".")));
        return;
    }
    try {
        // A failure to log the station is reported, but the module stays open and usable.
        Grava_Log(QString());
    } catch (const ELumexo &e) {
        erroAbertura(QStringLiteral("Não foi possível registrar a conexão desta estação: ") + e.Message());
    }
}

void TDM_BDE::DataModuleDestroy()
{
    try {
        // Only a row that this module actually wrote is deleted.
        if (m_logGravado)
            Exclui_Log();
    } catch (...) {
        // The row stays behind like one of an aborted run; the next start skips its number.
    }
    for (const auto &t : m_tabelas) {
        // Each table is closed in its own try, so one failure does not leave the other tables or
        // the session open.
        try {
            t->Close();
        } catch (...) {
        }
    }
    qryItens.Close();
    m_sessao.fecha();
}

QString TDM_BDE::RetNomeComp()
{
#ifdef Q_OS_UNIX
    char nome[256] = {};
    // The buffer starts zeroed and gethostname gets one byte less than its size, so the name keeps
    // a terminator even when it is cut off.
    if (::gethostname(nome, sizeof nome - 1) != 0 || nome[0] == '\0') {
        // errno can be zero here (an empty name), so 1 stands in for the error number in the
        // message.
        const int erro = errno ? errno : 1;
        TMensagens::MSG_Erro(QStringLiteral("Ocorreu o erro %1 ao procurar o nome do computador.").arg(erro));
        return QString();
    }
    // Both the computer name and the login are cut to 21 characters.
    return QString::fromLocal8Bit(nome).left(21);
#else
    const QString nome = QSysInfo::machineHostName();
    if (nome.isEmpty()) {
        TMensagens::MSG_Erro(QStringLiteral("Ocorreu o erro 1 ao procurar o nome do computador."));
        return QString();
    }
    return nome.left(21);
#endif
}

QString TDM_BDE::RetNomeUsuario()
{
#ifdef Q_OS_UNIX
    // errno is cleared first so that the message reports what getpwuid set, not a value left over
    // from an earlier call.
    errno = 0;
    const passwd *pw = ::getpwuid(::geteuid());
    QString nome = pw && pw->pw_name ? QString::fromLocal8Bit(pw->pw_name) : QString();
    if (nome.isEmpty())
        nome = qEnvironmentVariable("USER");
    if (nome.isEmpty()) {
        const int erro = errno ? errno : 1;
        TMensagens::MSG_Erro(QStringLiteral("Ocorreu o erro %1 ao procurar o nome do usuario computador.").arg(erro));
        return QString();
    }
    return nome.left(21);
#else
    const QString nome = qEnvironmentVariable("USERNAME");
    if (nome.isEmpty()) {
        TMensagens::MSG_Erro(QStringLiteral("Ocorreu o erro 1 ao procurar o nome do usuario computador."));
        return QString();
    }
    return nome.left(21);
#endif
}

void TDM_BDE::GetSys_Modo_OrdemDup()
{
    // "N" for client code "xx0000" and "L" for any other.
    Modo_OrdemDup = m_sys.Codigo_do_Cliente == QLatin1String("xx0000") ? QStringLiteral("N") : QStringLiteral("L");
}

bool TDM_BDE::LockRecord(TDataSet &Tabela, TTipoNaveg TipoNaveg, bool MostrarMsgErro)
{
    CursorOcupado ocupado;
    // The cast is null for a dataset that is not a TTabelaErp; its name stays empty and no message
    // is shown.
    const auto *tabela = dynamic_cast<const TTabelaErp *>(&Tabela);
    const QString nomeTabela = tabela ? tabela->TableName().toUpper() : QString();
    // Edit is skipped on a record already being edited, and tnSalvar on a record not being edited
    // returns true without writing anything.
    const bool editando = Tabela.State() == TDataSetState::dsEdit || Tabela.State() == TDataSetState::dsInsert;
    // Taken before the operation, so the pause decision reflects the transaction state at entry.
    const bool emTransacao = m_sessao.ativa() && m_sessao.profundidadeTransacao() > 0;
    m_recusaOutraEstacao = false;
    try {
        // A refusal leaves the transaction usable (a savepoint of its own where the backend needs it).
        m_sessao.protegido([&] {
        switch (TipoNaveg) {
        case TTipoNaveg::tnEditar:
            if (!editando)
                Tabela.Edit();
            break;
        case TTipoNaveg::tnSalvar:
            if (editando)
                Tabela.Post();
            break;
        case TTipoNaveg::tnDeletar:
            // Delete always runs, whatever the current state.
            Tabela.Delete();
            break;
        }
        });
        return true;
    } catch (const EDBEngineError &e) {
        const bool duplicado = e.Tem(CodigoErroBanco::KeyViol);
        const bool lookup = e.Tem(CodigoErroBanco::LookupViol);
        const bool recusa = duplicado || lookup || e.EhConflitoDeTrava() || e.Tem(CodigoErroBanco::RegistroExcluido);
        // Set only for a lock held elsewhere; a key or lookup violation leaves it false.
        m_recusaOutraEstacao = e.Tem(CodigoErroBanco::Locked);
        // A damaged or read-only file, a full disk, a missing table: not a refusal of this record.
        // Their own message must reach the caller instead of a plain "not saved".
        if (!recusa)
            throw;
        // A pause before the caller tries again; never while a transaction holds the store.
        if (TipoNaveg != TTipoNaveg::tnSalvar && !emTransacao)
            QThread::msleep(100);
        if (MostrarMsgErro && tabela) {
            if (duplicado)
                TMensagens::MSG_Erro(QStringLiteral("Registro duplicado\r") + nomeTabela + QStringLiteral("\r\n") + e.Message());
            if (lookup)
                TMensagens::MSG_Erro(QStringLiteral("Erro de Lookup na tabela\r") + nomeTabela + QStringLiteral("\r\n") + e.Message());
        }
        // Every refusal returns false, whether or not a message was shown.
        return false;
    }
}

bool TDM_BDE::IsRecordLocked(TTabelaErp &Table)
{
    // A closed or empty table, or a record still being inserted, has nothing stored to lock.
    if (!Table.Active() || Table.IsEmpty() || Table.State() == TDataSetState::dsInsert)
        return false;
    if (Table.TemTrava())
        return true;
    // Otherwise the session's lock registry is asked with the uppercased alias, the normalised
    // table name and the record's key; any state other than Livre counts as locked.
    const auto estado = m_sessao.travas().estado(Table.DatabaseName().toUpper(), CatalogoEsquema::nomeNormalizado(Table.TableName()),
                                                 Table.ChaveTrava());
    return estado != TravasErp::Estado::Livre;
}

void TDM_BDE::Grava_Log(const QString &Operacao)
{
    Q_UNUSED(Operacao);
    // Cleared first so that a failed run never lets the destructor delete another station's row.
    m_logGravado = false;
    TTabelaErp &t = tbLognet;
    t.Open();
    const QString chapa = m_sys.Codigo_do_Usuario;
    // A number outside 1 to 99 restarts at 1.
    if (m_sys.NConexao < 1 || m_sys.NConexao > kMaiorConexao)
        m_sys.NConexao = 1;

    // Appends the row, fills it and posts it through LockRecord with no messages; on a refusal it
    // cancels the append so the table is not left in insert state.
    auto gravaNumero = [&]() {
        const QDateTime agora = QDateTime::currentDateTime();
        t.Append();
        t.SetValue(QStringLiteral("Chapa"), chapa);
        t.SetValue(QStringLiteral("NConexao"), m_sys.NConexao);
        t.SetValue(QStringLiteral("Nome"), m_sys.Nome_Usuario);
        t.SetValue(QStringLiteral("Estacao"), m_sys.Estacao);
        t.SetValue(QStringLiteral("Login"), m_sys.Login);
        t.SetValue(QStringLiteral("Data"), agora.date());
        t.SetValue(QStringLiteral("Hora"), agora.time().toString(QStringLiteral("hh:mm:ss")));
        t.SetValue(QStringLiteral("Data_Rotina"), agora.date());
        t.SetValue(QStringLiteral("Hora_Rotina"), agora.time().toString(QStringLiteral("hh:mm:ss")));
        t.SetValue(QStringLiteral("Rotina"), QStringLiteral("TARVO LUMEXO Venda"));
        if (LockRecord(t, TTipoNaveg::tnSalvar, false))
            return true;
        t.Cancel();
        return false;
    };

    // Probe from the current number; a taken number moves on (99 wraps to 1). Each number is
    // probed a bounded number of times, so a full table ends the probing.
    int ocupados = 0;
    int recusas = 0;
    // With NConexao 98 and numbers 98 and 99 taken, the loop tries 1. ocupados reaching 99 means
    // every number was found taken; recusas caps repeated refusals at 198.
    while (ocupados < kMaiorConexao && recusas < 2 * kMaiorConexao) {
        if (t.FindKey({chapa, m_sys.NConexao})) {
            ++ocupados;
            m_sys.NConexao = m_sys.NConexao >= kMaiorConexao ? 1 : m_sys.NConexao + 1;
            continue;
        }
        if (gravaNumero()) {
            m_logGravado = true;
            break;
        }
        ++recusas; // another station took the number meanwhile: probe it again
    }
    // All 99 taken: take over the first number whose session is known to have died.
    for (int n = 1; !m_logGravado && n <= kMaiorConexao; ++n) {
        if (!m_sessao.travas().conexaoAbandonada(chapa, n))
            continue;
        if (t.FindKey({chapa, n}) && LockRecord(t, TTipoNaveg::tnDeletar, false)) {
            m_sys.NConexao = n;
            m_logGravado = gravaNumero();
        }
    }
    t.Close();
    if (!m_logGravado) {
        TMensagens::MSG_Erro(QStringLiteral("Não foi possível registrar a conexão desta estação: os %1 números de conexão do usuário %2 estão em uso.")
                                 .arg(kMaiorConexao)
                                 .arg(chapa));
        return;
    }
    // The connection is registered with the lock registry only after its LOGNET row has been
    // saved.
    m_sessao.travas().registraConexao(chapa, m_sys.NConexao);
}

void TDM_BDE::Atualiza_Log()
{
    TTabelaErp &t = tbLognet;
    t.Open();
    // Both the edit and the save go through LockRecord, so a row held by another station is left
    // unchanged.
    if (t.FindKey({m_sys.Codigo_do_Usuario, m_sys.NConexao}) && LockRecord(t, TTipoNaveg::tnEditar, false)) {
        const QDateTime agora = QDateTime::currentDateTime();
        t.SetValue(QStringLiteral("Data_Rotina"), agora.date());
        t.SetValue(QStringLiteral("Hora_Rotina"), agora.time().toString(QStringLiteral("hh:mm:ss")));
        // Cancel drops the edit so that Close does not find the table still in edit state.
        if (!LockRecord(t, TTipoNaveg::tnSalvar, false))
            t.Cancel();
    }
    t.Close();
}

void TDM_BDE::Exclui_Log()
{
    TTabelaErp &t = tbLognet;
    t.Open();
    // Unlike the other log routines this deletes directly, so its errors reach the caller;
    // DataModuleDestroy catches them.
    if (t.FindKey({m_sys.Codigo_do_Usuario, m_sys.NConexao}))
        t.Delete();
    t.Close();
    m_logGravado = false;
}

void TDM_BDE::Controle_Dia(TDataSet &Tabela)
{
    Tabela.SetValue(QStringLiteral("Codigo_Usuario"), m_sys.Codigo_do_Usuario);
    Tabela.SetValue(QStringLiteral("Data_Inclusao"), QDate::currentDate());
    // Inclusion time is stored as hh:mm, without the seconds the log rows carry.
    Tabela.SetValue(QStringLiteral("Hora_Inclusao"), QTime::currentTime().toString(QStringLiteral("hh:mm")));
    Tabela.SetValue(QStringLiteral("Numero_Controle_Dia"), m_sys.Numero_Controle_Dia);
}
