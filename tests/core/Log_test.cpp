/*
 * Tests the log, which frames each line to a fixed width, sends it to an output and keeps a copy
 * that LtLog returns. The fixture's output is a SaidaLogMemoria that records lines, coloured
 * pieces and properties. The output keeps only the latest lines, while the copy keeps all of them.
 * Linha draws "+" corners on screen but "|" in the copy. Salvar writes the copy as Windows-1252
 * with CRLF into a timestamp-named file and never overwrites. SalvarContinuando grows one file
 * until Clear. Log() returns the instance set by DefineInstancia, and SaidaLogTerminal writes
 * coloured lines to a FILE*.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include "core/Erro.h"
#include "core/Log.h"
#include "core/SaidaLogMemoria.h"
#include "core/SaidaLogTerminal.h"

namespace {

QString u8(const char *s)
{
    return QString::fromUtf8(s);
}

// x padded with blanks to 80 characters and closed with "|".
QString fechada(const QString &x)
{
    // leftJustified pads without truncating by default, so longer text keeps its length.
    return x.leftJustified(80, u' ') + u'|';
}

const QString kTracos(79, u'-');

QByteArray le(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

// tela is declared first, so it is built before log and destroyed after it, while log holds its
// address.
class LogTest : public ::testing::Test {
protected:
    SaidaLogMemoria tela;
    TLog log{&tela};
};

} // namespace

// Centring rounds half the slack to the even number. For "abcd", 75 left over gives 37.5, so 38 on
// the left and 37 on the right. For "Importando", 69 gives 34.5, so 34 on the left and 35 on the
// right. The waiting line has 32 to split, 16 on each side.
TEST_F(LogTest, CadaOperacaoEscreveALinhaEmolduradaNaTelaENaCopia)
{
    struct Caso {
        const char *nome;
        std::function<void(TLog &)> faz;
        QStringList naTela;
        QStringList naCopia; // empty: same as on screen
    };
    const QString longo(100, u'x');
    // Ok appends " com sucesso ", and each label is padded to seven characters so that the colons
    // line up. Sublinhado underlines with as many dashes as the title has characters, six here.
    // Branco and NumeroRegistros are not framed. Rodape pads the count to four digits but keeps
    // 12345 whole, and shows only the time of day: 1 + 3725/86400 is 01:02:05. Cabecalho starts
    // with an empty line.
    const Caso casos[] = {
        {"Simples", [](TLog &l) { l.Texto().Simples("Lendo arquivo"); }, {fechada("|Lendo arquivo")}, {}},
        {"Simples of 79", [](TLog &l) { l.Texto().Simples(QString(79, u'a')); }, {u'|' + QString(79, u'a') + u'|'}, {}},
        {"Simples of 100 is not cut", [longo](TLog &l) { l.Texto().Simples(longo); }, {u'|' + longo + u'|'}, {}},
        {"Ok", [](TLog &l) { l.Texto().Ok("Dados carregados"); }, {fechada("|Ok     : Dados carregados com sucesso ")}, {}},
        {"Erro", [](TLog &l) { l.Texto().Erro("Falhou"); }, {fechada("|Erro   : Falhou ")}, {}},
        {"Atencao", [](TLog &l) { l.Texto().Atencao("Cuidado"); }, {fechada(u8("|Atenção: Cuidado "))}, {}},
        {"Centralizado, halves to even", [](TLog &l) { l.Texto().Centralizado("abcd"); },
         {u'|' + QString(38, u' ') + "abcd" + QString(37, u' ') + u'|'}, {}},
        {"Sublinhado", [](TLog &l) { l.Texto().Sublinhado(u8("Título")); },
         {fechada(u8("|Título")), fechada("|------")}, {}},
        {"Linha: + on screen, | in the copy", [](TLog &l) { l.Linha(); },
         {u'+' + kTracos + u'+'}, {u'|' + kTracos + u'|'}},
        {"Espaco", [](TLog &l) { l.Espaco(); }, {u'|' + QString(79, u' ') + u'|'}, {}},
        {"Branco", [](TLog &l) { l.Branco(); }, {QString()}, {}},
        {"NumeroRegistros", [](TLog &l) { l.NumeroRegistros(12); }, {u8("Número de registros: 12")}, {}},
        {"Rodape", [](TLog &l) { l.Rodape(7, 0.5); },
         {fechada(u8("|Número de registros: 0007 - Tempo gasto: 12:00:00")), u'+' + kTracos + u'+', QString()},
         {fechada(u8("|Número de registros: 0007 - Tempo gasto: 12:00:00")), u'|' + kTracos + u'|', QString()}},
        {"Rodape past a day shows the hour of the day", [](TLog &l) { l.Rodape(12345, 1.0 + 3725.0 / 86400); },
         {fechada(u8("|Número de registros: 12345 - Tempo gasto: 01:02:05")), u'+' + kTracos + u'+', QString()},
         {fechada(u8("|Número de registros: 12345 - Tempo gasto: 01:02:05")), u'|' + kTracos + u'|', QString()}},
        {"Cabecalho without the waiting line", [](TLog &l) { l.Cabecalho("Importando", false); },
         {QString(), u'+' + kTracos + u'+', u'|' + QString(34, u' ') + "Importando" + QString(35, u' ') + u'|', u'+' + kTracos + u'+'},
         {QString(), u'|' + kTracos + u'|', u'|' + QString(34, u' ') + "Importando" + QString(35, u' ') + u'|', u'|' + kTracos + u'|'}},
        {"Cabecalho with the waiting line", [](TLog &l) { l.Cabecalho("Importando", true); },
         {QString(), u'+' + kTracos + u'+', u'|' + QString(34, u' ') + "Importando" + QString(35, u' ') + u'|',
          u'|' + QString(16, u' ') + u8("Aguarde essa operação pode levar alguns minutos") + QString(16, u' ') + u'|',
          u'+' + kTracos + u'+'},
         {QString(), u'|' + kTracos + u'|', u'|' + QString(34, u' ') + "Importando" + QString(35, u' ') + u'|',
          u'|' + QString(16, u' ') + u8("Aguarde essa operação pode levar alguns minutos") + QString(16, u' ') + u'|',
          u'|' + kTracos + u'|'}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        log.Clear();
        c.faz(log);
        EXPECT_EQ(tela.textos(), c.naTela);
        // LtLog must equal the screen lines unless the case lists the copy separately.
        EXPECT_EQ(log.LtLog(), c.naCopia.isEmpty() ? c.naTela : c.naCopia);
    }
}

TEST_F(LogTest, LinhasColoridasPintamSoAsPartes)
{
    struct Caso {
        const char *nome;
        std::function<void(TTexto &)> faz;
        QList<TrechoLog> esperado;
    };
    // The frame bars are in the default colour, each part is followed by a blank, and the padding
    // goes with the closing bar. In "three parts" the bar and the parts take 1 + 24 + 11 + 5 = 41
    // characters, which leaves 39 blanks. Parts beyond the colour list use the default, and text
    // too long for the width gets its bar with no padding.
    const Caso casos[] = {
        {"Ok", [](TTexto &t) { t.Ok("Dados carregados"); },
         {{"|", clLogPadrao}, {"Ok     : Dados carregados com sucesso ", RGB(0, 128, 0)},
          {QString(41, u' ') + u'|', clLogPadrao}}},
        {"Erro", [](TTexto &t) { t.Erro("x"); },
         {{"|", clLogPadrao}, {"Erro   : x ", RGB(255, 0, 0)}, {QString(68, u' ') + u'|', clLogPadrao}}},
        {"Atencao", [](TTexto &t) { t.Atencao("x"); },
         {{"|", clLogPadrao}, {u8("Atenção: x "), RGB(255, 128, 64)}, {QString(68, u' ') + u'|', clLogPadrao}}},
        {"three parts", [](TTexto &t) { t.Colorido({"Entre em contato com o ", "Suporte - ", "0800"}, {clBlack, clBackground, clGreen}); },
         {{"|", clLogPadrao}, {"Entre em contato com o  ", clBlack}, {"Suporte -  ", clBackground}, {"0800 ", clGreen},
          {QString(80 - 41, u' ') + u'|', clLogPadrao}}},
        {"missing colour is the default one", [](TTexto &t) { t.Colorido({"a", "b"}, {clGreen}); },
         {{"|", clLogPadrao}, {"a ", clGreen}, {"b ", clLogPadrao}, {QString(75, u' ') + u'|', clLogPadrao}}},
        {"no parts", [](TTexto &t) { t.Colorido({}, {}); }, {{"|", clLogPadrao}, {QString(79, u' ') + u'|', clLogPadrao}}},
        {"too long: closing bar right after", [](TTexto &t) { t.Colorido({QString(85, u'z')}, {clGreen}); },
         {{"|", clLogPadrao}, {QString(85, u'z') + u' ', clGreen}, {"|", clLogPadrao}}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        log.Clear();
        c.faz(log.Texto());
        ASSERT_EQ(tela.linhas(), 1);
        const QList<TrechoLog> &t = tela.trechos(0);
        ASSERT_EQ(t.size(), c.esperado.size());
        for (qsizetype i = 0; i < t.size(); ++i) {
            EXPECT_EQ(t[i].texto, c.esperado[i].texto) << i;
            EXPECT_EQ(t[i].cor, c.esperado[i].cor) << i;
        }
        // The copy holds the same line as plain text.
        EXPECT_EQ(log.LtLog().value(0), tela.texto(0));
    }
}

TEST_F(LogTest, TelaGuardaAsUltimas100ECopiaGuardaTodas)
{
    for (int i = 1; i <= 150; ++i)
        log.Texto().Simples(QStringLiteral("linha %1").arg(i));
    ASSERT_EQ(tela.linhas(), 100);
    EXPECT_EQ(tela.texto(0), fechada("|linha 51"));
    EXPECT_EQ(tela.texto(99), fechada("|linha 150"));
    ASSERT_EQ(log.LtLog().size(), 150);
    EXPECT_EQ(log.LtLog().first(), fechada("|linha 1"));

    // Lines that do not trim let the screen grow; the next trimmed line catches up.
    for (int i = 0; i < 5; ++i)
        log.Linha();
    EXPECT_EQ(tela.linhas(), 105);
    log.Texto().Erro("fim");
    EXPECT_EQ(tela.linhas(), 100);
    // The copy holds all of them: 150 text lines, 5 rules and "fim", 156 in total.
    EXPECT_EQ(log.LtLog().size(), 156);
    EXPECT_GT(tela.processamentos(), 0); // each trimmed line is painted at once
}

TEST_F(LogTest, ClearEsvaziaTelaECopia)
{
    log.Texto().Simples("a");
    log.Linha();
    log.Clear();
    EXPECT_EQ(tela.linhas(), 0);
    EXPECT_TRUE(log.LtLog().isEmpty());
}

TEST_F(LogTest, PropriedadesChegamATelaEAoTexto)
{
    // The default is 11 points and RGB(0, 128, 192). Setters reach the output at once.
    EXPECT_EQ(tela.pontos(), 11);
    EXPECT_EQ(tela.corPadrao(), RGB(0, 128, 192));
    log.setFontSize(14);
    log.setCorPadrao(clBlack);
    EXPECT_EQ(tela.pontos(), 14);
    EXPECT_EQ(tela.corPadrao(), clBlack);

    log.setMaxLargura(40);
    log.setMaxAltura(3);
    for (int i = 0; i < 5; ++i)
        log.Texto().Simples("x");
    EXPECT_EQ(tela.linhas(), 3);
    // A width of 40 gives a 41-character line, just as 80 gives 81.
    EXPECT_EQ(tela.texto(0), "|x" + QString(38, u' ') + u'|');
    EXPECT_EQ(tela.trechos(0).first().cor, clBlack);
    log.Linha();
    // Linha does not trim, so it becomes a fourth line even though the height limit is 3.
    EXPECT_EQ(tela.texto(3), u'+' + QString(39, u'-') + u'+');
}

TEST_F(LogTest, SalvarGravaTodasAsLinhasEmWindows1252ComCRLF)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString base = dir.filePath("programa/pasta"); // missing parents are created
    log.Linha();
    log.Texto().Atencao(u8("Atenção"));
    log.Branco();
    for (int i = 0; i < 150; ++i)
        log.Texto().Simples(QString::number(i));

    const QDateTime momento(QDate(2024, 3, 5), QTime(14, 7, 9));
    const QString caminho = log.Salvar(base, momento);
    EXPECT_EQ(QDir::fromNativeSeparators(caminho), base + "/Logs/05032024140709.txt");

    const QByteArray bytes = le(caminho);
    const QList<QByteArray> linhas = bytes.split('\n');
    // The log holds 1 rule, 1 warning, 1 blank and 150 text lines. The last CRLF leaves one empty
    // piece after the split.
    ASSERT_EQ(linhas.size(), 154); // 153 lines, each ended by CRLF
    EXPECT_TRUE(linhas.last().isEmpty());
    for (qsizetype i = 0; i + 1 < linhas.size(); ++i)
        ASSERT_TRUE(linhas[i].endsWith('\r')) << i;
    // The file uses the copy's "|" corners, not the screen's "+".
    EXPECT_EQ(linhas[0], "|" + QByteArray(79, '-') + "|\r");
    EXPECT_TRUE(linhas[1].startsWith("|Aten\xe7\xe3o: Aten\xe7\xe3o ")) << linhas[1].constData();
    // 81 characters plus the CR. In Windows-1252 the accented letters are one byte each.
    EXPECT_EQ(linhas[1].size(), 82);
    EXPECT_EQ(linhas[2], "\r");
    EXPECT_EQ(linhas[3], fechada("|0").toLatin1() + '\r');
    EXPECT_EQ(linhas[152], fechada("|149").toLatin1() + '\r');
}

TEST_F(LogTest, SalvarNoMesmoSegundoNaoSobrescreve)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDateTime momento(QDate(2024, 12, 31), QTime(23, 59, 59));

    log.Texto().Simples("primeiro");
    const QString a = log.Salvar(dir.path(), momento);
    log.Texto().Simples("segundo");
    const QString b = log.Salvar(dir.path(), momento);
    const QString c = log.Salvar(dir.path(), momento);

    EXPECT_TRUE(a.endsWith("31122024235959.txt"));
    EXPECT_TRUE(b.endsWith("31122024235959_1.txt"));
    EXPECT_TRUE(c.endsWith("31122024235959_2.txt"));
    EXPECT_EQ(le(a), fechada("|primeiro").toLatin1() + "\r\n");
    // Salvar writes the whole copy each time, so the second file also holds "primeiro".
    EXPECT_EQ(le(b), fechada("|primeiro").toLatin1() + "\r\n" + fechada("|segundo").toLatin1() + "\r\n");
    EXPECT_EQ(QDir(dir.filePath("Logs")).entryList(QDir::Files).size(), 3);
}

// A batch saves after every invoice: its lines go on growing one file, whole and in order; after a
// Clear the next save starts a file of its own.
TEST_F(LogTest, SalvarContinuandoAcrescentaAoMesmoArquivo)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    log.Texto().Simples("primeiro");
    const QString a = log.SalvarContinuando(dir.path());
    log.Texto().Simples("segundo");
    log.Texto().Simples("terceiro");
    // The same file is returned, and only the lines not yet written are appended to it.
    EXPECT_EQ(log.SalvarContinuando(dir.path()), a);
    EXPECT_EQ(log.SalvarContinuando(dir.path()), a) << "nothing new: nothing added";
    EXPECT_EQ(le(a), fechada("|primeiro").toLatin1() + "\r\n" + fechada("|segundo").toLatin1() + "\r\n"
                         + fechada("|terceiro").toLatin1() + "\r\n");

    // After a Clear the next save starts a file of its own.
    log.Clear();
    log.Texto().Simples("outro lote");
    const QString b = log.SalvarContinuando(dir.path());
    EXPECT_NE(b, a);
    EXPECT_EQ(le(b), fechada("|outro lote").toLatin1() + "\r\n");

    // A file removed meanwhile is written again whole.
    QFile::remove(b);
    log.Texto().Simples("mais");
    const QString c = log.SalvarContinuando(dir.path());
    EXPECT_EQ(le(c), fechada("|outro lote").toLatin1() + "\r\n" + fechada("|mais").toLatin1() + "\r\n");
}

// A long batch keeps in memory only the lines not saved yet; the file is the same line for line.
TEST_F(LogTest, SalvarContinuandoDescartandoDaMemoriaGravaOMesmoArquivo)
{
    for (const bool descarta : {false, true}) {
        SCOPED_TRACE(descarta ? "descartando" : "guardando");
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        log.Clear();
        // When lines are discarded, the saved lines leave LtLog after each save, which shows in
        // the sizes of 0 and 2 against 1 and 3. Either way the file must be the same byte for
        // byte.
        log.DefineDescartaSalvas(descarta);
        log.Texto().Simples("primeiro");
        const QString a = log.SalvarContinuando(dir.path());
        EXPECT_EQ(log.LtLog().size(), descarta ? 0 : 1);
        log.Texto().Simples("segundo");
        log.Linha();
        EXPECT_EQ(log.LtLog().size(), descarta ? 2 : 3);
        EXPECT_EQ(log.SalvarContinuando(dir.path()), a);
        EXPECT_EQ(log.SalvarContinuando(dir.path()), a) << "nothing new: nothing added";
        log.Texto().Simples("terceiro");
        EXPECT_EQ(log.SalvarContinuando(dir.path()), a);
        EXPECT_EQ(le(a), fechada("|primeiro").toLatin1() + "\r\n" + fechada("|segundo").toLatin1() + "\r\n|"
                             + QByteArray(log.MaxLargura() - 1, '-') + "|\r\n" + fechada("|terceiro").toLatin1() + "\r\n");
        EXPECT_EQ(log.LtLog().size(), descarta ? 0 : 4);
    }
    log.DefineDescartaSalvas(false);
}

TEST_F(LogTest, SalvarSemMomentoUsaAHoraAtual)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString antes = QDateTime::currentDateTime().toString("ddMMyyyyhhmmss");
    const QString nome = QFileInfo(log.Salvar(dir.path() + u'/')).completeBaseName();
    const QString depois = QDateTime::currentDateTime().toString("ddMMyyyyhhmmss");
    // The clock may pass a second boundary during Salvar, so either timestamp is accepted.
    // completeBaseName strips ".txt".
    EXPECT_TRUE(nome == antes || nome == depois) << nome.toStdString();
}

TEST_F(LogTest, SalvarFalhaComMensagemEmPortugues)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // "Logs" exists as a file: the folder cannot be made.
    QFile arquivo(dir.filePath("Logs"));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    try {
        log.Salvar(dir.path());
        ADD_FAILURE() << "no exception";
    } catch (const ELumexo &e) {
        // The message is checked only for this phrase, not for the path it may also name.
        EXPECT_TRUE(e.Message().contains(u8("Não foi possível salvar o log"))) << e.what();
    }
}

TEST(LogDoProcesso, SemLogDefinidoNaoQuebraENaoAcumula)
{
    TLog::DefineInstancia(nullptr);
    // With no instance set, Log() still works, writing only to stderr and keeping no copy.
    Log().Texto().Simples("para o stderr");
    Log().Linha();
    EXPECT_TRUE(Log().LtLog().isEmpty());

    SaidaLogMemoria tela;
    {
        TLog log(&tela);
        TLog::DefineInstancia(&log);
        EXPECT_EQ(&Log(), &log);
        Log().Texto().Ok("x");
        EXPECT_EQ(tela.linhas(), 1);
    }
    // The destroyed log is no longer the process's.
    Log().Texto().Simples("de novo no stderr");
    // The count stays at 1: nothing further reached the memory output.
    EXPECT_EQ(tela.linhas(), 1);
}

TEST(SaidaLogTerminal, CoresSoQuandoPedidasOuNumTerminal)
{
    struct Caso {
        SaidaLogTerminal::Cores cores;
        QByteArray esperado;
    };
    const Caso casos[] = {
        {SaidaLogTerminal::Cores::Automatico, "|Ok \n"}, // a temporary file is not a terminal
        {SaidaLogTerminal::Cores::Nunca, "|Ok \n"},
        {SaidaLogTerminal::Cores::Sempre, "\x1b[1;38;2;0;128;192m|\x1b[0m\x1b[1;38;2;0;128;0mOk \x1b[0m\n"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(int(c.cores));
        FILE *f = std::tmpfile();
        ASSERT_NE(f, nullptr);
        SaidaLogTerminal saida(f, c.cores);
        saida.adicionaLinha({{"|", clLogPadrao}, {"Ok ", clLogOk}, {"", clLogPadrao}});
        // Writing leaves the position at the end, so the file is rewound before reading.
        std::rewind(f);
        // Zeroed, and only the n bytes actually read are compared.
        char buf[256] = {};
        const size_t n = std::fread(buf, 1, sizeof buf, f);
        std::fclose(f);
        EXPECT_EQ(QByteArray(buf, qsizetype(n)), c.esperado);
    }
}
