#include "staging/CarregaArquivos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QMap>
#include <algorithm>
#include <memory>
#include <vector>
#include <dirent.h>
#include <optional>
#include <utility>
#include <unistd.h>

#include "core/Erro.h"
#include "core/Log.h"
#include "core/Mensagens.h"
#include "core/UiPort.h"
#include "data/DataSetMemoria.h"
#include "erpdb/CaminhosErp.h"
#include "erpdb/DM_BDE.h"
#include "erpdb/ErroBanco.h"
#include "erpdb/TransacaoErp.h"
#include "staging/DiarioLote.h"
#include "staging/Preparacao.h"

namespace {

const char *const kPastaTrabalho = "c:\\tarvo\\Lumexo";
const char *const kTituloPasta = "Selecione a pasta com os arquivos para importaçäo";
const char *const kSemXml = "Näo existem XMLs para importar na pasta ";

QString u8(const char *s)
{
    return QString::fromUtf8(s);
}

TResultadoArquivo resultadoDaCarga(const TResultadoCarga &carga)
{
    return {carga.Situacao == TSituacaoCarga::Erro ? TSituacaoArquivo::Erro : TSituacaoArquivo::Recusado, carga.Motivo};
}

// Whether the invoice of a journal's entry is in the ERP: the same access key, or the same company,
// number and series for an invoice without one.
bool notaNoErp(const TArquivoAConfirmar &a)
{
    TTabelaErp &notas = DM_BDE->NotaC;
    const bool aberta = notas.Active();
    if (!aberta)
        notas.Open();
    const bool achou = !a.Chave.trimmed().isEmpty() ? !notas.IdentidadesOnde(QStringLiteral("Chave_Acesso_NFe"), {a.Chave.trimmed()}).isEmpty()
                                                    : notas.FindKey({a.Empresa, a.Numero, a.Serie});
    if (!aberta)
        notas.Close();
    return achou;
}

void fechaTabelas()
{
    if (DM_BDE)
        for (TTabelaErp *t : DM_BDE->Tabelas())
            t->Close();
}

QString mensagemDe(const std::exception &e)
{
    if (const auto *l = dynamic_cast<const ELumexo *>(&e))
        return l->Message();
    return QString::fromUtf8(e.what());
}

} // namespace

TCarregaArquivos::TCarregaArquivos(TPreparacao &preparacao, TImportadorNota &imp) : p(preparacao), importador(imp) {}

QString TCarregaArquivos::VerificaPasta(const QString &pasta, bool soLeitura)
{
    const QString nome = QDir::toNativeSeparators(pasta);
    const QByteArray local = QFile::encodeName(pasta);
    // Listing is what reading needs (a folder without the read permission lists nothing).
    DIR *d = ::opendir(local.constData());
    if (!d || ::access(local.constData(), R_OK | X_OK) != 0) {
        if (d)
            ::closedir(d);
        return QStringLiteral("Sem permissão de leitura na pasta de NF-e %1: os arquivos não podem ser listados nem lidos. "
                              "Nada foi importado.").arg(nome);
    }
    ::closedir(d);
    if (soLeitura)
        return {};
    // A posted file leaves the folder for Importado: both must take the move.
    if (::access(local.constData(), W_OK | X_OK) != 0)
        return QStringLiteral("Sem permissão de escrita na pasta de NF-e %1: os arquivos importados não poderiam ser movidos "
                              "para a pasta Importado. Nada foi importado.").arg(nome);
    const QString importado = QDir(pasta).filePath(QStringLiteral("Importado"));
    const QString nomeImportado = QDir::toNativeSeparators(importado);
    if (!QFileInfo(importado).isDir() && !QDir().mkpath(importado))
        return QStringLiteral("Não foi possível criar a pasta %1 (sem permissão de escrita): os arquivos importados não poderiam ser "
                              "movidos para ela. Nada foi importado.").arg(nomeImportado);
    if (::access(QFile::encodeName(importado).constData(), W_OK | X_OK) != 0)
        return QStringLiteral("Sem permissão de escrita na pasta %1: os arquivos importados não poderiam ser movidos para ela. "
                              "Nada foi importado.").arg(nomeImportado);
    return {};
}

