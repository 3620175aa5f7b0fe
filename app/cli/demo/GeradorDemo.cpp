/*
 * Creates the demonstration ERP in a folder that is missing or empty. The steps run in order:
 * first the database and its registers, then the sample NF-e files under NFe, then the INI files
 * that point the import at them and, when notas is 0, a LEIA-ME.txt. Gera checks the folder and
 * calls gera; if anything throws, it removes what the run created and rethrows. The returned
 * timings separate creating the registers from writing the files.
 */
#include "app/cli/demo/GeradorDemo.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include "app/cli/demo/AmostrasDemo.h"
#include "app/cli/demo/CatalogoDemo.h"
#include "core/ArquivoIni.h"
#include "core/Bibliot.h"
#include "core/Erro.h"
#include "erpdb/CriaErp.h"
#include "erpdb/SessaoErp.h"

namespace GeradorDemo {

namespace {

// Creates or truncates the file, then checks the open, a full-length write and the flush. Any
// failure throws with the native path and Qt's error text.
void grava(const QString &caminho, const QByteArray &conteudo)
{
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(conteudo) != conteudo.size() || !f.flush())
        throw ELumexo(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(QDir::toNativeSeparators(caminho), f.errorString()));
}

// mkpath also succeeds when the folder already exists, so it can be called once per file.
void criaPasta(const QString &pasta)
{
    if (!QDir().mkpath(pasta))
        throw ELumexo(QStringLiteral("Não foi possível criar a pasta %1.").arg(QDir::toNativeSeparators(pasta)));
}

// Writes six keys to the CONFIG section. Between the two INI files only DIRETORIONFE and DESTIN
// differ.
void configuracao(const QString &arquivo, const QString &pastaNFe, const char *destino)
{
    const QString secao = QStringLiteral("CONFIG");
    ArquivoIni::Grava(arquivo, secao, QStringLiteral("DIRETORIONFE"), QDir::toNativeSeparators(pastaNFe));
    ArquivoIni::Grava(arquivo, secao, QStringLiteral("DESTIN"), QLatin1String(destino));
    ArquivoIni::Grava(arquivo, secao, QStringLiteral("REPR"), QLatin1String(CadastrosDemo::kRepresentante));
    ArquivoIni::Grava(arquivo, secao, QStringLiteral("TBPRECO"), QLatin1String(CadastrosDemo::kTabelaPreco));
    ArquivoIni::Grava(arquivo, secao, QStringLiteral("TRANSPORT"), QLatin1String(CadastrosDemo::kTransportadora));
    ArquivoIni::Grava(arquivo, secao, QStringLiteral("CONDPAGTO"), QLatin1String(CadastrosDemo::kCondicaoPadrao));
}

QString leiaMe(const Opcoes &o, const QString &raiz, const QList<AmostrasDemo::Arquivo> &arquivos)
{
    const auto &emp = CatalogoDemo::empresas();
    QString t;
    t += QStringLiteral("ERP DE DEMONSTRAÇÃO DO LUMEXOVENDA\n\n");
    t += QStringLiteral("Empresas do ERP (tabela EMPRESAS, com parâmetros de faturamento em P_FATURA):\n");
    for (const CatalogoDemo::Empresa &e : emp)
        t += QStringLiteral("  %1  %2 - CNPJ %3, %4/%5, %6\n")
                 .arg(e.codigo, e.razao, FormataCNPJCPF(e.CNPJ), e.ender.xMun, e.ender.UF,
                      e.CRT == 1 ? QStringLiteral("Simples Nacional") : QStringLiteral("regime normal"));
    t += QStringLiteral("\nCadastros: %1 produtos (código de barras em ITENS, caixa em ITEN_BAR, referência), %2 clientes, "
                        "estados, cidades, destinações (001 venda, 002 compra), condições de pagamento, transportadora, "
                        "tabelas de preço, contas, plano de contas, feriados, saldos de estoque de %3.\n")
             .arg(o.produtos)
             .arg(o.clientes)
             .arg(o.mes.toString(QStringLiteral("MM/yyyy")));
    // p and s fill the %1 and %2 placeholders, so the printed commands show native paths and
    // separators.
    const QString p = QDir::toNativeSeparators(raiz), s = QDir::separator();
    t += QStringLiteral("\nImportar as notas da pasta NFe (prova a seco, sem gravar nada, com --seco):\n"
                        "  lumexo lote --drive %1 --ini %1%2TarvoLumexoVenda.ini --pasta %1%2NFe\n"
                        "A nota de entrada fica em NFe%2Entrada e usa a destinação de compra:\n"
                        "  lumexo lote --drive %1 --ini %1%2TarvoLumexoVenda-Entrada.ini --pasta %1%2NFe%2Entrada\n")
             .arg(p, s);
    // In the order the batch run takes them: by name, the entry folder last.
    QList<AmostrasDemo::Arquivo> ordem = arquivos;
    // Sort key: files with no subfolder come first, then files are ordered by the UTF-8 bytes of
    // their names. This is a byte-wise order, not a locale one.
    std::sort(ordem.begin(), ordem.end(), [](const AmostrasDemo::Arquivo &x, const AmostrasDemo::Arquivo &y) {
        return std::make_pair(!x.pasta.isEmpty(), x.nome.toUtf8()) < std::make_pair(!y.pasta.isEmpty(), y.nome.toUtf8());
    });
    t += QStringLiteral("\nArquivos (na ordem em que o lote os importa):\n");
    for (const AmostrasDemo::Arquivo &a : ordem) {
        t += QStringLiteral("\n  %1\n    %2\n    Resultado esperado: %3\n")
                 .arg(a.pasta.isEmpty() ? a.nome : a.pasta + QLatin1Char('/') + a.nome, a.descricao, a.esperado);
    }
    return t;
}

Resultado gera(const Opcoes &o, const QString &raiz);

} // namespace

