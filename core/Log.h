#pragma once
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include "core/DataHora.h"
#include "core/SaidaLog.h"

// Colours of the activity log.
constexpr TCor clLogPadrao = RGB(0, 128, 192);
constexpr TCor clLogOk = RGB(0, 128, 0);
constexpr TCor clLogErro = RGB(255, 0, 0);
constexpr TCor clLogAtencao = RGB(255, 128, 64);

class TLog;

// Styled single lines of the activity log, framed FMaxLargura + 1 characters wide.
// Each line goes to the screen (the sink) and to the plain copy that TLog::Salvar writes.
class TTexto {
public:
    TTexto(SaidaLog *RichEdit, TCor CorPadrao, int MaxLargura, int MaxAltura, QStringList *LtLog);

    // "|" + v padded to the frame.
    void Simples(const QString &v);
    // "Ok     : " + v + " com sucesso", green.
    void Ok(const QString &v);
    // "Erro   : " + v, red.
    void Erro(const QString &v);
    // "Atenção: " + v, orange.
    void Atencao(const QString &v);
    // v centred inside the frame.
    void Centralizado(const QString &v);
    // v and, on the next line, as many "-" as v has characters.
    void Sublinhado(const QString &v);
    // One line of coloured parts, each followed by a blank; a missing colour is the default one.
    void Colorido(const QStringList &Partes, const QList<TCor> &Cores);

private:
    friend class TLog;
    // Adds one line: stretches on screen, plain text to the copy.
    void adiciona(const QList<TrechoLog> &tela, const QString &copia);
    void adiciona(const QString &linha);
    // Keeps the screen under FMaxAltura lines and lets it paint.
    void apara();
    QString fecha(const QString &x) const;

    SaidaLog *FRichEdit;
    TCor FCorPadrao;
    int FMaxLargura;
    int FMaxAltura;
    QStringList *FLtLog;
};

// The activity log: a fixed-width coloured box of lines on a sink, plus a plain copy of every line
// written since the last Clear, which Salvar writes to "Logs/ddmmyyyyhhmmss.txt".
// The screen keeps at most FMaxAltura lines; the copy is never trimmed.
class TLog {
public:
    // The sink is not owned and may be null (then only the copy is kept).
    explicit TLog(SaidaLog *RichEdit);
    ~TLog();
    TLog(const TLog &) = delete;
    TLog &operator=(const TLog &) = delete;

    // The log of this process; when none was set, a log that writes plain lines to stderr and
    // keeps no copy.
    static TLog &Instancia();
    // Makes the log the one of the process (not owned); nullptr goes back to stderr.
    static void DefineInstancia(TLog *log);

    // Empties the screen and the copy.
    void Clear();
    // "+---...---+" on screen, "|---...---|" in the copy.
    void Linha();
    // Blank line, separator, centred title (and the waiting notice), separator.
    void Cabecalho(const QString &Texto, bool MsgAguarde);
    // "|" + blanks + "|".
    void Espaco();
    // An empty line.
    void Branco();
    // Record count (4 digits) and elapsed time (fraction of a day as hh:mm:ss), separator, empty line.
    void Rodape(int NumeroRegistros, TDateTime Tempo);
    // "Número de registros: " + n, without frame.
    void NumeroRegistros(int n);
    // Writes the copy to <PastaBase>Logs/ddmmyyyyhhmmss.txt in Windows-1252 with CRLF line ends
    // and returns the path; an existing file is never overwritten ("_1", "_2", ... are added).
    // PastaBase defaults to the program's folder, Momento to now. Throws ELumexo on failure.
    QString Salvar(const QString &PastaBase = QString(), const QDateTime &Momento = QDateTime());
    // Saves as Salvar does, except that while the log only grew since the previous call (no Clear,
    // same folder) the new lines are appended to the file that call wrote: a batch saves after
    // every invoice and would otherwise write its whole log again each time.
    QString SalvarContinuando(const QString &PastaBase = QString());
    // With true, SalvarContinuando drops from memory the lines it wrote (LtLog then holds only the
    // lines not saved yet): a long batch keeps its log in the file, not in memory.
    void DefineDescartaSalvas(bool descarta) { FDescartaSalvas = descarta; }
    bool DescartaSalvas() const { return FDescartaSalvas; }

    int MaxLargura() const { return FMaxLargura; }
    void setMaxLargura(int v);
    int MaxAltura() const { return FMaxAltura; }
    void setMaxAltura(int v);
    TCor CorPadrao() const { return FCorPadrao; }
    // Also the sink's default colour.
    void setCorPadrao(TCor v);
    int FontSize() const { return FFontSize; }
    // Also the sink's font size.
    void setFontSize(int v);
    TTexto &Texto() { return FTexto; }
    // Every line written since the last Clear, as saved.
    const QStringList &LtLog() const { return FLtLog; }

private:
    // Lines from index desde on, as the file holds them: Windows-1252, CRLF.
    QByteArray textoDoArquivo(qsizetype desde) const;
    void descartaSalvas();

    SaidaLog *FRichEdit;
    QStringList FLtLog;
    // The file SalvarContinuando wrote last, how many lines it holds and of which Clear generation.
    QString FArquivoContinuo, FPastaContinua;
    qsizetype FLinhasContinuas = 0;
    bool FDescartaSalvas = false;
    quint64 FGeracao = 0, FGeracaoContinua = 0;
    int FMaxAltura = 100;
    int FMaxLargura = 80;
    TCor FCorPadrao = clLogPadrao;
    int FFontSize = 11;
    TTexto FTexto;
};

// Shorthand for TLog::Instancia().
inline TLog &Log()
{
    return TLog::Instancia();
}