QString TCarregaArquivos::ComSeparador(const QString &pasta)
{
    return pasta.endsWith(QLatin1Char('/')) || pasta.endsWith(QLatin1Char('\\')) ? pasta : pasta + QLatin1Char('/');
}

void TCarregaArquivos::LimpaPastaTrabalho()
{
    const QString pasta = CaminhosErp::caminhoLocal(QString::fromLatin1(kPastaTrabalho));
    QDir dir(pasta);
    for (const QString &nome : dir.entryList({QStringLiteral("*.txt")}, QDir::Files | QDir::Hidden))
        dir.remove(nome);
    if (!dir.exists())
        QDir().mkdir(pasta);
}

QStringList TCarregaArquivos::ArquivosXml(const QString &pasta)
{
    QStringList nomes;
    for (const QFileInfo &f : QDir(pasta).entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        if (f.fileName().endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive))
            nomes << f.fileName();
    // The file system's own order is not stable: the byte order of the names is.
    std::sort(nomes.begin(), nomes.end(), [](const QString &a, const QString &b) { return a.toUtf8() < b.toUtf8(); });
    return nomes;
}

void TCarregaArquivos::inicioComum()
{
    p.Estado.DescricaoDocumento = QStringLiteral("NF-e");
    LimpaPastaTrabalho();
}

QString TCarregaArquivos::pastaConfigurada()
{
    TEstadoUnidade &e = p.Estado;
    const QString secao = QStringLiteral("CONFIG"), chave = QStringLiteral("DIRETORIONFE");
    QString pasta = e.LeConfiguracao(secao, chave);
    if (pasta.isEmpty()) {
        pasta = p.Ui().escolhePasta(u8(kTituloPasta), e.UltimaPastaEscolhida);
        if (!pasta.isEmpty())
            e.UltimaPastaEscolhida = pasta;
        e.GravaConfiguracao(secao, chave, pasta);
    }
    return pasta.isEmpty() ? QString() : CaminhosErp::caminhoLocal(pasta);
}

void TCarregaArquivos::definePastas(const QString &pasta, bool criaImportado)
{
    TEstadoUnidade &e = p.Estado;
    e.PastaXML = ComSeparador(pasta);
    e.PastaImportado = e.PastaXML + QStringLiteral("Importado/");
    if (criaImportado && !QDir(e.PastaImportado).exists())
        QDir().mkpath(e.PastaImportado);
}

void TCarregaArquivos::dxbtnCarregaxmlClick()
{
    UiPort &ui = p.Ui();
    ui.habilita(QStringLiteral("dxbtnCarregaLote"), false);
    p.Estado.ProcessandoLote = false;
    try {
        p.Estado.EscolheArquivo = !TMensagens::MSG_Conf_Geral(QStringLiteral("Carregar Lote XML ?"));
        actCarregaXMLExecute();
    } catch (...) {
        ui.habilita(QStringLiteral("dxbtnCarregaLote"), true);
        throw;
    }
    ui.habilita(QStringLiteral("dxbtnCarregaLote"), true);
}

void TCarregaArquivos::actCarregaXMLExecute()
{
    inicioComum();
    if (p.Estado.EscolheArquivo)
        modoArquivoUnico();
    else
        modoPasta();
}

void TCarregaArquivos::modoArquivoUnico()
{
    TEstadoUnidade &e = p.Estado;
    UiPort &ui = p.Ui();
    // The dialog opens where the invoices are: the folder of the last file, else the configured one.
    QString inicial = e.PastaXML;
    if (inicial.isEmpty()) {
        const QString configurada = e.LeConfiguracao(QStringLiteral("CONFIG"), QStringLiteral("DIRETORIONFE"));
        if (!configurada.isEmpty())
            inicial = CaminhosErp::caminhoLocal(configurada);
    }
    const QString arquivo = ui.escolheArquivo(QStringLiteral("Selecione o XML ") + e.DescricaoDocumento, inicial,
                                              QStringLiteral("Arquivos XML (*.XML)|*.XML|Arquivos NFE (*-nfe.XML)|*-nfe.XML|"));
    if (arquivo.isEmpty()) {
        ui.ocupado(false);
        return;
    }
    try {
        const QFileInfo info(arquivo);
        if (QStringLiteral(".") + info.suffix().toUpper() != u".XML" || info.suffix().isEmpty())
            throw ELumexo(QStringLiteral("Arquivo inválido, não carregado !"));
        Log().Cabecalho(QStringLiteral("Carregando arquivo ") + e.DescricaoDocumento + QStringLiteral(" !"), true);
        p.RecriaDatasets();
        e.ArquivoXML = info.fileName();
        e.PastaXML = ComSeparador(info.absolutePath());
        p.CarregaNotaFiscal(arquivo);
    } catch (...) {
        p.FimDaCarga();
        throw;
    }
    p.FimDaCarga();
}

