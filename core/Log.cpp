/*
 * Builds the activity log. TTexto frames each line and sends it both to a SaidaLog sink as
 * coloured stretches and to a plain QStringList copy. TLog owns that copy, adds separators,
 * headers and footers, and writes the copy to disk. The sink is trimmed to FMaxAltura lines, but
 * the copy is not. A process-wide pointer picks the current log, with a stderr log as fallback.
 * Clear bumps a generation counter that SalvarContinuando checks to decide between appending to
 * its last file and starting a new one.
 */
#include "core/Log.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cstdio>

#include "core/Bibliot.h"
#include "core/Erro.h"
#include "core/PaginaCodigo.h"
#include "core/SaidaLogTerminal.h"

namespace {
TLog *g_instancia = nullptr;
}

// ---------------------------------------------------------------- TTexto

TTexto::TTexto(SaidaLog *RichEdit, TCor CorPadrao, int MaxLargura, int MaxAltura, QStringList *LtLog)
    : FRichEdit(RichEdit), FCorPadrao(CorPadrao), FMaxLargura(MaxLargura), FMaxAltura(MaxAltura), FLtLog(LtLog)
{
}

void TTexto::adiciona(const QList<TrechoLog> &tela, const QString &copia)
{
    // Either target may be null: without a sink only the copy grows, and without a copy the line
    // is only painted.
    if (FRichEdit)
        FRichEdit->adicionaLinha(tela);
    if (FLtLog)
        FLtLog->append(copia);
}

void TTexto::adiciona(const QString &linha)
{
    adiciona({TrechoLog{linha, FCorPadrao}}, linha);
}

void TTexto::apara()
{
    if (!FRichEdit)
        return;
    // Room for the line about to be written, so the screen never passes the cap.
    while (FRichEdit->linhas() > 0 && FRichEdit->linhas() >= FMaxAltura)
        FRichEdit->removePrimeiraLinha();
    FRichEdit->processaMensagens();
}

QString TTexto::fecha(const QString &x) const
{
    // Pads to FMaxLargura characters and closes with '|', FMaxLargura + 1 in all: at width 80,
    // "|abc" gets 76 blanks. Longer text is not cut, so the closing bar lands further right.
    return x + QString(std::max<qsizetype>(0, FMaxLargura - x.size()), u' ') + u'|';
}

void TTexto::Simples(const QString &v)
{
    apara();
    adiciona(fecha(u'|' + v));
}

void TTexto::Ok(const QString &v)
{
    Colorido({QStringLiteral("Ok     : ") + v + QStringLiteral(" com sucesso")}, {clLogOk});
}

void TTexto::Erro(const QString &v)
{
    Colorido({QStringLiteral("Erro   : ") + v}, {clLogErro});
}

void TTexto::Atencao(const QString &v)
{
    Colorido({QStringLiteral("Atenção: ") + v}, {clLogAtencao});
}

void TTexto::Centralizado(const QString &v)
{
    adiciona(u'|' + AlinhaTexto(v, FMaxLargura - 1, QStringLiteral("C")) + u'|');
}

void TTexto::Sublinhado(const QString &v)
{
    adiciona(fecha(u'|' + v));
    adiciona(fecha(u'|' + QString(v.size(), u'-')));
}

void TTexto::Colorido(const QStringList &Partes, const QList<TCor> &Cores)
{
    apara();
    QList<TrechoLog> tela{TrechoLog{QStringLiteral("|"), FCorPadrao}};
    QString copia = QStringLiteral("|");
    for (qsizetype i = 0; i < Partes.size(); ++i) {
        const QString parte = Partes[i] + u' ';
        tela.append({parte, i < Cores.size() ? Cores[i] : FCorPadrao});
        copia += parte;
    }
    // The closing part is whatever fecha adds beyond the prefix already built: a 12-character copy
    // at width 80 gets 68 blanks and '|', shown in the default colour.
    const QString fim = fecha(copia).mid(copia.size());
    tela.append({fim, FCorPadrao});
    adiciona(tela, copia + fim);
}

// ---------------------------------------------------------------- TLog