// A missing folder is accepted and an existing file is refused. A directory counts as empty only
// if it holds no entries, hidden and system ones included.
QString PastaRecusada(const QString &pasta)
{
    const QFileInfo info(pasta);
    if (!info.exists())
        return {};
    if (!info.isDir())
        return QStringLiteral("%1 é um arquivo, não uma pasta.").arg(QDir::toNativeSeparators(pasta));
    if (!QDir(pasta).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        return QStringLiteral("A pasta %1 já existe e não está vazia: o ERP de demonstração só é criado numa pasta nova "
                              "ou vazia, para não misturar nem sobrescrever dados.")
            .arg(QDir::toNativeSeparators(pasta));
    return {};
}

Resultado Gera(const Opcoes &o)
{
    // The path is made absolute and cleaned so that the check, the generation and the cleanup all
    // refer to the same folder.
    const QString raiz = QDir::cleanPath(QDir(o.pasta).absolutePath());
    const QString recusa = PastaRecusada(raiz);
    if (!recusa.isEmpty())
        throw ELumexo(recusa);
    // This is read before gera creates anything. It decides whether cleanup removes the folder
    // itself or only its contents.
    const bool existia = QFileInfo::exists(raiz);
    try {
        return gera(o, raiz);
    } catch (...) {
        // Everything in the folder is this run's (it was missing or empty): take it away, so that
        // the command can simply be run again.
        QDir pasta(raiz);
        if (!existia)
            pasta.removeRecursively();
        else
            for (const QFileInfo &f : pasta.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
                f.isDir() ? QDir(f.filePath()).removeRecursively() : QFile::remove(f.filePath());
        // Rethrows the original exception unchanged after cleanup.
        throw;
    }
}

namespace {

Resultado gera(const Opcoes &o, const QString &raiz)
{
    Resultado r;
    QElapsedTimer relogio;
    relogio.start();
    // The database is created first and filled in a session that closes at the end of this block,
    // before any NF-e file is written.
    CriaErp::criar(raiz);
    {
        TSessaoErp sessao;
        sessao.abre(raiz);
        r.cadastros = CadastrosDemo::Grava(sessao, o);
    }
    // restart returns the elapsed milliseconds and resets the timer, so msNotas counts only what
    // follows.
    r.msCadastros = relogio.restart();

    const QList<AmostrasDemo::Arquivo> arquivos = AmostrasDemo::Gera(o);
    r.pastaNFe = raiz + QStringLiteral("/NFe");
    criaPasta(r.pastaNFe);
    for (const AmostrasDemo::Arquivo &arq : arquivos) {
        // Files with a pasta go into that subfolder of NFe, which is created on demand. The
        // relative name is recorded with a '/' separator.
        const QString pasta = arq.pasta.isEmpty() ? r.pastaNFe : r.pastaNFe + QLatin1Char('/') + arq.pasta;
        criaPasta(pasta);
        grava(pasta + QLatin1Char('/') + arq.nome, arq.conteudo);
        r.arquivos << (arq.pasta.isEmpty() ? arq.nome : arq.pasta + QLatin1Char('/') + arq.nome);
    }
    r.ini = raiz + QLatin1Char('/') + ArquivoConfiguracao;
    configuracao(r.ini, r.pastaNFe, CadastrosDemo::kDestinoVenda);
    // The entry INI and LEIA-ME.txt are written only when o.notas is 0.
    if (o.notas == 0) {
        r.iniEntrada = raiz + QStringLiteral("/TarvoLumexoVenda-Entrada.ini");
        configuracao(r.iniEntrada, r.pastaNFe + QLatin1Char('/') + QLatin1String(AmostrasDemo::kPastaEntrada),
                     CadastrosDemo::kDestinoCompra);
        grava(raiz + QStringLiteral("/LEIA-ME.txt"), leiaMe(o, raiz, arquivos).toUtf8());
    }
    r.msNotas = relogio.elapsed();
    return r;
}

} // namespace

} // namespace GeradorDemo