void TCarregaArquivos::modoPasta()
{
    TEstadoUnidade &e = p.Estado;
    UiPort &ui = p.Ui();
    const QString pasta = pastaConfigurada();
    if (pasta.isEmpty())
        return;
    definePastas(pasta, true);
    try {
        Log().Cabecalho(QStringLiteral("Carregando arquivo ") + e.DescricaoDocumento + QStringLiteral(" !"), true);
        ui.processaMensagens();
        const QStringList nomes = ArquivosXml(pasta);
        if (nomes.isEmpty()) {
            TMensagens::MSG_Atencao(u8(kSemXml) + e.PastaXML);
            p.FimDaCarga();
            return;
        }
        for (const QString &nome : nomes) {
            e.ArquivoXML = nome;
            Log().Texto().Simples(QStringLiteral("Carregando XML  - ") + nome);
            p.RecriaDatasets();
            const bool carregou = p.CarregaNotaFiscal(e.PastaXML + nome);
            Log().Linha();
            ui.processaMensagens();
            // The first file that loads stays staged for review.
            if (carregou)
                break;
        }
    } catch (...) {
        p.FimDaCarga();
        throw;
    }
    p.FimDaCarga();
}

void TCarregaArquivos::actCarregaLoteExecute()
{
    ExecutaLote(TOpcoesLote());
}