TLog::TLog(SaidaLog *RichEdit)
    : FRichEdit(RichEdit), FTexto(RichEdit, clLogPadrao, 80, 100, &FLtLog)
{
    // The sink starts with the log's own font size and default colour.
    if (FRichEdit)
        FRichEdit->defineFonte(FFontSize, FCorPadrao);
}

TLog::~TLog()
{
    // Clears the process pointer only when it still names this log, so a destroyed log is never
    // handed out and a log registered later stays in place.
    if (g_instancia == this)
        g_instancia = nullptr;
}

TLog &TLog::Instancia()
{
    if (g_instancia)
        return *g_instancia;
    // Built once, on the first call made while no log is set; the terminal sink and this log then
    // live for the rest of the process.
    static TLog *const reserva = [] {
        static SaidaLogTerminal terminal(stderr, SaidaLogTerminal::Cores::Nunca);
        static TLog log(&terminal);
        log.FTexto.FLtLog = nullptr; // nobody saves or clears it: keeping a copy would only grow
        return &log;
    }();
    return *reserva;
}

void TLog::DefineInstancia(TLog *log)
{
    g_instancia = log;
}

void TLog::Clear()
{
    if (FRichEdit)
        FRichEdit->limpa();
    FLtLog.clear();
    // A new generation tells SalvarContinuando that its file no longer matches the copy, so its
    // next call starts a new file.
    ++FGeracao;
}

void TLog::Linha()
{
    // FMaxLargura - 1 dashes between two ends match the width fecha gives framed lines; the screen
    // shows '+' corners and the copy shows '|'.
    const QString tracos(FMaxLargura - 1, u'-');
    FTexto.adiciona({TrechoLog{u'+' + tracos + u'+', FCorPadrao}}, u'|' + tracos + u'|');
}

void TLog::Cabecalho(const QString &Texto, bool MsgAguarde)
{
    Branco();
    Linha();
    FTexto.Centralizado(Texto);
    if (MsgAguarde)
        FTexto.Centralizado(QStringLiteral("Aguarde essa operação pode levar alguns minutos"));
    Linha();
}

void TLog::Espaco()
{
    FTexto.adiciona(u'|' + QString(FMaxLargura - 1, u' ') + u'|');
}

void TLog::Branco()
{
    FTexto.adiciona(QString());
}

void TLog::Rodape(int NumeroRegistros, TDateTime Tempo)
{
    const QString n = AlinhaTexto(QString::number(NumeroRegistros), 4, QStringLiteral("N"));
    // paraHora keeps only the fraction, so a Tempo of 1.5 prints 12:00:00 and whole days are
    // dropped.
    const QString t = DataHora::paraHora(Tempo).toString(QStringLiteral("hh:mm:ss"));
    FTexto.adiciona(FTexto.fecha(QStringLiteral("|Número de registros: ") + n + QStringLiteral(" - Tempo gasto: ") + t));
    Linha();
    Branco();
}

void TLog::NumeroRegistros(int n)
{
    FTexto.adiciona(QStringLiteral("Número de registros: ") + QString::number(n));
}

QByteArray TLog::textoDoArquivo(qsizetype desde) const
{
    QByteArray conteudo;
    for (qsizetype i = desde; i < FLtLog.size(); ++i) {
        // Every line ends in CRLF, the last one included.
        conteudo += PaginaCodigo::paraAnsi(FLtLog.at(i));
        conteudo += "\r\n";
    }
    return conteudo;
}

QString TLog::Salvar(const QString &PastaBase, const QDateTime &Momento)
{
    const QString base = PastaBase.isEmpty() ? PastaPrograma() : PastaBase;
    const QString pasta = QDir(QDir::fromNativeSeparators(base)).filePath(QStringLiteral("Logs"));
    if (!QDir().mkpath(pasta))
        throw ELumexo(QStringLiteral("Não foi possível salvar o log: a pasta \"%1\" não pôde ser criada.")
                          .arg(QDir::toNativeSeparators(pasta)));

    const QString nome = (Momento.isValid() ? Momento : QDateTime::currentDateTime())
                             .toString(QStringLiteral("ddMMyyyyhhmmss"));
    // Reserve a name no other save took (NewOnly fails on an existing file), then fill it
    // atomically, so neither an earlier log nor a half-written one is ever left behind.
    QString arquivo;
    // n = 0 tries the plain name, then "_1", "_2" and so on. A failure on a name that already
    // exists moves to the next suffix; any other failure, or a clash at suffix 10000, throws.
    for (int n = 0;; ++n) {
        arquivo = pasta + u'/' + nome + (n ? u'_' + QString::number(n) : QString()) + QStringLiteral(".txt");
        QFile reserva(arquivo);
        if (reserva.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            break;
        if (!reserva.exists() || n >= 10000)
            throw ELumexo(QStringLiteral("Não foi possível salvar o log em \"%1\": %2")
                              .arg(QDir::toNativeSeparators(arquivo), reserva.errorString()));
    }

    const QByteArray conteudo = textoDoArquivo(0);
    // QSaveFile writes a temporary file, and commit puts it in place of the reserved empty one. On
    // failure the reservation is removed, so no empty log stays behind.
    QSaveFile saida(arquivo);
    if (!saida.open(QIODevice::WriteOnly) || saida.write(conteudo) != conteudo.size() || !saida.commit()) {
        const QString causa = saida.errorString();
        QFile::remove(arquivo);
        throw ELumexo(QStringLiteral("Não foi possível salvar o log em \"%1\": %2")
                          .arg(QDir::toNativeSeparators(arquivo), causa));
    }
    return QDir::toNativeSeparators(arquivo);
}

QString TLog::SalvarContinuando(const QString &PastaBase)
{
    // Appends only when this log wrote a file before, PastaBase is the same string (an empty one
    // and the explicit program folder differ), no Clear came since, and the copy still holds at
    // least the lines already saved.
    if (!FArquivoContinuo.isEmpty() && FPastaContinua == PastaBase && FGeracaoContinua == FGeracao
        && FLinhasContinuas <= FLtLog.size()) {
        QFile arquivo(FArquivoContinuo);
        if (arquivo.exists() && arquivo.open(QIODevice::WriteOnly | QIODevice::Append)) {
            // Only lines past the saved count go out: after 10 saved and 5 more logged, indices 10
            // to 14 are written and the count becomes 15.
            const QByteArray conteudo = textoDoArquivo(FLinhasContinuas);
            if (arquivo.write(conteudo) == conteudo.size() && arquivo.flush()) {
                FLinhasContinuas = FLtLog.size();
                descartaSalvas();
                return QDir::toNativeSeparators(FArquivoContinuo);
            }
        }
    }
    // First save of this log, or the file went away: the whole log to a new file.
    const QString salvo = Salvar(PastaBase);
    // Keeps the path with Qt separators so that the next call can open it for appending.
    FArquivoContinuo = QDir::fromNativeSeparators(salvo);
    FPastaContinua = PastaBase;
    FLinhasContinuas = FLtLog.size();
    FGeracaoContinua = FGeracao;
    descartaSalvas();
    return salvo;
}

void TLog::descartaSalvas()
{
    if (!FDescartaSalvas)
        return;
    // The copy empties and the saved count returns to 0, so the next append starts at index 0 of
    // the lines logged after this.
    FLtLog.clear();
    FLinhasContinuas = 0;
}

void TLog::setMaxLargura(int v)
{
    // TTexto keeps its own copies of width, height and colour, so each setter updates both.
    FMaxLargura = v;
    FTexto.FMaxLargura = v;
}

void TLog::setMaxAltura(int v)
{
    FMaxAltura = v;
    FTexto.FMaxAltura = v;
}

void TLog::setCorPadrao(TCor v)
{
    FCorPadrao = v;
    FTexto.FCorPadrao = v;
    if (FRichEdit)
        FRichEdit->defineFonte(FFontSize, FCorPadrao);
}

void TLog::setFontSize(int v)
{
    FFontSize = v;
    if (FRichEdit)
        FRichEdit->defineFonte(FFontSize, FCorPadrao);
}