TCarregaArquivos::TInicioLote TCarregaArquivos::ExecutaLote(const TOpcoesLote &opcoes, TObservadorLote *observador)
{
    TEstadoUnidade &e = p.Estado;
    UiPort &ui = p.Ui();
    m_motivoPasta.clear();
    // Checked before anything is posted: a batch that could not archive what it posts would post
    // every file and leave them all to be refused as already posted on the next run.
    const auto podeUsar = [&](const QString &pasta, bool soLeitura) {
        m_motivoPasta = VerificaPasta(pasta, soLeitura);
        if (m_motivoPasta.isEmpty())
            return true;
        Log().Texto().Erro(m_motivoPasta);
        TMensagens::MSG_Erro(m_motivoPasta);
        ui.ocupado(false);
        return false;
    };
    e.DescricaoDocumento = QStringLiteral("NF-e");
    e.EscolheArquivo = false;
    e.ProcessandoLote = true;
    m_pararAposAtual = false;
    Log().Clear();
    LimpaPastaTrabalho();

    // The files: those given, else the ".xml" entries of the folder.
    QStringList caminhos;
    if (opcoes.Arquivos.isEmpty()) {
        const QString pasta = opcoes.Pasta.isEmpty() ? pastaConfigurada() : CaminhosErp::caminhoLocal(opcoes.Pasta);
        if (pasta.isEmpty())
            return TInicioLote::SemPasta;
        const bool existe = QFileInfo(pasta).isDir();
        if (existe && !podeUsar(pasta, opcoes.Seco))
            return TInicioLote::PastaSemPermissao;
        definePastas(pasta, existe && !opcoes.Seco);
        Log().Cabecalho(QStringLiteral("Importando Lote ") + e.DescricaoDocumento + QStringLiteral(" !"), true);
        if (existe && !opcoes.Seco && DM_BDE)
            TDiarioLote::Conclui(pasta, notaNoErp);
        for (const QString &nome : ArquivosXml(pasta))
            caminhos << e.PastaXML + nome;
        ui.progressoPosicao(0);
        ui.progressoMaximo(int(caminhos.size()));
        ui.progressoVisivel(true);
        ui.processaMensagens();
        if (caminhos.isEmpty()) {
            TMensagens::MSG_Atencao(u8(kSemXml) + e.PastaXML);
            ui.progressoVisivel(false);
            ui.ocupado(false);
            return existe ? TInicioLote::SemArquivos : TInicioLote::PastaInexistente;
        }
    } else {
        QSet<QString> pastas;
        for (const QString &a : opcoes.Arquivos) {
            const QFileInfo info(a);
            if (info.absoluteDir().exists() && !pastas.contains(info.absolutePath())) {
                pastas.insert(info.absolutePath());
                if (!podeUsar(info.absolutePath(), opcoes.Seco))
                    return TInicioLote::PastaSemPermissao;
            }
        }
        Log().Cabecalho(QStringLiteral("Importando Lote ") + e.DescricaoDocumento + QStringLiteral(" !"), true);
        QStringList concluidos;
        if (!opcoes.Seco && DM_BDE) {
            for (const QString &pasta : std::as_const(pastas))
                concluidos += TDiarioLote::Conclui(pasta, notaNoErp);
        }
        // A file moved just now is in the ERP: it is not posted again.
        for (const QString &a : opcoes.Arquivos) {
            if (!concluidos.contains(QFileInfo(a).absoluteFilePath()))
                caminhos << a;
        }
        ui.progressoPosicao(0);
        ui.progressoMaximo(int(caminhos.size()));
        ui.progressoVisivel(true);
        ui.processaMensagens();
    }

    const int n = int(caminhos.size());
    const auto fim = [&] {
        if (p.Datasets.Controlador(QStringLiteral("NotaI"))) {
            TDataSetMemoria &itens = p.Datasets.NotaI();
            while (itens.ControlsDisabled())
                itens.EnableControls();
        }
        Log().Cabecalho(QStringLiteral("Fim do processamento de Lote ") + e.DescricaoDocumento + QStringLiteral(" !"), false);
        Log().SalvarContinuando(e.PastaBaseLogs);
        ui.progressoVisivel(false);
        ui.ocupado(false);
    };

    // Group commit: the files of a group are loaded and posted inside one write transaction, each
    // invoice in a savepoint of its own. The group commits after `grupo` files (whatever became of
    // them, which bounds how long the store's write lock is held), at the end and when a stop was
    // asked; only then are its posted files moved and reported imported. A dry run ignores it.
    const int grupo = opcoes.Seco || !DM_BDE ? 1 : std::max(1, opcoes.Grupo);
    struct Pendente {
        QString caminho;
        TResultadoArquivo resultado;
    };
    std::optional<TTransacaoErp> transacaoGrupo;
    QList<Pendente> pendentes; // posted in the open group, waiting for its commit
    int arquivosNoGrupo = 0;
    e.ImportandoEmGrupo = false;
    const auto encerraGrupo = [&] {
        e.ImportandoEmGrupo = false;
        arquivosNoGrupo = 0;
        transacaoGrupo.reset(); // rolls back what is still open
        return std::exchange(pendentes, {});
    };
    // The open group is rolled back: its posted invoices are not in the ERP after all. The log says it
    // after each file's own lines, and the report gives the reason; the files stay in the folder.
    const auto perdeGrupo = [&](const QString &motivo) {
        for (const Pendente &pendente : encerraGrupo()) {
            Log().Texto().Erro(QStringLiteral("XML  - ") + QFileInfo(pendente.caminho).fileName() + QStringLiteral(": ") + motivo);
            if (observador)
                observador->ArquivoConcluido(pendente.caminho, {TSituacaoArquivo::Erro, motivo});
        }
        fechaTabelas();
    };
    // Commits the open group, then moves its posted files and reports them. A failed commit rolls
    // the group back, reports its files and is raised again.
    const auto confirmaGrupo = [&] {
        if (!transacaoGrupo)
            return;
        // The moves to come, on disk before the commit: a process killed between the commit and the
        // moves leaves them to the next batch on the folder, which finishes them.
        std::vector<std::unique_ptr<TDiarioLote>> diarios;
        {
            QMap<QString, QList<TArquivoAConfirmar>> porPasta;
            for (const Pendente &pendente : std::as_const(pendentes)) {
                const TArquivoAConfirmar &a = pendente.resultado.AConfirmar;
                if (!a.Origem.isEmpty())
                    porPasta[QFileInfo(a.Origem).absolutePath()].append(a);
            }
            for (auto it = porPasta.cbegin(); it != porPasta.cend(); ++it) {
                auto diario = std::make_unique<TDiarioLote>();
                const QString erro = diario->Escreve(it.key(), it.value());
                if (erro.isEmpty())
                    diarios.push_back(std::move(diario));
                else
                    Log().Texto().Atencao(QStringLiteral("Não foi possível registrar na pasta %1 os arquivos a mover depois da confirmação (%2): se o "
                                                         "lote for interrompido antes de movê-los, serão recusados como já existentes no sistema.")
                                              .arg(QDir::toNativeSeparators(it.key()), erro));
            }
        }
        try {
            transacaoGrupo->commit();
        } catch (const std::exception &erro) {
            const auto *banco = dynamic_cast<const EDBEngineError *>(&erro);
            perdeGrupo(banco && banco->Tem(CodigoErroBanco::ConexaoPerdida)
                           ? QStringLiteral("a conexão com o servidor caiu durante a confirmação do grupo de notas; não é possível saber se a "
                                            "nota foi gravada. O arquivo continua na pasta: rode o lote de novo quando o servidor voltar (se "
                                            "ela foi gravada, será recusada como já existente no sistema).")
                           : QStringLiteral("a confirmação do grupo de notas falhou (%1); a nota não foi gravada e o arquivo continua na pasta.")
                                 .arg(mensagemDe(erro)));
            throw;
        }
        bool todosMovidos = true;
        for (Pendente &pendente : encerraGrupo()) {
            TResultadoArquivo &r = pendente.resultado;
            r.Arquivado = r.ArquivaAposConfirmar();
            todosMovidos = todosMovidos && r.Arquivado;
            r.ArquivaAposConfirmar = nullptr;
            if (!r.Arquivado)
                r.Motivo = QStringLiteral("Nota importada, mas o arquivo não foi movido para a pasta Importado (veja o log).");
            if (observador)
                observador->ArquivoConcluido(pendente.caminho, r);
        }
        // A file not moved keeps the journal: the next batch tries its move again.
        if (todosMovidos) {
            for (const auto &diario : diarios)
                diario->Apaga();
        }
        try {
            Log().SalvarContinuando(e.PastaBaseLogs);
        } catch (const std::exception &) {
            // Left to the save at the end of the batch, which reports it.
        }
    };
    const auto terminaComErro = [&] {
        try {
            fim();
        } catch (const std::exception &) {
            // The error that ended the batch is the one to report.
        }
    };

    for (int k = 1; k <= n; ++k) {
        const QString &caminho = caminhos[k - 1];
        const QFileInfo info(caminho);
        e.ArquivoXML = info.fileName();
        if (!opcoes.Arquivos.isEmpty())
            definePastas(info.absolutePath(), !opcoes.Seco && info.absoluteDir().exists());
        if (observador)
            observador->ArquivoIniciado(k, n, caminho);
        bool carregado = false, concluido = false;
        try {
            Log().Texto().Simples(QStringLiteral("Importando %1 de %2").arg(k).arg(n));
            Log().Texto().Simples(QStringLiteral("XML  - ") + e.ArquivoXML);
            TResultadoArquivo resultado;
            if (opcoes.Arquivos.isEmpty() && !info.exists() && !info.isSymLink()) {
                // Listed, then moved away by another station's batch on the same folder.
                const QString motivo = QStringLiteral("O arquivo já não está na pasta: outro processo o moveu ou apagou depois que o lote "
                                                      "começou; não foi importado por este lote.");
                Log().Texto().Atencao(motivo);
                if (observador) {
                    observador->ArquivoCarregado(caminho, p);
                    observador->ArquivoConcluido(caminho, {TSituacaoArquivo::Erro, motivo});
                }
                concluido = true;
            } else {
                if (grupo > 1 && !transacaoGrupo) {
                    transacaoGrupo.emplace(DM_BDE->Sessao());
                    e.ImportandoEmGrupo = true;
                }
                {
                    // A dry run leaves the ERP as it was: whatever the file registers is undone. In a
                    // group, what the load registers has a savepoint of its own.
                    std::optional<TTransacaoErp> transacao;
                    if (opcoes.Seco || transacaoGrupo) {
                        if (!DM_BDE)
                            throw ELumexo(QStringLiteral("Banco de dados do ERP não disponível."));
                        transacao.emplace(DM_BDE->Sessao());
                    }
                    p.RecriaDatasets();
                    bool carregou = false;
                    try {
                        carregou = p.CarregaNotaFiscal(caminho);
                    } catch (...) {
                        if (transacaoGrupo)
                            transacao->rollback(); // for certain: the rest of the group commits
                        throw;
                    }
                    if (transacaoGrupo)
                        transacao->commit();
                    carregado = true;
                    if (observador)
                        observador->ArquivoCarregado(caminho, p);
                    resultado = carregou ? importador.Importa(p, opcoes.Seco) : resultadoDaCarga(p.UltimaCarga());
                    Log().Linha();
                }
                // The rows a rolled-back file wrote are gone: no table component may stand on one.
                if (opcoes.Seco)
                    fechaTabelas();
                if (resultado.ArquivaAposConfirmar && transacaoGrupo) {
                    pendentes.append({caminho, resultado});
                } else {
                    if (resultado.ArquivaAposConfirmar) // committed already: no group is open
                        resultado.Arquivado = std::exchange(resultado.ArquivaAposConfirmar, nullptr)();
                    if (observador)
                        observador->ArquivoConcluido(caminho, resultado);
                }
                concluido = true;
            }
        } catch (const std::exception &erro) {
            // The log ends the file with what became of it, after whatever its steps logged.
            Log().Texto().Erro(mensagemDe(erro));
            if (opcoes.Seco)
                fechaTabelas();
            if (transacaoGrupo) {
                // The file's own failure was undone to its savepoint, and the group's earlier invoices
                // commit; an error of the store (lost connection, full disk) takes the group with it.
                if (dynamic_cast<const EDBEngineError *>(&erro) || DM_BDE->Sessao().profundidadeTransacao() != 1) {
                    perdeGrupo(QStringLiteral("o lote parou antes de confirmar o grupo de notas (%1); a nota não foi gravada e o arquivo "
                                              "continua na pasta.")
                                   .arg(mensagemDe(erro)));
                } else {
                    try {
                        confirmaGrupo();
                    } catch (const std::exception &) {
                        // Reported with the group's files; the error that ended the batch is this file's.
                    }
                }
            }
            // The batch ends here; the file is reported with what it staged so far.
            if (observador && !concluido) {
                if (!carregado)
                    observador->ArquivoCarregado(caminho, p);
                observador->ArquivoConcluido(caminho, {TSituacaoArquivo::Erro, mensagemDe(erro)});
            }
            terminaComErro();
            throw;
        }
        // A log that keeps in memory only what is not saved yet is saved file by file; a failure here
        // is left to the save at the end of the batch, which reports it.
        if (Log().DescartaSalvas()) {
            try {
                Log().SalvarContinuando(e.PastaBaseLogs);
            } catch (const std::exception &) {
            }
        }
        if (transacaoGrupo && (++arquivosNoGrupo >= grupo || k == n || m_pararAposAtual)) {
            try {
                confirmaGrupo();
            } catch (const std::exception &) {
                terminaComErro();
                throw;
            }
        }
        // The item loops of the file used the same bar: it shows the batch again.
        ui.progressoMaximo(n);
        ui.progressoVisivel(true);
        ui.progressoPosicao(k);
        ui.processaMensagens();
        if (m_pararAposAtual && k < n) {
            Log().Texto().Atencao(QStringLiteral("Lote interrompido a pedido: %1 de %2 arquivos processados").arg(k).arg(n));
            break;
        }
    }
    try {
        confirmaGrupo();
    } catch (const std::exception &) {
        terminaComErro();
        throw;
    }
    m_pararAposAtual = false;
    fim();
    return TInicioLote::Executado;
}
